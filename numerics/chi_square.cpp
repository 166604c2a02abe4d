// Chi-square tails; see chi_square.h. Series and continued fraction as in Numerical Recipes'
// gammp/gammq, to full double precision.
#include "numerics/chi_square.h"

#include <algorithm>
#include <cmath>

namespace zk::numerics {

namespace {

// Series for P(a, x), good for x < a + 1.
double GammaSeries(double a, double x) {
  double term = 1.0 / a, sum = term;
  for (int n = 1; n < 100000; ++n) {
    term *= x / (a + n);
    sum += term;
    if (std::fabs(term) < std::fabs(sum) * 1e-17) break;
  }
  return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// Continued fraction for Q(a, x) = 1 − P(a, x), good for x ≥ a + 1 (modified Lentz).
double GammaContinuedFraction(double a, double x) {
  constexpr double tiny = 1e-300;
  double b = x + 1.0 - a, c = 1.0 / tiny, d = 1.0 / b, h = d;
  for (int i = 1; i < 100000; ++i) {
    const double an = -i * (i - a);
    b += 2.0;
    d = an * d + b;
    if (std::fabs(d) < tiny) d = tiny;
    c = b + an / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1.0 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1.0) < 1e-17) break;
  }
  return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

}  // namespace

double RegularisedGammaP(double a, double x) {
  if (x <= 0.0) return 0.0;
  return x < a + 1.0 ? GammaSeries(a, x) : 1.0 - GammaContinuedFraction(a, x);
}

double ChiSquareUpperTail(double x, double df) {
  if (x <= 0.0) return 1.0;
  const double a = 0.5 * df, h = 0.5 * x;
  return h < a + 1.0 ? 1.0 - GammaSeries(a, h) : GammaContinuedFraction(a, h);
}

double NoncentralChiSquareCdf(double x, double df, double lambda) {
  if (x <= 0.0) return 0.0;
  if (lambda <= 0.0) return 1.0 - ChiSquareUpperTail(x, df);
  // Σ_j Poisson(j; λ/2) · P(χ²(df + 2j) ≤ x), summed outwards from the Poisson mode.
  const double mu = 0.5 * lambda;
  const int mode = static_cast<int>(mu);
  const auto weight = [&](int j) { return std::exp(-mu + j * std::log(mu) - std::lgamma(j + 1.0)); };
  const auto central = [&](int j) { return RegularisedGammaP(0.5 * df + j, 0.5 * x); };
  double sum = 0.0;
  for (int j = mode; j < mode + 100000; ++j) {
    const double w = weight(j);
    sum += w * central(j);
    if (w < 1e-17 && j > mode + 10) break;
  }
  for (int j = mode - 1; j >= 0; --j) {
    const double w = weight(j);
    sum += w * central(j);
    if (w < 1e-17) break;
  }
  return sum;
}

double NoncentralityFor(double x, double df, double probability) {
  if (NoncentralChiSquareCdf(x, df, 0.0) < probability) return 0.0;
  double low = 0.0, high = std::max(1.0, x);
  while (NoncentralChiSquareCdf(x, df, high) > probability) high *= 2.0;
  for (int i = 0; i < 200 && high - low > 1e-12 * std::max(1.0, high); ++i) {
    const double mid = 0.5 * (low + high);
    (NoncentralChiSquareCdf(x, df, mid) > probability ? low : high) = mid;
  }
  return 0.5 * (low + high);
}

}  // namespace zk::numerics
