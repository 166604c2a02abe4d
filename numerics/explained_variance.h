// The explained variance of the marked axes, as R and SPSS print it: each axis's sum of squared
// loadings over the marked variables, its percentage of the total variance and the running
// percentage. The total is the number of marked variables, or the sum of their variances when
// the loadings are covariances.
#pragma once

#include <vector>

#include "dataset/analysis_set.h"
#include "dataset/data_source.h"

namespace zk::numerics {

struct ExplainedVariance {
  std::vector<int> axes;  // the marked axes in order
  std::vector<double> sumSq, percent, cumulative;
  double total = 0.0;
  bool covariances = false;  // the total is a sum of variances
  bool correlated = false;   // computed with Φ: the shares overlap
};

// From the display values of the marked part of the live set (BuildMarkedLists has run).
// Covariance loadings: the display in the standard-deviation metric (each variable's variance
// its stdDev²), or loadings factored from a covariance matrix the reader kept (its diagonal).
// With phi (axisCount × axisCount, row-major: the factors of the live axes are correlated) the
// sum of squares of axis j is diag(Φ·PᵀP)ⱼ over the marked part, as psych reports it: the
// shares overlap, and the last running percentage is the share of the communalities.
ExplainedVariance ComputeExplainedVariance(const AnalysisSet& s, const DataSource& src,
                                           const std::vector<double>* phi = nullptr);
// The same with the program's source (numerics/live_run.cpp).
ExplainedVariance ComputeExplainedVariance(const AnalysisSet& s, const std::vector<double>* phi = nullptr);

}  // namespace zk::numerics
