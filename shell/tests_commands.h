// The commands of the Tests menu on the live set: sampling adequacy (KMO, MSA, Bartlett),
// Horn's parallel analysis, Velicer's MAP, the scree plot and the explained variance of the
// marked axes. Each asks what it needs, shows its message and then opens its result as a
// sub-analysis. The statistics themselves are numerics/ (adequacy, parallel_analysis, ...).
#pragma once

#include "dataset/analysis_set.h"

namespace zk {

void RunAdequacyTest(LoadingMatrix& loadings);
void RunParallelAnalysis(LoadingMatrix& loadings);
void RunMapTest(LoadingMatrix& loadings);
void RunScreePlot(LoadingMatrix& loadings);
void RunExplainedVariance(LoadingMatrix& loadings);

}  // namespace zk
