// The inner loops of the sweeps: sums of powers of the coordinate pairs z = x + i·y of one axis
// pair over the marked variables (the turn of two axis vectors is dataset/plane_turn.h). The criteria that use them
// are criteria.cpp, geometric.cpp and sweep.cpp; rotation_frame.cpp applies the turn.
// x[0..m−1] and y[0..m−1] hold the pairs of positions 1..m. Every sum is formed in fixed lanes
// and added up in a fixed order, so the result does not depend on the machine it runs on.
#pragma once

#include "dataset/plane_turn.h"
#include "numerics/rotation_frame.h"

namespace zk::numerics {

// A sum of terms together with the sum of their magnitudes (|x| + |y| for z, |z|^p for z^p),
// which bounds the rounding in the sum.
struct TermSum {
  Complex sum;
  double size = 0.0;
};

TermSum SumZ(const double* x, const double* y, int m);   // Σ z
TermSum SumZ2(const double* x, const double* y, int m);  // Σ z²
TermSum SumZ4(const double* x, const double* y, int m);  // Σ z⁴
TermSum SumZ8(const double* x, const double* y, int m);  // Σ z⁸
void SumZAndZ2(const double* x, const double* y, int m, TermSum& s1, TermSum& s2);
// Σz² (without its size: |Σz²|² ≤ m·Σ|z|⁴ bounds it) and Σz⁴, the sums of Varimax.
void SumZ2AndZ4(const double* x, const double* y, int m, Complex& s2, TermSum& s4);

// The rounding of a sum of m terms computed with a few operations each, whose magnitudes add
// up to size: a sum no larger than this is noise of no particular direction.
double RoundingBound(int m, double size);

}  // namespace zk::numerics
