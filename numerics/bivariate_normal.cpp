// Normal distribution functions; see bivariate_normal.h.
#include "numerics/bivariate_normal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace zk::numerics {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Gauss–Legendre abscissae (the negative half) and weights of the 6-, 12- and 20-point rules.
constexpr double kWeights[3][10] = {
    {0.1713244923791705, 0.3607615730481384, 0.4679139345726904},
    {0.04717533638651177, 0.1069393259953183, 0.1600783285433464, 0.2031674267230659, 0.2334925365383547,
     0.2491470458134029},
    {0.01761400713915212, 0.04060142980038694, 0.06267204833410906, 0.08327674157670475, 0.1019301198172404,
     0.1181945319615184, 0.1316886384491766, 0.1420961093183821, 0.1491729864726037, 0.1527533871307259}};
constexpr double kPoints[3][10] = {
    {-0.9324695142031522, -0.6612093864662647, -0.2386191860831970},
    {-0.9815606342467191, -0.9041172563704750, -0.7699026741943050, -0.5873179542866171, -0.3678314989981802,
     -0.1252334085114692},
    {-0.9931285991850949, -0.9639719272779138, -0.9122344282513259, -0.8391169718222188, -0.7463319064601508,
     -0.6360536807265150, -0.5108670019508271, -0.3737060887154196, -0.2277858511416451, -0.07652652113349733}};

// P(X > h, Y > k) for finite h, k (Genz's BVNU).
double upperOrthant(double h, double k, double r) {
  // The rule follows |r|: 0.2 uses 3 pairs of points, 0.5 uses 6, 0.8 and above 10. Table entries
  // past lg are zero fill and are not read.
  int ng = 2, lg = 10;
  if (std::fabs(r) < 0.3) {
    ng = 0;
    lg = 3;
  } else if (std::fabs(r) < 0.75) {
    ng = 1;
    lg = 6;
  }
  const double* w = kWeights[ng];
  const double* x = kPoints[ng];
  double hk = h * k;
  double bvn = 0.0;
  if (std::fabs(r) < 0.925) {
    // The derivative of the probability in r is the density, so it is integrated from 0 to r and
    // added to the independent case. Putting r = sin θ takes the root of 1 − r² out of the
    // denominator.
    const double hs = (h * h + k * k) / 2.0;
    const double asr = std::asin(r);
    for (int i = 0; i < lg; ++i) {
      // The table holds the negative abscissae only; each pass takes the point and then its mirror
      // image with the same weight.
      double sn = std::sin(asr * (x[i] + 1.0) / 2.0);
      bvn += w[i] * std::exp((sn * hk - hs) / (1.0 - sn * sn));
      sn = std::sin(asr * (1.0 - x[i]) / 2.0);
      bvn += w[i] * std::exp((sn * hk - hs) / (1.0 - sn * sn));
    }
    // For h = k = 0 and r = 0.5 each exponential is 1 and the weights add up to 2, so this is 2 ·
    // 0.5236 / 12.566 + 0.25 = 1/3.
    return bvn * asr / (2.0 * kTwoPi) + NormalCdf(-h) * NormalCdf(-k);
  }
  // For strongly negative r the second variable is reflected, so that the expansion below is one
  // around correlation 1; the end of the function turns the result back.
  if (r < 0.0) {
    k = -k;
    hk = -hk;
  }
  // With |r| = 1 the correction stays 0 and just the limiting case below counts; dividing by `as`
  // would fail there.
  if (std::fabs(r) < 1.0) {
    const double as = (1.0 - r) * (1.0 + r);
    double a = std::sqrt(as);
    const double bs = (h - k) * (h - k);
    const double c = (4.0 - hk) / 8.0;
    const double d = (12.0 - hk) / 16.0;
    // The leading terms of the expansion in 1 − r² are integrated in closed form; the loop below
    // adds by quadrature what they leave over, which is smooth.
    bvn = a * std::exp(-(bs / as + hk) / 2.0) * (1.0 - c * (bs - as) * (1.0 - d * bs / 5.0) / 3.0 + c * d * as * as / 5.0);
    // When hk is −100 or less, b is at least 20 and a is under 0.38, so the normal tail at −b/a
    // leaves nothing of this term.
    if (-hk < 100.0) {
      const double b = std::sqrt(bs);
      bvn -= std::exp(-hk / 2.0) * std::sqrt(kTwoPi) * NormalCdf(-b / a) * b * (1.0 - c * bs * (1.0 - d * bs / 5.0) / 3.0);
    }
    // Now half the width of the interval from 0 to √(1 − r²), as the quadrature needs it.
    a /= 2.0;
    for (int i = 0; i < lg; ++i) {
      double xs = (a * (x[i] + 1.0)) * (a * (x[i] + 1.0));
      double rs = std::sqrt(1.0 - xs);
      bvn += a * w[i] *
             (std::exp(-bs / (2.0 * xs) - hk / (1.0 + rs)) / rs - std::exp(-(bs / xs + hk) / 2.0) * (1.0 + c * xs * (1.0 + d * xs)));
      xs = as * (1.0 - x[i]) * (1.0 - x[i]) / 4.0;
      rs = std::sqrt(1.0 - xs);
      bvn += a * w[i] * std::exp(-(bs / xs + hk) / 2.0) *
             (std::exp(-hk * (1.0 - rs) / (2.0 * (1.0 + rs))) / rs - (1.0 + c * xs * (1.0 + d * xs)));
    }
    bvn = -bvn / kTwoPi;
  }
  // At r = 1 both variables are the same, and exceeding both limits means exceeding the larger
  // one.
  if (r > 0.0) return bvn + NormalCdf(-std::max(h, k));
  bvn = -bvn;
  // k is the reflected limit here. With r = −1 and both limits −1 it is 1, giving Φ(1) − Φ(−1) =
  // 0.683. For h ≥ 0 the upper tails are subtracted instead, as values of Φ close to 1 would lose
  // digits.
  if (k > h) bvn += h < 0.0 ? NormalCdf(k) - NormalCdf(h) : NormalCdf(-h) - NormalCdf(-k);
  return bvn;
}

