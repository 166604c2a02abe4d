// Score weights and scores of cases; see factor_scores_per_case.h.
#include "numerics/factor_scores_per_case.h"

#include <Eigen/Dense>
#include <cmath>

#include "numerics/row_major.h"

namespace zk::numerics {

namespace {

using Eigen::MatrixXd;
using Eigen::VectorXd;

// Relative size below which an eigenvalue counts as zero when a matrix is rooted.
constexpr double kRootTolerance = 1e-12;

bool allFinite(const std::vector<double>& v) {
  for (double x : v)
    if (!std::isfinite(x)) return false;
  return true;
}

// a^power for a symmetric positive definite a (power ±½); false when a is not.
bool symmetricPower(const MatrixXd& a, double power, MatrixXd& out) {
  // With a = VΛVᵀ the power is VΛ^power Vᵀ, which is again symmetric.
  const Eigen::SelfAdjointEigenSolver<MatrixXd> eig(a);
  if (eig.info() != Eigen::Success) return false;
  const VectorXd& values = eig.eigenvalues();
  const double largest = values.cwiseAbs().maxCoeff();
  // The cut is relative to the largest eigenvalue but never below 1e-12: with 4 as the largest,
  // anything up to 4e-12 fails. The negated comparison also turns away NaN.
  if (!(values.minCoeff() > kRootTolerance * std::max(largest, 1.0))) return false;
  const VectorXd powered = values.array().pow(power);
  out = eig.eigenvectors() * powered.asDiagonal() * eig.eigenvectors().transpose();
  return true;
}

bool uncorrelated(const MatrixXd& phi) {
  for (Eigen::Index i = 0; i < phi.rows(); ++i)
    for (Eigen::Index j = 0; j < phi.cols(); ++j)
      if (i != j && std::fabs(phi(i, j)) > kUncorrelatedTolerance) return false;
  return true;
}

}  // namespace

// The weights are m × k and apply to standardised variables, as ScoreCases uses them. On failure
// out is empty, except that NoUniqueness names the variable.
ScoreStatus ComputeScoreWeights(ScoreMethod method, const std::vector<double>& r, const std::vector<double>& pattern,
                                const std::vector<double>& phi, int m, int k, ScoreWeights& out) {
  out = ScoreWeights{};
  const auto mm = static_cast<std::size_t>(m), kk = static_cast<std::size_t>(k);
  if (m < 1 || k < 1 || r.size() != mm * mm || pattern.size() != mm * kk || phi.size() != kk * kk ||
      !allFinite(r) || !allFinite(pattern) || !allFinite(phi))
    return ScoreStatus::BadArguments;
  const MatrixXd R = FromRowMajor(r, m, m), P = FromRowMajor(pattern, m, k), Phi = FromRowMajor(phi, k, k);
  const Eigen::LLT<MatrixXd> rChol(R);
  if (rChol.info() != Eigen::Success) return ScoreStatus::SingularCorrelation;
  const MatrixXd structure = P * Phi;
  // R⁻¹PΦ is solved for under every method, because the determinacies at the end need it even when
  // the weights are others.
  const MatrixXd regression = rChol.solve(structure);

  // U⁻² for the two estimators that weight by the uniquenesses.
  VectorXd inverseU2 = VectorXd::Zero(m);
  if (method == ScoreMethod::Bartlett || method == ScoreMethod::AndersonRubin) {
    for (int i = 0; i < m; ++i) {
      // The communality is the diagonal of PΦPᵀ, not the plain sum of squares. Loadings 0.6 and
      // 0.5 with a factor correlation of 0.4 give 0.36 + 0.25 + 0.24 = 0.85, so u² is 0.15.
      const double u2 = 1.0 - P.row(i).dot(structure.row(i));
      // A communality of 1 or more leaves nothing to divide by, so the case ends here with the
      // variable's index.
      if (!(u2 > 0.0)) {
        out.variable = i;
        return ScoreStatus::NoUniqueness;
      }
      inverseU2(i) = 1.0 / u2;
    }
  }

  MatrixXd w;
  switch (method) {
    case ScoreMethod::Regression: w = regression; break;
    case ScoreMethod::Bartlett: {
      const MatrixXd up = inverseU2.asDiagonal() * P;
      const Eigen::LDLT<MatrixXd> inner(P.transpose() * up);
      if (inner.info() != Eigen::Success || !(inner.vectorD().cwiseAbs().minCoeff() > 0)) return ScoreStatus::Singular;
      // W = U⁻²P(PᵀU⁻²P)⁻¹. The inner matrix is symmetric, so solving for the transpose and
      // turning it back gives the product from the right. WᵀP is then the identity.
      w = inner.solve(up.transpose()).transpose();
      // A tiny pivot passes the test for zero and can still overflow the solution.
      if (!w.allFinite()) return ScoreStatus::Singular;
      break;
    }
    case ScoreMethod::AndersonRubin: {
      if (!uncorrelated(Phi)) return ScoreStatus::Correlated;
      const MatrixXd up = inverseU2.asDiagonal() * P;
      MatrixXd root;
      // The root makes WᵀRW the identity, so the scores are uncorrelated with unit variance. That
      // cannot reproduce correlated factors, hence the check on Φ before it.
      if (!symmetricPower(up.transpose() * R * up, -0.5, root)) return ScoreStatus::Singular;
      w = up * root;
      break;
    }
    case ScoreMethod::TenBerge: {
      MatrixXd phiRoot, rInvRoot, inner;
      if (!symmetricPower(Phi, 0.5, phiRoot) || !symmetricPower(R, -0.5, rInvRoot)) return ScoreStatus::Singular;
      const MatrixXd l = P * phiRoot;
      const MatrixXd rl = rInvRoot * l;
      if (!symmetricPower(rl.transpose() * rl, -0.5, inner)) return ScoreStatus::Singular;
      // rl · inner has orthonormal columns, so WᵀRW reduces to Φ^½Φ^½ = Φ: the scores correlate
      // exactly as the factors do.
      w = rInvRoot * rl * inner * phiRoot;
      break;
    }
  }

  out.m = m;
  out.k = k;
  out.weights = ToRowMajor(w);
  out.determinacy.resize(kk);
  const MatrixXd d = structure.transpose() * regression;  // Φ Pᵀ R⁻¹ P Φ
  // The correlation of each factor with its regression scores, whatever method was chosen: a
  // diagonal of 0.81 gives 0.9. The max keeps a rounding error below zero from becoming NaN.
  for (int j = 0; j < k; ++j) out.determinacy[static_cast<std::size_t>(j)] = std::sqrt(std::max(d(j, j), 0.0));
  return ScoreStatus::Ok;
}

// After false, constantVariable separates the causes: −1 means unusable sizes, otherwise it is the
// column that could not be standardised. scores is untouched in both cases.
bool ScoreCases(const std::vector<double>& values, std::int64_t n, const ScoreWeights& weights,
                std::vector<double>& scores, int& constantVariable) {
  constantVariable = -1;
  const int m = weights.m, k = weights.k;
  if (n < 2 || m < 1 || values.size() != static_cast<std::size_t>(n) * static_cast<std::size_t>(m)) return false;
  const Eigen::Map<const RowMajorMatrix> x(values.data(), n, m);
  const Eigen::RowVectorXd mean = x.colwise().mean();
  RowMajorMatrix z = x.rowwise() - mean;
  for (int j = 0; j < m; ++j) {
    // The divisor n − 1 is why fewer than two cases are refused above.
    const double sd = std::sqrt(z.col(j).squaredNorm() / static_cast<double>(n - 1));
    // Also true for a NaN deviation, so a column with a missing value stored as NaN is reported
    // here too.
    if (!(sd > 0.0)) {
      constantVariable = j;
      return false;
    }
    z.col(j) /= sd;
  }
  // The map below writes into existing storage, so the vector must have its full size first.
  scores.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(k), 0.0);
  Eigen::Map<RowMajorMatrix>(scores.data(), n, k) = z * FromRowMajor(weights.weights, m, k);
  return true;
}

// The sizes are not checked: x must hold n · k values. The divisor n − 1 cancels in the ratio and
// is left out of cov. A constant column keeps 1 on the diagonal and 0 elsewhere in place of a
// division by zero.
std::vector<double> ColumnCorrelations(const std::vector<double>& x, std::int64_t n, int k) {
  const Eigen::Map<const RowMajorMatrix> a(x.data(), n, k);
  const MatrixXd c = a.rowwise() - a.colwise().mean();
  const MatrixXd cov = c.transpose() * c;
  MatrixXd out = MatrixXd::Identity(k, k);
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j)
      if (i != j && cov(i, i) > 0 && cov(j, j) > 0) out(i, j) = cov(i, j) / std::sqrt(cov(i, i) * cov(j, j));
  return ToRowMajor(out);
}

}  // namespace zk::numerics
