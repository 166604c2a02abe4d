// The commands of the Tests menu on the live set: sampling adequacy (KMO, MSA, Bartlett),
// Horn's parallel analysis, Velicer's MAP, the scree plot and the explained variance of the
// marked axes. Each asks what it needs, shows its message and then opens its result as a
// sub-analysis. The statistics themselves are numerics/ (adequacy, parallel_analysis, ...).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dataset/analysis_set.h"
#include "matrix/sub_analysis.h"

namespace zk {

void RunAdequacyTest(LoadingMatrix& loadings);
void RunParallelAnalysis(LoadingMatrix& loadings);
void RunMapTest(LoadingMatrix& loadings);
void RunScreePlot(LoadingMatrix& loadings);
void RunExplainedVariance(LoadingMatrix& loadings);
// "Paarzahlen": the cases complete on each pair of variables of the load, as a sub-analysis.
void RunPairCounts(LoadingMatrix& loadings);

// Steps every test command shares (also those of the factor models):
// the live correlation matrix with at least minVars variables; false after a note.
bool CorrelationForTest(std::vector<double>& r, int& p, int minVars);
// The number of cases: the reader's when its matrix is the one tested, else the set's case
// count; when that is 0 asked for ("Anzahl Fälle:") and kept in the set. False on ESC.
bool CasesForTest(long long& n);
// The line of a result message that says what it used: " 24 Variablen, 780 Fälle \\".
std::string UsedDataLine(int p, long long n);
// The tests' value prompt: asks until `accept` takes the answer, after a refused one with the
// hint (CP437) under the prompt; false on ESC. The numbers it reads: a whole number, a decimal
// number (point or comma).
bool AskUntil(const std::string& prompt, const std::string& hint, const std::string& text, int width,
              const std::function<bool(const std::string& answer)>& accept);
bool ParseCount(const std::string& text, long long& value);
bool ParseNumber(const std::string& text, double& value);
// Opens rows (one vector of column values per row) as a result table in a sub-analysis; its
// column count is names.columns.size().
void OpenResultTable(const std::vector<std::vector<double>>& rows, const std::string& title, const TableNames& names);
// The parallel analysis's prompts "Wiederholungen:" (1 … 100000, offered 500) and "Perzentil:"
// (0 < x < 100, offered 95), each asked again after a refused answer; false on ESC.
bool AskReplicationsAndPercentile(int& replications, double& percentile);
// The percentile curve of a parallel analysis of r, drawn by the scree plot of the same matrix.
void RememberParallelCurve(const std::vector<double>& r, const std::vector<double>& quantile, double percentile);
// prefix + first, prefix + (first + 1), … : count row names such as "K1" or "m0".
std::vector<std::string> NumberedNames(const char* prefix, int count, int first);

}  // namespace zk
