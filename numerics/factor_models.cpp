// PAF, ML and MINRES on a correlation matrix; see factor_models.h. The symmetric
// eigenproblems are Eigen's; the searches over the uniquenesses are bounded_minimiser.h.
#include "numerics/factor_models.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

#include "numerics/bounded_minimiser.h"
#include "numerics/column_order.h"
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

// Principal axes of the matrix with its diagonal replaced by the communalities h2:
// the first k eigenvectors times the root of their (non-negative part of the) eigenvalues.
MatrixXd PrincipalAxesOfCommonPart(const MatrixXd& r, const VectorXd& h2, int k) {
  MatrixXd reduced = r;
  reduced.diagonal() = h2;
  const DescendingEigen e = Decompose(reduced);
  // The reduced matrix can have negative eigenvalues. Clipping them to 0 before the root yields a
  // zero column instead of NaN.
  return e.vectors.leftCols(k) * e.values.head(k).cwiseMax(0.0).cwiseSqrt().asDiagonal();
}

// ML loadings for uniquenesses psi: Ψ^½ V_k diag(√max(e − 1, 0)), e the eigenvalues of
// Ψ^-½ R Ψ^-½.
struct MlState {
  double objective = 0.0;
  MatrixXd loadings;
};
MlState MlAt(const MatrixXd& r, const VectorXd& psi, int k, VectorXd* gradient) {
  const int p = static_cast<int>(psi.size());
  const VectorXd root = psi.cwiseSqrt(), inverseRoot = root.cwiseInverse();
  const MatrixXd scaled = inverseRoot.asDiagonal() * r * inverseRoot.asDiagonal();
  const DescendingEigen e = Decompose(scaled);
  double objective = 0.0;
  // Only the p − k smallest eigenvalues enter: each adds e − log e here and −1 through k − p
  // below. A value of 1 thus adds nothing, while 0.5 adds 0.5 + 0.693 − 1 = 0.193.
  for (int m = k; m < p; ++m) objective -= std::log(e.values[m]) - e.values[m];
  objective += k - p;
  MlState state;
  state.objective = objective;
  // For a fixed ψ these loadings are the best ones, so the search needs to vary ψ alone. An
  // eigenvalue of 1 or less gives a zero column.
  state.loadings = root.asDiagonal() * e.vectors.leftCols(k) *
                   (e.values.head(k).array() - 1.0).cwiseMax(0.0).sqrt().matrix().asDiagonal();
  if (gradient) {
    // d/dψ_i = (ΛΛᵀ + Ψ − R)_ii / ψ_i²
    for (int i = 0; i < p; ++i)
      (*gradient)[i] = (state.loadings.row(i).squaredNorm() + psi[i] - r(i, i)) / (psi[i] * psi[i]);
  }
  return state;
}

// ULS: ½‖R* − LLᵀ‖² with R* = R with diagonal R_ii − ψ_i and L its principal axes; the
// gradient is −(R* − LLᵀ)_ii.
double UlsAt(const MatrixXd& r, const VectorXd& psi, int k, VectorXd& gradient, MatrixXd* loadings) {
  const VectorXd h2 = r.diagonal() - psi;
  const MatrixXd l = PrincipalAxesOfCommonPart(r, h2, k);
  MatrixXd residual = r - l * l.transpose();
  // The subtraction above used R's own diagonal; the fit is to R*, so the diagonal is set again
  // from h2. The gradient below reads it and needs this done first.
  residual.diagonal() = h2 - l.rowwise().squaredNorm();
  gradient = -residual.diagonal();
  if (loadings) *loadings = l;
  return 0.5 * residual.squaredNorm();
}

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

// Repeats two steps from the squared multiple correlations: extract axes with the current
// communalities on the diagonal, then take the new communalities from those axes. Convergence is
// judged by the largest change in a single communality. An abort returns before Finish, so out
// then holds no loadings.
void FitPaf(const MatrixXd& r, FactorModelResult& out, const Poller& poll) {
  const std::vector<double> smc = SquaredMultipleCorrelations(ToRowMajor(r), out.p);
  VectorXd h2 = Eigen::Map<const VectorXd>(smc.data(), out.p);
  MatrixXd l;
  for (out.iterations = 1; out.iterations <= kPafMaxIterations; ++out.iterations) {
    if (poll(out.iterations)) {
      out.aborted = true;
      return;
    }
    l = PrincipalAxesOfCommonPart(r, h2, out.k);
    const VectorXd next = l.rowwise().squaredNorm();
    const double change = (next - h2).cwiseAbs().maxCoeff();
    h2 = next;
    if (change < kPafTolerance) {
      out.converged = true;
      break;
    }
  }
  // When the loop runs out, the counter stands one past the limit; this brings 10001 back to
  // 10000.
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
  // Multiplying 0.5 by k first keeps the division in floating point. With k = 2 and p = 6 the
  // factor is 0.833, so a diagonal entry of 2 in R⁻¹ starts ψ at 0.417.
  VectorXd psi = (1.0 - 0.5 * out.k / out.p) * inverseDiagonal.cwiseInverse();
  BoundedSearch search = UniquenessSearch();
  // The search works on psi in place and reports through search. The lambda hands it only
  // objective and gradient, which is why the loadings are computed once more at the final ψ below.
  MinimiseBounded([&](const VectorXd& x, VectorXd& g) { return MlAt(r, x, out.k, &g).objective; }, poll, psi,
                  search);
  out.iterations = search.iterations;
  out.converged = search.converged;
  out.aborted = search.aborted;
  if (out.aborted) return;
  Finish(r, MlAt(r, psi, out.k, nullptr).loadings, out, &psi);
}

void FitMinres(const MatrixXd& r, FactorModelResult& out, const Poller& poll) {
  const std::vector<double> smc = SquaredMultipleCorrelations(ToRowMajor(r), out.p);
  // Starts ψ at the part of each variance that the other variables do not predict: with unit
  // variance and a squared multiple correlation of 0.36, at 0.64.
  VectorXd psi = r.diagonal() - Eigen::Map<const VectorXd>(smc.data(), out.p);
  BoundedSearch search = UniquenessSearch();
  MinimiseBounded([&](const VectorXd& x, VectorXd& g) { return UlsAt(r, x, out.k, g, nullptr); }, poll, psi,
                  search);
  out.iterations = search.iterations;
  out.converged = search.converged;
  out.aborted = search.aborted;
  if (out.aborted) return;
  MatrixXd l;
  VectorXd g(out.p);
  // One more evaluation at the final ψ, this time for the loadings; the gradient is a required
  // argument and is not used afterwards.
  UlsAt(r, psi, out.k, g, &l);
  Finish(r, l, out, &psi);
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
