// The noncentral chi-square distribution; see chi_square.h.
#include "numerics/chi_square.h"

#include <algorithm>
#include <cmath>

#include "numerics/adequacy.h"

namespace zk::numerics {

// Sums central chi-square probabilities under Poisson weights, and inverts that sum for the
// noncentrality. The inversion first doubles an upper limit, then bisects; it relies on the
// probability falling as lambda grows.
double NoncentralChiSquareCdf(double x, double df, double lambda) {
  if (x <= 0.0) return 0.0;
  if (lambda <= 0.0) return 1.0 - ChiSquareUpperTail(x, df);
  // Σ_j Poisson(j; λ/2) · P(χ²(df + 2j) ≤ x), summed outwards from the Poisson mode.
  const double mu = 0.5 * lambda;
  // The weights are largest here and shrink in both directions, so each loop may stop at a
  // negligible one. With lambda = 10 the sum starts at j = 5.
  const int mode = static_cast<int>(mu);
  const auto weight = [&](int j) { return std::exp(-mu + j * std::log(mu) - std::lgamma(j + 1.0)); };
  const auto central = [&](int j) { return 1.0 - ChiSquareUpperTail(x, df + 2.0 * j); };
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
    // A probability still above the target means lambda is too small, so mid becomes the lower
    // limit.
    const double mid = 0.5 * (low + high);
    (NoncentralChiSquareCdf(x, df, mid) > probability ? low : high) = mid;
  }
  return 0.5 * (low + high);
}

}  // namespace zk::numerics
