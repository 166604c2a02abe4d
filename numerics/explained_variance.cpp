// Explained variance of the marked axes; see explained_variance.h.
#include "numerics/explained_variance.h"

#include <cmath>

#include "numerics/correlation_source.h"

namespace zk::numerics {

// Sums the squared displayed loadings of the marked variables for each marked axis and expresses
// them as a percentage of those variables' total variance. With a fitting phi, products of pattern
// and structure values replace the squares.
ExplainedVariance ComputeExplainedVariance(const AnalysisSet& s, const DataSource& src, const std::vector<double>* phi) {
  ExplainedVariance e;
  std::vector<double> readerVariances;
  // The reader's variances are fetched only when neither display scaling is on; if they don't
  // describe the set, each variance stays 1.
  const bool fromReader = !s.options.showSdLength && !s.options.showKaiser && ReaderVariancesOf(s, src, readerVariances);
  for (int i = 1; i <= s.markedVarCount; ++i) {
    const int v = s.markedVars[i];
    double variance = 1.0;
    if (s.options.showSdLength) variance = s.stdDevs[v] * s.stdDevs[v];
    if (fromReader) variance = readerVariances[static_cast<std::size_t>(v - 1)];
    if (std::fabs(variance - 1.0) > kUnitDiagonalTolerance) e.covariances = true;
    e.total += variance;
  }
  // Replaces the sum of near-unit variances by the exact count.
  if (!e.covariances) e.total = s.markedVarCount;
  // phi must span all axes of the set, not just the marked ones; another size is ignored.
  e.correlated = phi && phi->size() == static_cast<std::size_t>(s.axisCount) * static_cast<std::size_t>(s.axisCount);
  const auto phiOf = [&](int a, int b) {
    return (*phi)[static_cast<std::size_t>(a - 1) * static_cast<std::size_t>(s.axisCount) + static_cast<std::size_t>(b - 1)];
  };
  double running = 0.0;
  for (int k = 1; k <= s.markedAxisCount; ++k) {
    const int a = s.markedAxes[k];
    double ss = 0.0;
    for (int i = 1; i <= s.markedVarCount; ++i) {
      const double d = DisplayValue(s, s.loadings, a, s.markedVars[i]);
      if (!e.correlated) {
        ss += d * d;
        continue;
      }
      // d · (P·Φ)ᵢₐ over the marked axes: the column sums of P ∘ S
      double structure = 0.0;
      // With loadings 0.6 and 0.5 and phi 0.4, structure is 0.6 + 0.5 · 0.4 = 0.8, which adds 0.48
      // instead of 0.36.
      for (int l = 1; l <= s.markedAxisCount; ++l)
        structure += DisplayValue(s, s.loadings, s.markedAxes[l], s.markedVars[i]) * phiOf(s.markedAxes[l], a);
      ss += d * structure;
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
