// The correlation matrix the statistical tests and factor models work on: the reader's matrix
// while it still describes the live set's variables, otherwise L·L' over all axes when the live
// matrix is a factorisation of a correlation matrix. The source record is dataset/data_source.h.
#pragma once

#include <string>
#include <vector>

namespace zk {

struct DataSource;

// r := the p × p correlation matrix (row-major) of the live set's variables in their order.
// False with a German CP437 note (its first line the title, for ShowNote) when there is none.
bool LiveCorrelation(std::vector<double>& r, int& p, std::string& note);
// The matrix every test and model uses: LiveCorrelation reduced to the analysis variables
// (dataset/analysis_variables.h); `variables` gets their 1-based live indices, r is
// variables.size() square. False with LiveCorrelation's note.
bool AnalysisCorrelation(std::vector<double>& r, std::vector<int>& variables, std::string& note);

namespace numerics {

// Where LiveCorrelation took its matrix from.
enum class CorrelationOrigin { None, Reader, Reproduced };
CorrelationOrigin LiveCorrelationOrigin();

// The variances on the diagonal of the reader's matrix, in the live order, while that matrix
// describes the live variables (all 1 after a correlation load); false otherwise.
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
