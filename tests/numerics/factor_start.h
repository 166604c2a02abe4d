// A reproducible start matrix with many weak dimensions, shared by the numerics tests and
// benchmarks: the lower-triangular factor of the correlation matrix R = ΛΛᵀ + diag(1 − h²) of p
// variables on ten common factors (each variable loads mainly on factor v mod 10), so that all
// but ten of its p dimensions are weak. rows[v][a], v and a from 0.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace zk::numerics::testing {

// splitmix64: the same numbers on every machine and library.
struct SplitMix {
  std::uint64_t state;
  double uniform() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1.0p-53;
  }
};

inline std::vector<std::vector<double>> FactorStart(int p, int factors = 10) {
  SplitMix rnd{20240601};
  std::vector<std::vector<double>> lambda(p, std::vector<double>(factors));
  for (int v = 0; v < p; ++v)
    for (int f = 0; f < factors; ++f)
      lambda[v][f] = f == v % factors ? 0.5 + 0.3 * rnd.uniform() : 0.2 * (rnd.uniform() - 0.5);
  std::vector<std::vector<double>> r(p, std::vector<double>(p));
  for (int i = 0; i < p; ++i)
    for (int j = 0; j < p; ++j) {
      double s = 0.0;
      for (int f = 0; f < factors; ++f) s += lambda[i][f] * lambda[j][f];
      r[i][j] = i == j ? 1.0 : s;
    }
  std::vector<std::vector<double>> l(p, std::vector<double>(p, 0.0));
  for (int i = 0; i < p; ++i)
    for (int j = 0; j <= i; ++j) {
      double s = r[i][j];
      for (int k = 0; k < j; ++k) s -= l[i][k] * l[j][k];
      l[i][j] = i == j ? std::sqrt(s) : s / l[j][j];
    }
  return l;
}

}  // namespace zk::numerics::testing
