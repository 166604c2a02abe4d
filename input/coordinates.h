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

// The set holds a correlation matrix of its varCount variables to factor.
inline bool HoldsCorrelations(const AnalysisSet& set) {
  return set.varCount >= 1 && set.corrMatrix.allocatedCount() >= set.varCount;
}

}  // namespace zk::input
