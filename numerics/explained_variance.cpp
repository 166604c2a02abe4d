// Explained variance of the marked axes; see explained_variance.h.
#include "numerics/explained_variance.h"

#include <cmath>

#include "dataset/data_source.h"
#include "numerics/correlation_source.h"

namespace zk::numerics {

namespace {

// The reader's variance of live variable v when the reader kept a covariance matrix of the
// live variables in their order; otherwise nothing (false).
bool readerVariance(const AnalysisSet& s, int v, double& variance) {
  const DataSource& src = dataSource();
  if (s.level > 1 || src.varCount != s.varCount || src.correlation.empty()) return false;
  if (src.varNames.size() == static_cast<std::size_t>(s.varCount) &&
      s.varNames[v].str() != src.varNames[static_cast<std::size_t>(v - 1)])
    return false;
  variance = src.correlation[static_cast<std::size_t>(v - 1) * static_cast<std::size_t>(src.varCount + 1)];
  return std::fabs(variance - 1.0) > kUnitDiagonalTolerance;
}

}  // namespace

ExplainedVariance ComputeExplainedVariance(const AnalysisSet& s) {
  ExplainedVariance e;
  for (int i = 1; i <= s.markedVarCount; ++i) {
    const int v = s.markedVars[i];
    double variance = 1.0;
    if (s.options.showSdLength) {
      variance = s.stdDevs[v] * s.stdDevs[v];
      e.covariances = true;
    } else if (!s.options.showKaiser && readerVariance(s, v, variance)) {
      e.covariances = true;
    }
    e.total += variance;
  }
  if (!e.covariances) e.total = s.markedVarCount;
  double running = 0.0;
  for (int k = 1; k <= s.markedAxisCount; ++k) {
    const int a = s.markedAxes[k];
    double ss = 0.0;
    for (int i = 1; i <= s.markedVarCount; ++i) {
      const double d = DisplayValue(s.loadings, a, s.markedVars[i]);
      ss += d * d;
    }
    const double percent = e.total > 0.0 ? 100.0 * ss / e.total : 0.0;
    running += percent;
    e.axes.push_back(a);
    e.sumSq.push_back(ss);
    e.percent.push_back(percent);
    e.cumulative.push_back(running);
  }
  return e;
}

}  // namespace zk::numerics
