// PAF, ML and MINRES on a correlation matrix; see factor_models.h. The leading eigenpairs come
// from leading_eigen.h; the searches over the uniquenesses are bounded_minimiser.h.
#include "numerics/factor_models.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>

#include "numerics/bounded_minimiser.h"
#include "numerics/column_order.h"
#include "numerics/leading_eigen.h"
#include "numerics/row_major.h"

namespace zk::numerics {

namespace {

using Eigen::MatrixXd;
using Eigen::VectorXd;

// Eigenvalues in descending order with their vectors as columns.
struct DescendingEigen {
  VectorXd values;
  MatrixXd vectors;
};
DescendingEigen Decompose(const MatrixXd& m) {
  // Eigen returns the eigenvalues in ascending order, so values and columns are reversed together;
  // column j must stay the vector of value j, because callers take the first k of both.
  Eigen::SelfAdjointEigenSolver<MatrixXd> solver(m);
  return {solver.eigenvalues().reverse(), solver.eigenvectors().rowwise().reverse()};
}

// Principal axes of the matrix with its diagonal replaced by the communalities h2: the first k
// eigenvectors times the root of their (non-negative part of the) eigenvalues. The work space is
// kept from call to call, so the searches allocate nothing per evaluation.
class CommonPartAxes {
 public:
  CommonPartAxes(const MatrixXd& r, int k) : r_(r), k_(k), eigen_(static_cast<int>(r.rows())), reduced_(r) {}
  const MatrixXd& at(const VectorXd& h2) {
    reduced_ = r_;
    reduced_.diagonal() = h2;
    eigen_.compute(reduced_, k_);
    loadings_ = eigen_.vectors();
    for (int j = 0; j < k_; ++j) loadings_.col(j) *= std::sqrt(std::max(eigen_.values()[j], 0.0));
    return loadings_;
  }
  const MatrixXd& loadings() const { return loadings_; }

 private:
  const MatrixXd& r_;
  int k_;
  LeadingEigen eigen_;
  MatrixXd reduced_, loadings_;
};

// The ML discrepancy at uniquenesses ψ, from the eigenvalues e of S = Ψ^-½ R Ψ^-½:
// Σ_{m > k} (e_m − log e_m) + k − p, and its loadings Ψ^½ V_k diag(√max(e − 1, 0)); only the
// k leading eigenvectors are computed.
class MlEvaluation {
 public:
  MlEvaluation(const MatrixXd& r, int k)
      : r_(r), k_(k), p_(static_cast<int>(r.rows())), eigen_(p_), scaled_(p_, p_), root_(p_), loadings_(p_, k) {}

  // The objective at psi; with a gradient, d/dψ_i = (ΛΛᵀ + Ψ − R)_ii / ψ_i².
  double at(const VectorXd& psi, VectorXd* gradient) {
    root_ = psi.cwiseSqrt();
    for (int j = 0; j < p_; ++j)
      for (int i = 0; i < p_; ++i) scaled_(i, j) = r_(i, j) / (root_[i] * root_[j]);
    if (!eigen_.compute(scaled_, k_)) return std::numeric_limits<double>::quiet_NaN();
    const VectorXd& e = eigen_.values();
    double objective = 0.0;
    for (int m = k_; m < p_; ++m) objective -= std::log(e[m]) - e[m];
    objective += k_ - p_;
    loadings_ = eigen_.vectors();
    for (int j = 0; j < k_; ++j) loadings_.col(j) *= std::sqrt(std::max(e[j] - 1.0, 0.0));
    for (int i = 0; i < p_; ++i) loadings_.row(i) *= root_[i];
    if (gradient)
      for (int i = 0; i < p_; ++i)
        (*gradient)[i] = (loadings_.row(i).squaredNorm() + psi[i] - r_(i, i)) / (psi[i] * psi[i]);
    return objective;
  }
  const MatrixXd& loadings() const { return loadings_; }

 private:
  const MatrixXd& r_;
  int k_, p_;
  LeadingEigen eigen_;
  MatrixXd scaled_;
  VectorXd root_;
  MatrixXd loadings_;
};

// ULS: ½‖R* − LLᵀ‖² with R* = R with diagonal R_ii − ψ_i and L its principal axes; the
// gradient is −(R* − LLᵀ)_ii.
class UlsEvaluation {
 public:
  UlsEvaluation(const MatrixXd& r, int k) : r_(r), axes_(r, k), residual_(r) {}
  double at(const VectorXd& psi, VectorXd& gradient) {
    h2_ = r_.diagonal() - psi;
    const MatrixXd& l = axes_.at(h2_);
    residual_ = r_;
    residual_.noalias() -= l * l.transpose();
    residual_.diagonal() = h2_ - l.rowwise().squaredNorm();
    gradient = -residual_.diagonal();
    return 0.5 * residual_.squaredNorm();
  }
  const MatrixXd& loadings() const { return axes_.loadings(); }

