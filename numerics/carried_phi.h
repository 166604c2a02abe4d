// The factor correlations Φ of an oblique pattern carried through what was done to the pattern
// since: an orthogonal rotation T of its axes (a hand turn, Varimax, ...) turns P into P·T and
// Φ into TᵀΦT, so that P·Φ·Pᵀ stays and the structure P·Φ becomes S·T; anything else (an
// edited value, an axis inserted or deleted) leaves no Φ. T is found from the pattern itself,
// so an undo that brings the pattern back brings its Φ back too. Pure functions.
#pragma once

#include <vector>

namespace zk::numerics {

enum class PatternChange {
  Unchanged,     // the pattern is the one the rotation gave
  Rotated,       // P = P₀·T with T orthogonal: Φ carried along
  NotARotation,  // no orthogonal T takes P₀ to P: Φ no longer belongs to it
};

struct CarriedPhi {
  PatternChange change = PatternChange::NotARotation;
  std::vector<double> t;    // k × k, row-major: P ≈ P₀·T (empty for NotARotation)
  std::vector<double> phi;  // k × k, row-major: TᵀΦ₀T (empty for NotARotation)
};

// How far P (rows × k, row-major) may lie from P₀·T, and TᵀT from I, for T to count as a
// rotation: rounding of many plane rotations, far below any shown digit.
constexpr double kCarryTolerance = 1e-9;

// p0 and p: the same rows (variables) of the pattern then and now, rows × k, row-major; phi0 its
// k × k Φ. rows ≥ k is needed to determine T; fewer rows, or p0 of lower rank, give NotARotation.
CarriedPhi CarryFactorCorrelations(const std::vector<double>& p0, const std::vector<double>& phi0,
                                   const std::vector<double>& p, int rows, int k);

}  // namespace zk::numerics
