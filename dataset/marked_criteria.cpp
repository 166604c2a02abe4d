// The criterion values of a set; see marked_criteria.h.
#include "dataset/marked_criteria.h"

namespace zk {

// Gathers pointers into the set's arrays along with its rotation weights, copying no values, so
// the result is usable only while those arrays stay in place; CriteriaOf consumes it at once.
CriterionPart CriterionPartOf(const AnalysisSet& s) {
  CriterionPart p;
  p.varCount = s.varCount;
  p.axisCount = s.axisCount;
  p.varMarks = s.varMarks.data();
  p.axisMarks = s.axisMarks.data();
  p.stdDevs = s.stdDevs.data();
  p.normFactors = s.normFactors.data();
  p.sdWeight = s.options.rotSdLength;
  p.kaiserWeight = s.options.rotKaiser;
  return p;
}

CriterionValues CriteriaOf(const AnalysisSet& s) {
  return MarkedCriteria(CriterionPartOf(s), [&](int a) { return s.loadings[a]; });
}

}  // namespace zk
