// The correlation matrix the statistical tests and factor models work on: the reader's matrix
// while it still describes the live set's variables, otherwise L·L' over all axes when the live
// matrix is a factorisation of a correlation matrix. The source record is dataset/data_source.h.
#pragma once

#include <string>
#include <vector>

namespace zk {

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

// Largest |diag(L·L') − 1| that still counts as a factorisation of a correlation matrix.
constexpr double kUnitDiagonalTolerance = 1e-6;

}  // namespace numerics
}  // namespace zk
