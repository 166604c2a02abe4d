// The variables every statistic of a level works on: the marked ones. The tests (KMO/MSA,
// Bartlett, parallel analysis, MAP, scree plot, explained variance), the factor models and
// every later statistic take their variable set from AnalysisVariables, and their messages
// name it with UsedDataText — so a test and a model on the same marks see the same matrix.
#pragma once

#include "dataset/data_source.h"

#include <string>
#include <vector>

#include "dataset/analysis_set.h"

namespace zk {

// Whether variable v (1-based) takes part in the analysis: it is marked (mark 1).
inline bool IsAnalysisVariable(const AnalysisSet& s, int v) { return s.varMarks[v] == 1; }

// The variables (1-based, in table order) the tests and models of this level use.
std::vector<int> AnalysisVariables(const AnalysisSet& s);

// The rows and columns `variables` (1-based) of the p × p row-major matrix r, in their order.
std::vector<double> SelectVariables(const std::vector<double>& r, int p, const std::vector<int>& variables);

// What a result message says it used (CP437): "24 Variablen, 780 Fälle"; without a known case
// count (cases ≤ 0) only "24 Variablen".
std::string UsedDataText(int variables, long long cases, const SourceMatrixInfo& matrix);
// The same for the program's run: its source's matrix (the live form, live_run.cpp).
std::string UsedDataText(int variables, long long cases);

}  // namespace zk
