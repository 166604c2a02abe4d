// The first loadings of a raw-data load: the correlation (or covariance) matrix factored into a
// lower-triangular coordinate matrix L with R = L Lᵀ, variable i loading on axes 1..i. The readers
// (raw_pair, dbase_reader) leave R in the set; reader_screens/coordinates_screen.cpp turns it
// into the set's loadings with this.
#pragma once

#include <string>
#include <vector>

#include "dataset/analysis_set.h"

namespace zk::input {

// Loadings smaller than this are set to exactly 0; so is a negative diagonal remainder, with the
// note " Division durch Null!!" when it is at least this large.
constexpr double kFactorEpsilon = 1e-8;

// L[j][i] (axis j, variable i) from R[j][i] for n variables; L must hold n vectors of n reals.
// Returns the notes of the negative remainders in the order met (CP437 message texts).
std::vector<std::string> FactorTriangular(const Matrix& r, Matrix& l, int n);

// A diagonal remainder of L below this share of the variable's own variance: the earlier
// variables determine it, and the matrix is singular.
constexpr double kSingularRemainder = 1e-10;

// One note (CP437, "" when there is nothing to say) for a singular matrix after FactorTriangular:
// each variable the earlier ones determine, named, with the earlier variable it repeats when
// their correlation is ±1; and a case count not above the number of variables (cases > 0).
std::string SingularityNote(const Matrix& r, const Matrix& l, int n, const VarArray<VarName>& names, long long cases);

// The set holds a correlation matrix of its varCount variables to factor.
inline bool HoldsCorrelations(const AnalysisSet& set) {
  return set.varCount >= 1 && set.corrMatrix.allocatedCount() >= set.varCount;
}

}  // namespace zk::input
