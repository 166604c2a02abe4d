// Leading eigenpairs through the tridiagonal form; see leading_eigen.h.
#include "numerics/leading_eigen.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zk::numerics {

LeadingEigen::LeadingEigen(int p) { resize(p); }

void LeadingEigen::resize(int p) {
  if (diag_.size() == p) return;
  values_.resize(p);
  diag_.resize(p);
  sub_.resize(std::max(p - 1, 0));
  u0_.resize(p);
  u1_.resize(p);
  u2_.resize(p);
  mult_.resize(p);
  x_.resize(p);
  swapped_.resize(p);
  workspace_.resize(p);
}

// Solves (T − λI) x = b for the tridiagonal T (diagonal diag_, off-diagonal sub_) by Gaussian
// elimination with row swaps; a pivot that vanishes is replaced by eps·‖T‖, so λ may be an
// eigenvalue itself. Repeated solves from b = (1, …, 1) turn x towards the eigenvector of the
// eigenvalue nearest λ; vectors of close eigenvalues found before are projected out each time.
void LeadingEigen::inverseIteration(double lambda, int j, double norm) {
  const Eigen::Index p = diag_.size();
  const double tiny = std::numeric_limits<double>::epsilon() * std::max(norm, 1e-300);
  // Factor: the current row holds (a, b, c) in columns i, i + 1, i + 2; of it and the next row
  // the one with the larger entry in column i is the pivot row, the other is eliminated.
  double a = diag_[0] - lambda, b = p > 1 ? sub_[0] : 0.0, c = 0.0;
  for (Eigen::Index i = 0; i + 1 < p; ++i) {
    double pivot[3] = {a, b, c};
    double other[3] = {sub_[i], diag_[i + 1] - lambda, i + 2 < p ? sub_[i + 1] : 0.0};
    swapped_[i] = std::fabs(other[0]) > std::fabs(pivot[0]);
    if (swapped_[i]) std::swap(pivot, other);
    if (pivot[0] == 0.0) pivot[0] = tiny;
    const double m = other[0] / pivot[0];
    u0_[i] = pivot[0];
    u1_[i] = pivot[1];
    u2_[i] = pivot[2];
    mult_[i] = m;
    a = other[1] - m * pivot[1];
    b = other[2] - m * pivot[2];
    c = 0.0;
  }
  u0_[p - 1] = a == 0.0 ? tiny : a;

  auto column = z_.col(j);
  column.setOnes();
  const double closeGap = 1e-3 * norm;
  for (int round = 0; round < 5; ++round) {
    x_ = column;
    for (Eigen::Index i = 0; i + 1 < p; ++i) {
      if (swapped_[i]) std::swap(x_[i], x_[i + 1]);
      x_[i + 1] -= mult_[i] * x_[i];
    }
    x_[p - 1] /= u0_[p - 1];
    if (p > 1) x_[p - 2] = (x_[p - 2] - u1_[p - 2] * x_[p - 1]) / u0_[p - 2];
    for (Eigen::Index i = p - 3; i >= 0; --i) x_[i] = (x_[i] - u1_[i] * x_[i + 1] - u2_[i] * x_[i + 2]) / u0_[i];
    for (int earlier = 0; earlier < j; ++earlier)
      if (std::fabs(values_[earlier] - lambda) < closeGap) x_ -= z_.col(earlier).dot(x_) * z_.col(earlier);
    const double length = x_.norm();
    if (!(length > 0.0) || !std::isfinite(length)) break;
    column = x_ / length;
  }
}

bool LeadingEigen::compute(const Eigen::MatrixXd& m, int k) {
  const int p = static_cast<int>(m.rows());
  resize(p);
  k = std::clamp(k, 0, p);
  if (z_.rows() != p || z_.cols() != k) z_.resize(p, k);
  if (p == 0) {
    vectors_.resize(0, k);
    return true;
  }
  tri_.compute(m);
  diag_ = tri_.diagonal();
  sub_ = tri_.subDiagonal();
  ql_.computeFromTridiagonal(diag_, sub_, Eigen::EigenvaluesOnly);
  if (ql_.info() != Eigen::Success) return false;
  values_ = ql_.eigenvalues().reverse();
  const double norm = std::max(std::fabs(values_[0]), std::fabs(values_[p - 1]));
  for (int j = 0; j < k; ++j) inverseIteration(values_[j], j, norm);
  // The vectors of T become those of m: V = Q Z with Q = H₀ H₁ … the reflections of the
  // tridiagonal form, the last applied first; reflection j acts on rows j + 1 … p − 1.
  vectors_ = z_;
  const auto q = tri_.matrixQ();
  const Eigen::VectorXd& coefficients = tri_.householderCoefficients();
  workspace_.resize(k);
  for (Eigen::Index j = q.length() - 1; j >= 0; --j)
    vectors_.bottomRows(p - 1 - j).applyHouseholderOnTheLeft(q.essentialVector(j), coefficients[j], workspace_.data());
  return true;
}

}  // namespace zk::numerics
