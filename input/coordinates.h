// The first loadings of a raw-data load: the correlation (or covariance) matrix factored into a
// lower-triangular coordinate matrix L with R = L Lᵀ, variable i loading on axes 1..i. The readers
// (raw_pair, dbase_reader) leave R in the set; this turns it into the set's loadings.
#pragma once

#include "dataset/analysis_set.h"

namespace zk::input {

// Loadings smaller than this are set to exactly 0; so is a negative diagonal remainder, with the
// message " Division durch Null!!" when it is at least this large.
constexpr double kFactorEpsilon = 1e-8;

// L[j][i] (axis j, variable i) from R[j][i] for n variables; L must hold n vectors of n reals.
void FactorTriangular(const Matrix& r, Matrix& l, int n);

}  // namespace zk::input

namespace zk {

// "Berechnung der Koordinaten": allocates the loadings (axisCount × varCount) and factors
// set.corrMatrix into them; the caller frees corrMatrix afterwards. On success the set is
// loaded; false (with a message, set unchanged) when there is no matrix or no memory.
bool ComputeCoordinates(AnalysisSet& set);

}  // namespace zk
