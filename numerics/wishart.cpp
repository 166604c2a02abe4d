// The Wishart draw of a normal correlation matrix; see wishart.h. With n = N − 1 degrees of
// freedom the scatter matrix is A Aᵀ for A lower triangular with Aᵢᵢ² ~ χ²(n − i + 1) and
// standard-normal entries below the diagonal (Bartlett 1933); for N ≤ p only the first n
// columns of A exist. Scaling A's rows to unit length turns A Aᵀ into the correlation matrix.
#include "numerics/wishart.h"

#include <algorithm>
#include <cmath>

namespace zk::numerics {

namespace {

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

RandomSource::RandomSource(std::uint64_t seed) {
  for (auto& word : s_) word = SplitMix64(seed);
}

std::uint64_t RandomSource::bits() {
  const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

double RandomSource::uniform() { return static_cast<double>(bits() >> 11) * 0x1.0p-53; }

double RandomSource::normal() {
  if (haveSpare_) {
    haveSpare_ = false;
    return spare_;
  }
  double u, v, q;
  do {
    u = 2.0 * uniform() - 1.0;
    v = 2.0 * uniform() - 1.0;
    q = u * u + v * v;
  } while (q >= 1.0 || q == 0.0);
  const double f = std::sqrt(-2.0 * std::log(q) / q);
  spare_ = v * f;
  haveSpare_ = true;
  return u * f;
}

// χ²(df) = 2 · Gamma(df/2); Marsaglia & Tsang (2000) for shape ≥ 1, and for a smaller shape a
// Gamma(shape + 1) times U^(1/shape).
double RandomSource::chiSquare(double df) {
  double a = df / 2.0;
  double boost = 1.0;
  if (a < 1.0) {
    double u;
    do u = uniform();
    while (u == 0.0);
    boost = std::pow(u, 1.0 / a);
    a += 1.0;
  }
  const double d = a - 1.0 / 3.0;
  const double c = 1.0 / std::sqrt(9.0 * d);
  for (;;) {
    double x, v;
    do {
      x = normal();
      v = 1.0 + c * x;
    } while (v <= 0.0);
    v = v * v * v;
    const double u = uniform();
    const double x2 = x * x;
    if (u < 1.0 - 0.0331 * x2 * x2 || (u > 0.0 && std::log(u) < 0.5 * x2 + d * (1.0 - v + std::log(v))))
      return 2.0 * d * v * boost;
  }
}

void DrawWishartCorrelation(int p, long long cases, std::uint64_t seed, WishartDraw& w) {
  const std::size_t n = static_cast<std::size_t>(p);
  w.p = p;
  w.b.resize(n * n);
  w.r.resize(n * n);
  const long long dof = cases - 1;
  w.rank = static_cast<int>(std::min<long long>(p, dof));
  RandomSource source(seed);
  for (int i = 0; i < p; ++i) {
    double* row = &w.b[static_cast<std::size_t>(i) * n];
    const int below = std::min(i, w.rank);
    double norm = 0.0;
    for (int j = 0; j < below; ++j) {
      row[j] = source.normal();
      norm += row[j] * row[j];
    }
    int used = below;
    if (i < w.rank) {
      const double c2 = source.chiSquare(static_cast<double>(dof - i));
      row[i] = std::sqrt(c2);
      norm += c2;
      used = i + 1;
    }
    const double scale = 1.0 / std::sqrt(norm);
    for (int j = 0; j < used; ++j) row[j] *= scale;
    std::fill(row + used, row + p, 0.0);
  }
  // R = B Bᵀ over the lower triangle (row i of B has entries only up to min(i, rank − 1)).
  for (int i = 0; i < p; ++i) {
    const double* bi = &w.b[static_cast<std::size_t>(i) * n];
    for (int j = 0; j <= i; ++j) {
      const double* bj = &w.b[static_cast<std::size_t>(j) * n];
      const int len = std::min(j + 1, w.rank);
      double s = 0.0;
      for (int k = 0; k < len; ++k) s += bi[k] * bj[k];
      w.r[static_cast<std::size_t>(i) * n + static_cast<std::size_t>(j)] = s;
      w.r[static_cast<std::size_t>(j) * n + static_cast<std::size_t>(i)] = s;
    }
    w.r[static_cast<std::size_t>(i) * n + static_cast<std::size_t>(i)] = 1.0;
  }
}

bool DrawnSquaredMultipleCorrelations(WishartDraw& w, double* out) {
  const int p = w.p;
  if (w.rank < p) return false;
  const std::size_t n = static_cast<std::size_t>(p);
  // C = B⁻¹ (lower triangular) by forward substitution, row by row: C row i from the rows above.
  w.inv.assign(n * n, 0.0);
  for (int i = 0; i < p; ++i) {
    const double* bi = &w.b[static_cast<std::size_t>(i) * n];
    double* ci = &w.inv[static_cast<std::size_t>(i) * n];
    const double diag = 1.0 / bi[i];
    for (int k = 0; k < i; ++k) {
      const double f = bi[k];
      if (f == 0.0) continue;
      const double* ck = &w.inv[static_cast<std::size_t>(k) * n];
      for (int j = 0; j <= k; ++j) ci[j] -= f * ck[j];
    }
    for (int j = 0; j < i; ++j) ci[j] *= diag;
    ci[i] = diag;
  }
  // (R⁻¹)ᵢᵢ = Σₖ Cₖᵢ², the squared length of column i of C.
  for (int i = 0; i < p; ++i) out[i] = 0.0;
  for (int k = 0; k < p; ++k) {
    const double* ck = &w.inv[static_cast<std::size_t>(k) * n];
    for (int i = 0; i <= k; ++i) out[i] += ck[i] * ck[i];
  }
  for (int i = 0; i < p; ++i) out[i] = std::clamp(1.0 - 1.0 / out[i], 0.0, 1.0);
  return true;
}

}  // namespace zk::numerics
