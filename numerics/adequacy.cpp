// KMO, MSA and Bartlett's test; see adequacy.h.
#include "numerics/adequacy.h"

#include <cmath>
#include <limits>

#include <Eigen/Cholesky>

#include "numerics/row_major.h"

namespace zk::numerics {

namespace {

// Below this reciprocal condition number R counts as singular.
constexpr double kSingularRcond = 1e-12;

// The size is checked before the matrix is built from r. A completed factorisation is not enough:
// a nearly singular R can still pass it, so the reciprocal condition number is tested as well.
bool choleskyOf(const std::vector<double>& r, int p, Eigen::LLT<Eigen::MatrixXd>& llt) {
  if (p < 1 || r.size() != static_cast<std::size_t>(p) * static_cast<std::size_t>(p)) return false;
  llt.compute(FromRowMajor(r, p, p));
  return llt.info() == Eigen::Success && llt.rcond() >= kSingularRcond;
}

// Q(a, x) by Legendre's continued fraction (modified Lentz), for x > a + 1.
double upperGammaFraction(double a, double x, double logPrefix) {
  constexpr double tiny = 1e-300;
  double b = x + 1.0 - a, c = 1.0 / tiny, d = 1.0 / b, h = d;
  for (int i = 1; i < 10000; ++i) {
    const double an = -i * (i - a);
    b += 2.0;
    d = an * d + b;
    // Lentz's method divides by d and carries c into the next quotient, so a vanishing value is
    // replaced by a tiny one.
    if (std::fabs(d) < tiny) d = tiny;
    c = b + an / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1.0 / d;
    const double step = d * c;
    h *= step;
    if (std::fabs(step - 1.0) < 1e-16) break;
  }
  // The power and the gamma function are combined as logarithms, since each alone could overflow
  // for large a.
  return std::exp(logPrefix) * h;
}

// P(a, x) by its power series, for x ≤ a + 1.
double lowerGammaSeries(double a, double x, double logPrefix) {
  double term = 1.0 / a, sum = term;
  for (int n = 1; n < 10000; ++n) {
    term *= x / (a + n);
    sum += term;
    if (std::fabs(term) < std::fabs(sum) * 1e-17) break;
  }
  return std::exp(logPrefix) * sum;
}

}  // namespace

bool ComputeSamplingAdequacy(const std::vector<double>& r, int p, SamplingAdequacy& out) {
  Eigen::LLT<Eigen::MatrixXd> llt;
  if (p < 2 || !choleskyOf(r, p, llt)) return false;
  const Eigen::MatrixXd inv = llt.solve(Eigen::MatrixXd::Identity(p, p));
  const std::size_t n = static_cast<std::size_t>(p);
  std::vector<double> scale(n);
  // The diagonal of the inverse of a positive definite matrix is positive, so the root and the
  // division are defined.
  for (int i = 0; i < p; ++i) scale[static_cast<std::size_t>(i)] = 1.0 / std::sqrt(inv(i, i));
  std::vector<double> r2(n, 0.0), q2(n, 0.0);
  for (int j = 0; j < p; ++j)
    for (int i = 0; i < p; ++i) {
      if (i == j) continue;
      const double rij = r[static_cast<std::size_t>(i) * n + static_cast<std::size_t>(j)];
      // The minus sign of the partial correlation is left out because only its square is used.
      const double qij = inv(i, j) * scale[static_cast<std::size_t>(i)] * scale[static_cast<std::size_t>(j)];
      r2[static_cast<std::size_t>(j)] += rij * rij;
      q2[static_cast<std::size_t>(j)] += qij * qij;
    }
  double sumR = 0.0, sumQ = 0.0;
  out.msa.assign(n, 0.0);
  for (std::size_t j = 0; j < n; ++j) {
    sumR += r2[j];
    sumQ += q2[j];
    const double both = r2[j] + q2[j];
    // A variable with no correlation to any other would give 0/0; it gets 0.
    out.msa[j] = both > 0.0 ? r2[j] / both : 0.0;
  }
  // Each pair enters both sums twice, once per column, which cancels in the ratio.
  out.kmo = sumR + sumQ > 0.0 ? sumR / (sumR + sumQ) : 0.0;
  return true;
}

const char* KaiserRating(double kmo) {
  // The limits are tested from the top down: 0.85 fails the first test and returns at the second.
  if (kmo >= 0.90) return "ausgezeichnet";
  if (kmo >= 0.80) return "gut";
  if (kmo >= 0.70) return "mittel";
  if (kmo >= 0.60) return "mäßig";
  if (kmo >= 0.50) return "schlecht";
  return "inakzeptabel";
}

bool LogDeterminant(const std::vector<double>& r, int p, double& logDet) {
  Eigen::LLT<Eigen::MatrixXd> llt;
  if (!choleskyOf(r, p, llt)) return false;
  double sum = 0.0;
  const Eigen::MatrixXd& l = llt.matrixLLT();
  // The determinant is the squared product of the diagonal of L. Adding logarithms avoids the
  // underflow that the product could run into for many variables.
  for (int i = 0; i < p; ++i) sum += std::log(l(i, i));
  logDet = 2.0 * sum;
  return true;
}

bool ComputeBartlett(const std::vector<double>& r, int p, long long n, BartlettSphericity& out) {
  double logDet = 0.0;
  if (n <= p || !LogDeterminant(r, p, logDet)) return false;
  // With p = 5 and n = 100 the factor is 99 - 15/6 = 96.5, and df below is 10.
  out.chiSquare = -logDet * (static_cast<double>(n) - 1.0 - (2.0 * p + 5.0) / 6.0);
  out.df = p * (p - 1) / 2;
  out.p = ChiSquareUpperTail(out.chiSquare, out.df);
  return true;
}

double ChiSquareUpperTail(double x, double df) {
  // Written as a negation so that NaN also ends here, with 1.
  if (!(x > 0.0)) return 1.0;
  if (std::isinf(x)) return 0.0;
  const double a = df / 2.0, h = x / 2.0;
  const double logPrefix = -h + a * std::log(h) - std::lgamma(a);
  // For df = 4 and x = 10, a = 2 and h = 5 exceeds 3, so the fraction is used. It yields the small
  // tail directly, where 1 minus the series would lose its digits.
  if (h > a + 1.0) return upperGammaFraction(a, h, logPrefix);
  return 1.0 - lowerGammaSeries(a, h, logPrefix);
}

}  // namespace zk::numerics
