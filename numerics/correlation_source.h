// The correlation matrix the statistical tests and factor models work on: the reader's matrix
// while it still describes the live set's variables, otherwise L·L' over all axes when the live
// matrix is a factorisation of a correlation matrix. The source record is dataset/data_source.h.
#pragma once

#include <string>
#include <vector>

namespace zk {

struct AnalysisSet;
struct DataSource;

namespace numerics {
// Where a correlation matrix was taken from.
enum class CorrelationOrigin { None, Reader, Reproduced };
}  // namespace numerics

// r := the p × p correlation matrix (row-major) of set s's variables in their order, from its
// source `src` or reproduced; `origin` says which. False with a German CP437 note (its first
// line the title, for ShowNote) when there is none.
bool CorrelationOf(const AnalysisSet& s, const DataSource& src, std::vector<double>& r, int& p, std::string& note,
                   numerics::CorrelationOrigin& origin);
// The matrix every test and model uses: CorrelationOf reduced to the analysis variables
// (dataset/analysis_variables.h); `variables` gets their 1-based indices, r is variables.size()
// square. False with CorrelationOf's note.
bool AnalysisCorrelationOf(const AnalysisSet& s, const DataSource& src, std::vector<double>& r,
                           std::vector<int>& variables, std::string& note, numerics::CorrelationOrigin& origin);

// The same on the program's run (numerics/live_run.cpp); LiveCorrelationOrigin tells where the
// last LiveCorrelation took its matrix from.
bool LiveCorrelation(std::vector<double>& r, int& p, std::string& note);
bool AnalysisCorrelation(std::vector<double>& r, std::vector<int>& variables, std::string& note);

namespace numerics {

CorrelationOrigin LiveCorrelationOrigin();

// The variances on the diagonal of the source's matrix, in the order of set s, while that
// matrix describes its variables (all 1 after a correlation load); false otherwise.
bool ReaderVariancesOf(const AnalysisSet& s, const DataSource& src, std::vector<double>& variances);
// The same on the program's run.
bool ReaderVariances(std::vector<double>& variances);

// The reader's correlations (unit diagonal) of the named variables (CP437), each found by name
// among the source's, wherever a sub-analysis has put them: index[i] is the source's 0-based
// index of names[i], sd[i] its standard deviation (0 when the load kept none). False when the
// source kept no matrix, or with `missing` the first name that is not among its variables.
bool SourceCorrelationOf(const DataSource& src, const std::vector<std::string>& names, std::vector<double>& r,
                         std::vector<double>& sd, std::vector<int>& index, std::string& missing);

// Largest |diag(L·L') − 1| that still counts as a factorisation of a correlation matrix.
constexpr double kUnitDiagonalTolerance = 1e-6;

}  // namespace numerics
}  // namespace zk
