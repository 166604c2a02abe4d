// Velicer's MAP; see map_test.h.
#include "numerics/map_test.h"

#include <cmath>

#include "numerics/symmetric_eigen.h"

namespace zk::numerics {

namespace {

// Below this ratio of the smallest to the largest eigenvalue R counts as singular.
constexpr double kSingularRatio = 1e-12;

// Mean of the squared and fourth-power off-diagonal elements of the partial correlations
// c_ij / √(c_ii c_jj) of the partial covariance c (p × p, row-major, symmetric).
void meanPartialPowers(const std::vector<double>& c, int p, double& mean2, double& mean4) {
  const std::size_t n = static_cast<std::size_t>(p);
  std::vector<double> scale(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double d = c[i * n + i];
    scale[i] = d > 0.0 ? 1.0 / std::sqrt(d) : 0.0;
  }
  double s2 = 0.0, s4 = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double* row = &c[i * n];
    const double si = scale[i];
    for (std::size_t j = 0; j < i; ++j) {
      const double q = row[j] * si * scale[j];
      const double q2 = q * q;
      s2 += q2;
      s4 += q2 * q2;
    }
  }
  const double pairs = static_cast<double>(p) * (p - 1) / 2.0;
  mean2 = s2 / pairs;
  mean4 = s4 / pairs;
}

}  // namespace

bool ComputeMap(const std::vector<double>& r, int p, MapResult& out) {
  if (p < 3) return false;
  const SymmetricEigen e = EigenDescending(r, p);
  const std::size_t n = static_cast<std::size_t>(p);
  if (!(e.values[n - 1] > kSingularRatio * e.values[0])) return false;
  // The partial covariance after m components is the sum of the components m + 1 … p,
  // λ_k·v_k·v_k'; built up from the last ones it has no cancellation, where r − A·A' would
  // lose the small remainder at large m. m = 0 is r itself.
  std::vector<double> c(n * n, 0.0);
  out.map2.assign(n - 1, 0.0);
  out.map4.assign(n - 1, 0.0);
  for (int k = p - 1; k >= 1; --k) {
    const double lambda = std::fmax(e.values[static_cast<std::size_t>(k)], 0.0);
    const double* v = &e.vectors[static_cast<std::size_t>(k) * n];
    for (std::size_t i = 0; i < n; ++i) {
      double* row = &c[i * n];
      const double li = lambda * v[i];
      for (std::size_t j = 0; j <= i; ++j) row[j] += li * v[j];
    }
    if (k <= p - 2) meanPartialPowers(c, p, out.map2[static_cast<std::size_t>(k)], out.map4[static_cast<std::size_t>(k)]);
  }
  meanPartialPowers(r, p, out.map2[0], out.map4[0]);
  out.suggestion = 0;
  for (int m = 1; m <= p - 2; ++m)
    if (out.map2[static_cast<std::size_t>(m)] < out.map2[static_cast<std::size_t>(out.suggestion)]) out.suggestion = m;
  return true;
}

}  // namespace zk::numerics
