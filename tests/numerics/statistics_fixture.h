// Inputs of the statistical tests' tests: the Holzinger correlation matrix of the reference
// data, row-major, and correlation matrices of random normal samples.
#pragma once

#include <cmath>
#include <random>
#include <vector>

#include "numerics_fixture.h"

namespace zk::numerics::testing {

inline std::vector<double> HolzingerCorrelation() {
  const auto rows = ReadCsv(DataPath("holzinger9_cor.csv"), true);
  std::vector<double> r;
  for (const auto& row : rows) r.insert(r.end(), row.begin(), row.end());
  return r;
}

// The correlation matrix (row-major) of n cases of p correlated normal variables.
inline std::vector<double> RandomCorrelation(std::mt19937& gen, int p, int n) {
  std::normal_distribution<double> normal;
  const std::size_t q = static_cast<std::size_t>(p);
  std::vector<double> x(static_cast<std::size_t>(n) * q);
  for (int i = 0; i < n; ++i) {
    const double common = normal(gen);
    for (std::size_t j = 0; j < q; ++j) x[static_cast<std::size_t>(i) * q + j] = 0.6 * common + normal(gen);
  }
  std::vector<double> mean(q, 0.0), r(q * q, 0.0);
  for (int i = 0; i < n; ++i)
    for (std::size_t j = 0; j < q; ++j) mean[j] += x[static_cast<std::size_t>(i) * q + j] / n;
  for (int i = 0; i < n; ++i)
    for (std::size_t j = 0; j < q; ++j)
      for (std::size_t k = 0; k < q; ++k)
        r[j * q + k] += (x[static_cast<std::size_t>(i) * q + j] - mean[j]) * (x[static_cast<std::size_t>(i) * q + k] - mean[k]);
  std::vector<double> sd(q);
  for (std::size_t j = 0; j < q; ++j) sd[j] = std::sqrt(r[j * q + j]);
  for (std::size_t j = 0; j < q; ++j)
    for (std::size_t k = 0; k < q; ++k) r[j * q + k] /= sd[j] * sd[k];
  return r;
}

}  // namespace zk::numerics::testing
