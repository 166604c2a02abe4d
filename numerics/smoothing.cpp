// The smoothing of an indefinite correlation matrix; see smoothing.h. With R = V Λ Vᵀ: each
// λ < 1e-12 becomes 100 · 1e-12, Λ is scaled by p / Σλ, R' = V Λ' Vᵀ, and
// R''_ij = R'_ij / √(R'_ii R'_jj).
#include "numerics/smoothing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "numerics/symmetric_eigen.h"

namespace zk::numerics {

SmoothingResult SmoothCorrelation(std::vector<double>& r, int p) {
  SmoothingResult out;
  if (p <= 0) return out;
  SymmetricEigen e = EigenDescending(r, p);
  const std::size_t n = static_cast<std::size_t>(p);
  out.smallestEigenvalue = e.values[n - 1];
  if (!(out.smallestEigenvalue < std::numeric_limits<double>::epsilon())) return out;
  out.smoothed = true;
  double total = 0.0;
  for (double& v : e.values) {
    if (v < kSmoothingTolerance) v = 100.0 * kSmoothingTolerance;
    total += v;
  }
  for (double& v : e.values) v *= static_cast<double>(p) / total;
  std::vector<double> m(n * n, 0.0);
  for (std::size_t k = 0; k < n; ++k) {
    const double* vk = &e.vectors[k * n];
    for (std::size_t i = 0; i < n; ++i) {
      const double s = e.values[k] * vk[i];
      for (std::size_t j = 0; j < n; ++j) m[i * n + j] += s * vk[j];
    }
  }
  std::vector<double> scale(n);
  for (std::size_t i = 0; i < n; ++i) scale[i] = 1.0 / std::sqrt(m[i * n + i]);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) {
      const double v = i == j ? 1.0 : m[i * n + j] * scale[i] * scale[j];
      out.largestChange = std::max(out.largestChange, std::fabs(v - r[i * n + j]));
      r[i * n + j] = v;
    }
  // Exact symmetry, whatever the rounding of the two triangles.
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < i; ++j) r[i * n + j] = r[j * n + i];
  return out;
}

}  // namespace zk::numerics