 private:
  const MatrixXd& r_;
  CommonPartAxes axes_;
  MatrixXd residual_;
  VectorXd h2_;
};

// Stores the loadings (ordered) and the uniquenesses: the searched ψ where there is one (ML and
// MINRES: the model's own, which at the floor differs from 1 − h²), else 1 − h².
void Finish(const MatrixXd& r, const MatrixXd& l, FactorModelResult& out, const VectorXd* psi) {
  // Only the copy in out is sorted and turned. The loop below can go on using l, since a row's sum
  // of squares depends on neither column order nor sign.
  out.loadings = ToRowMajor(l);
  OrderAndOrientColumns(out.loadings, out.p, out.k);
  out.uniqueness.assign(static_cast<std::size_t>(out.p), 0.0);
  out.heywood.clear();
  for (int i = 0; i < out.p; ++i) {
    const double h2 = l.row(i).squaredNorm();
    out.uniqueness[static_cast<std::size_t>(i)] = psi ? (*psi)[i] : r(i, i) - h2;
    // The small factor catches a ψ that stopped at the floor up to rounding: anything up to
    // 0.005000005 counts as being on the bound.
    const bool heywood = h2 >= r(i, i) || (psi && (*psi)[i] <= kUniquenessFloor * (1 + 1e-6));
    if (heywood) out.heywood.push_back(i);
  }
}

struct Poller {
  IterationPoll poll;
  void* context;
  // Without a poll function this is always false, so the computation runs until it converges or
  // reaches its limit.
  bool operator()(int iteration) const { return poll && poll(iteration, context); }
};

void FitPaf(const MatrixXd& r, FactorModelResult& out, const Poller& poll) {
  const std::vector<double> smc = SquaredMultipleCorrelations(ToRowMajor(r), out.p);
  VectorXd h2 = Eigen::Map<const VectorXd>(smc.data(), out.p);
  MatrixXd l;
  CommonPartAxes axes(r, out.k);
  for (out.iterations = 1; out.iterations <= kPafMaxIterations; ++out.iterations) {
    if (poll(out.iterations)) {
      out.aborted = true;
      return;
    }
    l = axes.at(h2);
    const VectorXd next = l.rowwise().squaredNorm();
    const double change = (next - h2).cwiseAbs().maxCoeff();
    h2 = next;
    if (change < kPafTolerance) {
      out.converged = true;
      break;
    }
  }
  out.iterations = std::min(out.iterations, kPafMaxIterations);
  Finish(r, l, out, nullptr);
}

BoundedSearch UniquenessSearch() {
  BoundedSearch search;
  search.lower = kUniquenessFloor;
  search.upper = 1.0;
  search.gradientTolerance = 1e-10;
  search.maxIterations = 10000;
  return search;
}

void FitMl(const MatrixXd& r, FactorModelResult& out, const Poller& poll) {
  // factanal's start: (1 − ½·k/p) / diag(R⁻¹)
  const VectorXd inverseDiagonal = r.llt().solve(MatrixXd::Identity(out.p, out.p)).diagonal();
  VectorXd psi = (1.0 - 0.5 * out.k / out.p) * inverseDiagonal.cwiseInverse();
  BoundedSearch search = UniquenessSearch();
  MlEvaluation ml(r, out.k);
  MinimiseBounded([&](const VectorXd& x, VectorXd& g) { return ml.at(x, &g); }, poll, psi, search);
  out.iterations = search.iterations;
  out.converged = search.converged;
  out.aborted = search.aborted;
  if (out.aborted) return;
  ml.at(psi, nullptr);
  Finish(r, ml.loadings(), out, &psi);
}

void FitMinres(const MatrixXd& r, FactorModelResult& out, const Poller& poll) {
  const std::vector<double> smc = SquaredMultipleCorrelations(ToRowMajor(r), out.p);
  VectorXd psi = r.diagonal() - Eigen::Map<const VectorXd>(smc.data(), out.p);
  BoundedSearch search = UniquenessSearch();
  UlsEvaluation uls(r, out.k);
  MinimiseBounded([&](const VectorXd& x, VectorXd& g) { return uls.at(x, g); }, poll, psi, search);
  out.iterations = search.iterations;
  out.converged = search.converged;
  out.aborted = search.aborted;
  if (out.aborted) return;
  VectorXd g(out.p);
  uls.at(psi, g);
  Finish(r, uls.loadings(), out, &psi);
}

}  // namespace

// Takes the diagonal of the inverse and turns each entry d into 1 − 1/d. Two variables correlated
// 0.6 have d = 1/(1 − 0.36) = 1.5625, which gives 0.36 for both.
std::vector<double> SquaredMultipleCorrelations(const std::vector<double>& r, int p) {
  const MatrixXd m = FromRowMajor(r, p, p);
  VectorXd inverseDiagonal;
  Eigen::LLT<MatrixXd> llt(m);
  if (llt.info() == Eigen::Success) {
    inverseDiagonal = llt.solve(MatrixXd::Identity(p, p)).diagonal();
  } else {  // singular: the pseudo-inverse's diagonal
    const DescendingEigen e = Decompose(m);
    // Eigenvalues up to this cut count as zero and are left out of the inverse; otherwise their
    // reciprocals would swamp the diagonal. The cut grows with the largest absolute eigenvalue,
    // but is at least 1e-12.
    const double cut = 1e-12 * std::max(1.0, e.values.cwiseAbs().maxCoeff());
    const VectorXd inverseValues = e.values.unaryExpr([cut](double v) { return v > cut ? 1.0 / v : 0.0; });
    inverseDiagonal = (e.vectors * inverseValues.asDiagonal() * e.vectors.transpose()).diagonal();
  }
  std::vector<double> smc(static_cast<std::size_t>(p));
  for (int i = 0; i < p; ++i) {
    const double value = inverseDiagonal[i] > 0.0 ? 1.0 - 1.0 / inverseDiagonal[i] : 1.0;
    smc[static_cast<std::size_t>(i)] = std::clamp(value, 0.0, 1.0);
  }
  return smc;
}

bool IsPositiveDefinite(const std::vector<double>& r, int p) {
  const MatrixXd m = FromRowMajor(r, p, p);
  if (!m.allFinite()) return false;
  Eigen::LLT<MatrixXd> llt(m);
  if (llt.info() != Eigen::Success) return false;
  // A factor that exists only by rounding counts as singular.
  const VectorXd d = llt.matrixL().toDenseMatrix().diagonal();
  // The comparison is relative, so scaling the whole matrix does not change the verdict. Factor
  // diagonals of 1 and 1e-8 fail it.
  return d.minCoeff() > 1e-7 * d.maxCoeff();
}

bool FitFactorModel(FactorMethod method, const std::vector<double>& r, int p, int k, FactorModelResult& out,
                    IterationPoll poll, void* pollContext) {
  // All checks come before out is reset, so a false return leaves the caller's earlier result
  // untouched. The size must be right before the values are read as a p × p matrix.
  if (k < 1 || k >= p || r.size() != static_cast<std::size_t>(p) * static_cast<std::size_t>(p)) return false;
  for (double e : r)
    if (!std::isfinite(e)) return false;
  // Only ML needs R itself to be invertible, for its start values; the other two start from
  // SquaredMultipleCorrelations, which also handles a singular matrix.
  if (method == FactorMethod::Ml && !IsPositiveDefinite(r, p)) return false;
  out = FactorModelResult{};
  out.p = p;
  out.k = k;
  const MatrixXd m = FromRowMajor(r, p, p);
  const Poller poller{poll, pollContext};
  switch (method) {
    case FactorMethod::Paf: FitPaf(m, out, poller); break;
    case FactorMethod::Ml: FitMl(m, out, poller); break;
    case FactorMethod::Minres: FitMinres(m, out, poller); break;
  }
  return true;
}

double MlObjective(const std::vector<double>& r, int p, const FactorModelResult& model) {
  const MatrixXd rm = FromRowMajor(r, p, p);
  const Eigen::Map<const RowMajorMatrix> l(model.loadings.data(), p, model.k);
  MatrixXd sigma = l * l.transpose();
  sigma.diagonal() += Eigen::Map<const VectorXd>(model.uniqueness.data(), p);
  const Eigen::LLT<MatrixXd> s(sigma), rr(rm);
  // A determinant is the squared product of its Cholesky diagonal, so its log is twice the sum of
  // logs. Both Σ and R must therefore be positive definite. The result is 0 when Σ equals R.
  const double logDetSigma = 2.0 * s.matrixL().toDenseMatrix().diagonal().array().log().sum();
  const double logDetR = 2.0 * rr.matrixL().toDenseMatrix().diagonal().array().log().sum();
  return logDetSigma + s.solve(rm).trace() - logDetR - p;
}

void OrderAndOrientColumns(std::vector<double>& l, int p, int k) {
  // The map is a view on l, so the assignment writes the arranged columns straight back into the
  // caller's vector.
  Eigen::Map<RowMajorMatrix> m(l.data(), p, k);
  m = Arranged(m, DescendingColumns(m));
}

}  // namespace zk::numerics
