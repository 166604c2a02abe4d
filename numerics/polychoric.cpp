// Polychoric ML estimates; see polychoric.h.
//
// With the thresholds extended by τ₀ = −∞ and τ_k = +∞, the probability of cell (a, b) is the
// rectangle sum P_ab = F(a+1, b+1) − F(a, b+1) − F(a+1, b) + F(a, b) of F(a, b) = Φ₂(τ_a, τ_b; ρ).
// Its derivatives in ρ are the same sums of φ₂ and ∂φ₂/∂ρ, so log L = Σ n_ab log P_ab has the
// gradient Σ n_ab P'_ab / P_ab and the curvature Σ n_ab (P''_ab / P_ab − (P'_ab / P_ab)²).
// Newton steps on the gradient run inside a bracket [lo, hi] with the gradient positive at lo
// and negative at hi; a step that leaves it, or a curvature that is not negative, bisects.
#include "numerics/polychoric.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numerics/bivariate_normal.h"
#include "platform/parallel.h"

namespace zk::numerics {

namespace {

constexpr int kMaxIterations = 200;
constexpr int kMaxCategories = 10;
constexpr double kTinyProbability = 1e-300;

struct Derivatives {
  double gradient = 0.0, curvature = 0.0;
  bool underflow = false;  // a filled cell has probability 0 here: log L is −∞
};

double extended(const double* tau, int k, int a) {
  if (a == 0) return -std::numeric_limits<double>::infinity();
  if (a == k) return std::numeric_limits<double>::infinity();
  return tau[a - 1];
}

// The gradient and curvature of log L at rho.
Derivatives derivativesAt(const PolychoricTask& t, double rho) {
  constexpr int n = kMaxCategories + 1;
  double f[n][n], d[n][n], e[n][n];
  for (int a = 0; a <= t.ki; ++a)
    for (int b = 0; b <= t.kj; ++b) {
      const double h = extended(t.tauI, t.ki, a), k = extended(t.tauJ, t.kj, b);
      f[a][b] = BivariateNormalCdf(h, k, rho);
      d[a][b] = BivariateNormalDensity(h, k, rho);
      e[a][b] = BivariateNormalDensityDerivative(h, k, rho);
    }
  Derivatives out;
  for (int a = 0; a < t.ki; ++a)
    for (int b = 0; b < t.kj; ++b) {
      const double count = static_cast<double>(t.table[a * t.kj + b]);
      if (count == 0.0) continue;
      const double raw = f[a + 1][b + 1] - f[a][b + 1] - f[a + 1][b] + f[a][b];
      if (!(raw > kTinyProbability)) out.underflow = true;
      const double p = std::max(raw, kTinyProbability);
      const double dp = d[a + 1][b + 1] - d[a][b + 1] - d[a + 1][b] + d[a][b];
      const double ep = e[a + 1][b + 1] - e[a][b + 1] - e[a + 1][b] + e[a][b];
      const double q = dp / p;
      out.gradient += count * q;
      out.curvature += count * (ep / p - q * q);
    }
  return out;
}

}  // namespace

std::vector<double> ThresholdsFromCounts(const std::int64_t* counts, int k) {
  std::int64_t total = 0;
  for (int a = 0; a < k; ++a) total += counts[a];
  std::vector<double> tau;
  std::int64_t cumulative = 0;
  for (int a = 0; a + 1 < k; ++a) {
    cumulative += counts[a];
    tau.push_back(NormalQuantile(static_cast<double>(cumulative) / static_cast<double>(total)));
  }
  return tau;
}

double PolychoricLogLikelihood(const PolychoricTask& t, double rho) {
  double sum = 0.0;
  for (int a = 0; a < t.ki; ++a)
    for (int b = 0; b < t.kj; ++b) {
      const double count = static_cast<double>(t.table[a * t.kj + b]);
      if (count == 0.0) continue;
      const double h0 = extended(t.tauI, t.ki, a), h1 = extended(t.tauI, t.ki, a + 1);
      const double k0 = extended(t.tauJ, t.kj, b), k1 = extended(t.tauJ, t.kj, b + 1);
      const double p = BivariateNormalCdf(h1, k1, rho) - BivariateNormalCdf(h0, k1, rho) -
                       BivariateNormalCdf(h1, k0, rho) + BivariateNormalCdf(h0, k0, rho);
      if (!(p > 0.0)) return -std::numeric_limits<double>::infinity();
      sum += count * std::log(p);
    }
  return sum;
}

PolychoricEstimate EstimatePolychoric(const PolychoricTask& t) {
  PolychoricEstimate out;
  if (t.ki < 2 || t.kj < 2 || t.ki > kMaxCategories || t.kj > kMaxCategories) return out;
  // The gradient at 0 gives the side of the maximum. At that side's limit a gradient that still
  // points outwards puts the maximum at ±1 (the likelihood then only creeps up to its bound);
  // a filled cell whose probability vanishes there puts it inside.
  const Derivatives atZero = derivativesAt(t, 0.0);
  if (atZero.gradient == 0.0) return out;
  const double side = atZero.gradient > 0.0 ? 1.0 : -1.0;
  const Derivatives atEdge = derivativesAt(t, side * kPolychoricLimit);
  if (!atEdge.underflow && side * atEdge.gradient >= 0.0) {
    out.rho = side * kPolychoricLimit;
    out.atLimit = true;
    return out;
  }
  double lo = side > 0 ? 0.0 : -kPolychoricLimit, hi = side > 0 ? kPolychoricLimit : 0.0;
  double rho = 0.0;
  out.converged = false;
  for (int it = 1; it <= kMaxIterations; ++it) {
    const Derivatives g = derivativesAt(t, rho);
    out.iterations = it;
    if (g.gradient == 0.0) {
      out.converged = true;
      break;
    }
    if (g.gradient > 0.0) lo = rho;
    else hi = rho;
    double next = g.curvature < 0.0 ? rho - g.gradient / g.curvature : std::numeric_limits<double>::quiet_NaN();
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    const double change = std::fabs(next - rho);
    rho = next;
    if (change < kPolychoricTolerance) {
      out.converged = true;
      break;
    }
  }
  out.rho = rho;
  return out;
}

std::vector<PolychoricEstimate> EstimatePolychoricPairs(const std::vector<PolychoricTask>& tasks, int threads) {
  std::vector<PolychoricEstimate> out(tasks.size());
  // At least one thread, and at most one per 16 pairs.
  const int count = std::clamp(threads, 1, static_cast<int>(std::max<std::size_t>(1, tasks.size() / 16)));
  platform::ParallelFor(static_cast<int>(tasks.size()), count, [&](int i) {
    const auto k = static_cast<std::size_t>(i);
    out[k] = EstimatePolychoric(tasks[k]);
  });
  return out;
}

}  // namespace zk::numerics
