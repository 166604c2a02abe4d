// Two-step polychoric (and, for two categories, tetrachoric) correlations: each variable's
// thresholds from its own category counts, then for each pair the maximum-likelihood ρ of a
// bivariate normal cut at those thresholds, on the pair's contingency table. The tables are
// counted by input/pair_tables; the normal functions are bivariate_normal.*.
#pragma once

#include <cstdint>
#include <vector>

namespace zk::numerics {

// The largest |ρ| an estimate takes: a table whose likelihood still rises there gives ±this.
constexpr double kPolychoricLimit = 0.9999;
// The estimate stops when a step changes ρ by less than this.
constexpr double kPolychoricTolerance = 1e-10;

// The k − 1 thresholds Φ⁻¹(cumulative proportion) of a variable with the counts counts[0..k−1]
// of its categories in ascending order.
std::vector<double> ThresholdsFromCounts(const std::int64_t* counts, int k);

// One pair: a table of ki × kj counts (row-major, rows the categories of the first variable)
// and the two variables' thresholds (ki − 1 and kj − 1 values).
struct PolychoricTask {
  int ki = 0, kj = 0;
  const double* tauI = nullptr;
  const double* tauJ = nullptr;
  const std::int64_t* table = nullptr;
};

struct PolychoricEstimate {
  double rho = 0.0;
  bool atLimit = false;    // the maximum lies at ±1: rho is ±kPolychoricLimit
  bool converged = true;   // false when the iteration limit ended the search (never seen)
  int iterations = 0;
};

// The ML estimate of one pair: Newton steps from ρ = 0, safeguarded by bisection, until a step
// changes ρ by less than kPolychoricTolerance. No correction of empty cells is made.
PolychoricEstimate EstimatePolychoric(const PolychoricTask& task);

// The estimates of all tasks, on up to `threads` threads (at least one); each pair is computed
// on its own, so the results do not depend on the number of threads.
std::vector<PolychoricEstimate> EstimatePolychoricPairs(const std::vector<PolychoricTask>& tasks, int threads);

// log L(ρ) = Σ n_ab log P_ab(ρ) of a task (−∞ when a filled cell has probability 0); for tests.
double PolychoricLogLikelihood(const PolychoricTask& task, double rho);

}  // namespace zk::numerics
