// The numerics' forms on the program's run: the live set and its source handed to the
// functions that take them (the dataset's own forms are dataset/live_run.cpp). No other core
// file reaches the run.
#include "dataset/analysis_set.h"
#include "dataset/data_source.h"
#include "numerics/correlation_source.h"
#include "numerics/explained_variance.h"

namespace zk {

namespace {
numerics::CorrelationOrigin& lastOrigin() {
  static numerics::CorrelationOrigin origin = numerics::CorrelationOrigin::None;
  return origin;
}
}  // namespace

bool LiveCorrelation(std::vector<double>& r, int& p, std::string& note) {
  return CorrelationOf(analysisSet(), dataSource(), r, p, note, lastOrigin());
}

bool AnalysisCorrelation(std::vector<double>& r, std::vector<int>& variables, std::string& note) {
  return AnalysisCorrelationOf(analysisSet(), dataSource(), r, variables, note, lastOrigin());
}

namespace numerics {

CorrelationOrigin LiveCorrelationOrigin() { return lastOrigin(); }

bool ReaderVariances(std::vector<double>& variances) { return ReaderVariancesOf(analysisSet(), dataSource(), variances); }

ExplainedVariance ComputeExplainedVariance(const AnalysisSet& s, const std::vector<double>* phi) {
  return ComputeExplainedVariance(s, dataSource(), phi);
}

}  // namespace numerics
}  // namespace zk