// A first guess of Φ⁻¹(p) with relative error about 1e-9 (Acklam's rational approximation).
double quantileGuess(double p) {
  static constexpr double a[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                                 1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
  static constexpr double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                                 6.680131188771972e+01,  -1.328068155288572e+01};
  static constexpr double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                                 -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
  static constexpr double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                                 3.754408661907416e+00};
  // Below this p the fit runs in √(−2 ln p), above 1 − p by symmetry, and between them in p − 0.5.
  constexpr double low = 0.02425;
  if (p < low) {
    const double q = std::sqrt(-2.0 * std::log(p));
    return (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
           ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1.0);
  }
  if (p > 1.0 - low) return -quantileGuess(1.0 - p);
  // The middle formula is odd in q, so p = 0.5 gives exactly 0.
  const double q = p - 0.5, r = q * q;
  return (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
         (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1.0);
}

}  // namespace

// erfc keeps its relative precision far down in the lower tail, where 1 minus a value near 1 would
// not.
double NormalCdf(double x) { return 0.5 * std::erfc(-x / std::numbers::sqrt2); }

double NormalQuantile(double p) {
  // The negated test also sends NaN to this return.
  if (!(p > 0.0)) return -std::numeric_limits<double>::infinity();
  if (!(p < 1.0)) return std::numeric_limits<double>::infinity();
  // Work in the lower tail, where Φ(x) − p keeps its digits.
  const bool upper = p > 0.5;
  // Subtracting from 1 is exact for p between 0.5 and 1. For p = 0.975 the search runs on 0.025,
  // finds about −1.96 and returns 1.96.
  const double t = upper ? 1.0 - p : p;
  double x = quantileGuess(t);
  for (int step = 0; step < 3; ++step) {
    const double e = NormalCdf(x) - t;
    // The error divided by the density at x is the Newton step; the next line bends it with the
    // density's slope, −x times the density, into Halley's step.
    const double u = e * std::sqrt(kTwoPi) * std::exp(x * x / 2.0);
    const double next = x - u / (1.0 + x * u / 2.0);
    if (next == x) break;
    x = next;
  }
  return upper ? -x : x;
}

double BivariateNormalCdf(double h, double k, double rho) {
  // upperOrthant needs finite limits, so the infinite ones are settled here. −∞ is tested first,
  // since an impossible condition gives 0 whatever the other limit is.
  if (h == -std::numeric_limits<double>::infinity() || k == -std::numeric_limits<double>::infinity()) return 0.0;
  if (h == std::numeric_limits<double>::infinity()) return NormalCdf(k);
  if (k == std::numeric_limits<double>::infinity()) return NormalCdf(h);
  // Changing the sign of both variables keeps their correlation, so P(X ≤ h, Y ≤ k) equals P(X >
  // −h, Y > −k).
  const double v = upperOrthant(-h, -k, rho);
  // Rounding may leave a value slightly outside 0 to 1.
  return std::clamp(v, 0.0, 1.0);
}

double BivariateNormalDensity(double h, double k, double rho) {
  // Infinite limits would put ∞ − ∞ into the exponent and give NaN.
  if (std::isinf(h) || std::isinf(k)) return 0.0;
  const double s = 1.0 - rho * rho;
  return std::exp(-(h * h - 2.0 * rho * h * k + k * k) / (2.0 * s)) / (kTwoPi * std::sqrt(s));
}

double BivariateNormalDensityDerivative(double h, double k, double rho) {
  if (std::isinf(h) || std::isinf(k)) return 0.0;
  const double s = 1.0 - rho * rho;
  const double q = h * h - 2.0 * rho * h * k + k * k;
  // The density times the derivative of its logarithm in ρ; for h = k = 0 and ρ = 0.5 the factor
  // is 0.5 / 0.75.
  return BivariateNormalDensity(h, k, rho) * ((rho + h * k) / s - rho * q / (s * s));
}

}  // namespace zk::numerics
