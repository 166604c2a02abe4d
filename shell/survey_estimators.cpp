// The load's numerics; see survey_estimators.h.
#include "shell/survey_estimators.h"

#include <algorithm>
#include <thread>

#include "numerics/polychoric.h"
#include "numerics/smoothing.h"

namespace zk {

namespace {

// Adapts the numerics routines to the two callbacks a raw-data load expects: estimates for pairs
// of ordinal variables, and smoothing of a correlation matrix. RunRawChoices bundles both with the
// run's table choices and the thread count. That count is at least 1, since hardware_concurrency
// may return 0.
int machineThreads() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

void estimatePolychoric(const input::OrdinalProblem& problem, input::OrdinalSolution& solution) {
  // The tasks below hold raw pointers into tau and into the problem's counts and tables, so tau is
  // filled completely first and must not be resized before the estimates are done. A variable
  // without counts keeps an empty entry.
  std::vector<std::vector<double>> tau(problem.counts.size());
  for (std::size_t i = 0; i < problem.counts.size(); ++i)
    if (!problem.counts[i].empty())
      tau[i] = numerics::ThresholdsFromCounts(problem.counts[i].data(), static_cast<int>(problem.counts[i].size()));
  std::vector<numerics::PolychoricTask> tasks(problem.pairs.size());
  for (std::size_t t = 0; t < tasks.size(); ++t) {
    const auto i = static_cast<std::size_t>(problem.pairs[t].first), j = static_cast<std::size_t>(problem.pairs[t].second);
    tasks[t] = {static_cast<int>(problem.counts[i].size()), static_cast<int>(problem.counts[j].size()), tau[i].data(),
                tau[j].data(), problem.tables[t].data()};
  }
  const std::vector<numerics::PolychoricEstimate> estimates = numerics::EstimatePolychoricPairs(tasks, machineThreads());
  solution.rho.resize(estimates.size());
  solution.atLimit.resize(estimates.size());
  for (std::size_t t = 0; t < estimates.size(); ++t) {
    solution.rho[t] = estimates[t].rho;
    solution.atLimit[t] = estimates[t].atLimit ? 1 : 0;
  }
}

// Passes r on to be smoothed and fills smallest and change whatever the returned flag says.
bool smooth(std::vector<double>& r, int p, double& smallest, double& change) {
  const numerics::SmoothingResult s = numerics::SmoothCorrelation(r, p);
  smallest = s.smallestEigenvalue;
  change = s.largestChange;
  return s.smoothed;
}

}  // namespace

input::SurveyEstimators NumericSurveyEstimators() { return {estimatePolychoric, smooth}; }

input::RawChoices RunRawChoices(const TableChoices& choices) {
  input::RawChoices raw;
  raw.table = choices;
  raw.estimators = NumericSurveyEstimators();
  raw.threads = machineThreads();
  return raw;
}

}  // namespace zk
