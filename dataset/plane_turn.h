// The turn of two vectors by a plane rotation, the innermost loop of every rotation: it turns
// the loadings of an axis pair (numerics/rotation_frame.cpp) and the columns of the accumulated
// rotation frame T (axis_frame.cpp) alike, so both get the same vector kernel and the same bits.
#pragma once

namespace zk {

// a[i] := p·a[i] − q·b[i], b[i] := q·a[i] + p·b[i] for i in [0, n), from the old values.
void TurnVectors(double* a, double* b, int n, double p, double q);

// Whether the processor offers vectors of eight doubles (AVX-512F): the turn and the Varimax pair
// sums then take eight lanes at a time, with the bits they have on four.
bool WideLanes();

}  // namespace zk
