// The rotation frame: the weighted coordinates a criterion sees, the one way a
// plane rotation is applied and booked, the complex steps the criteria are built from, the
// guarded square root and the two axis reorderings that follow rotations. The sweep engine is
// sweep.h, the criteria criteria.h / geometric.h / communality.h, the command table
// rotation_kinds.h.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "dataset/analysis_set.h"

namespace zk::numerics {

// A coordinate pair read as the complex number x + i·y (x on the first axis of the pair).
struct Complex {
  double x = 0.0;
  double y = 0.0;
};

// Engine state while a rotation runs: the sweep count and the largest angles (degrees, signed)
// applied since the engine last cleared them.
struct RotationState {
  std::uint16_t iteration = 0;
  double stepMax = 0.0;
  double sweepMax = 0.0;
  // |q| of the turn that set stepMax when its p was positive (2 when p was not): a turn with
  // p > 0 and no larger |q| has no larger angle, so its arctangent is not needed.
  double bookedSlope = 0.0;
  // Sweeps done when the last sweep loop gave up for making no progress; 0 when it did not.
  int stalledAfter = 0;
  // The answers the running command took from its questions, in order (the journal keeps them,
  // so that the command can be repeated with them).
  std::vector<std::string> answers;
};
RotationState& rotationState();
void ClearStepMax();

// loadings[a][v], times stdDevs[v] when rotSdLength, then times normFactors[v] when rotKaiser.
inline double RotationValue(const AnalysisSet& s, int a, int v) {
  double e = s.loadings[a][v];
  if (s.options.rotSdLength) e *= s.stdDevs[v];
  if (s.options.rotKaiser) e *= s.normFactors[v];
  return e;
}

// Shows the "Achtung!" warning for the root of a negative number x.
void WarnNegativeRoot(double x);

// √x for x > 0; 0 for x = 0; for x < 0 the warning, then 0.
inline double SafeSqrt(double x) {
  if (x > 0.0) return std::sqrt(x);
  if (x < 0.0) WarnNegativeRoot(x);
  return 0.0;
}

// Angle of (x, y) in [0, 2π): 0 for the origin, π/2 or 3π/2 on the y axis, otherwise
// arctan(y/x) moved into the right quadrant.
double PolarAngle(double x, double y);

// Multiplies every variable's pair on axes (a, b) by p + i·q, for all varCount variables,
// marked or not: loadings[a][v] := p·x − q·y, loadings[b][v] := q·x + p·y. (p, q) must be a
// unit vector. The angle, in degrees within (−180, 180], replaces stepMax when it is larger.
void ApplyPlaneRotation(AnalysisSet& s, int a, int b, double p, double q);
void BookAngle(double p, double q);

// (x, y) := (x² − y², 2·x·y).
inline void ComplexSquare(double& x, double& y) {
  const double re = x * x - y * y;
  y = 2.0 * x * y;
  x = re;
}
inline Complex ComplexSquare(Complex z) {
  ComplexSquare(z.x, z.y);
  return z;
}

// The principal square root (real part ≥ 0, imaginary part with the sign of y; y = −0 counts
// as positive); the origin stays. The larger component comes from its half-angle formula, the
// smaller one from y = 2·x'·y', so neither suffers the cancellation of r − |x|.
inline void ComplexSqrt(double& x, double& y) {
  const double r = SafeSqrt(x * x + y * y);
  if (r == 0.0) return;
  double re, im;
  if (x >= 0.0) {
    re = SafeSqrt(std::fabs((r + x) * 0.5));  // > 0, since r > 0
    im = y / (2.0 * re);
    if (im == 0.0) im = 0.0;  // +0 also for y = −0
  } else {
    im = SafeSqrt(std::fabs((r - x) * 0.5));  // > 0, since x < 0
    re = std::fabs(y) / (2.0 * im);
    if (y < 0.0) im = -im;
  }
  x = re;
  y = im;
}
inline Complex ComplexSqrt(Complex z) {
  ComplexSqrt(z.x, z.y);
  return z;
}

// The unit direction of the principal 2^halvings-th root of w, (0, 0) for w = 0: w's direction
// (c, s) halved `halvings` times by the half-angle formulas, cos = √((1 + c)/2) and
// sin = s / (2 cos), one square root each (three for a fourth root, where nested ComplexSqrt
// take four and two more divisions). As ComplexSqrt, the larger component of the first halving
// comes from its own formula, so a direction near −1 loses nothing; after it c ≥ 0.
inline Complex RootDirection(Complex w, int halvings) {
  const double r = SafeSqrt(w.x * w.x + w.y * w.y);
  if (r == 0.0 || !std::isfinite(r)) return ComplexSqrt(halvings > 1 ? ComplexSqrt(w) : w);
  double c = w.x / r, s = w.y / r;
  for (int h = 0; h < halvings; ++h) {
    if (c >= 0.0) {
      const double half = SafeSqrt((1.0 + c) * 0.5);
      s = s / (2.0 * half);
      c = half;
      if (s == 0.0) s = 0.0;  // +0 also for −0
    } else {
      double half = SafeSqrt((1.0 - c) * 0.5);  // > 0, since c < 0
      c = std::fabs(s) / (2.0 * half);
      if (s < 0.0) half = -half;
      s = half;
    }
  }
  return {c, s};
}

// A vector along the principal fourth root of w, for a caller that normalises it anyway
// (TryRotatePair): the two half-angle steps of RootDirection on w's own coordinates,
// v → (|v| + v.x, v.y), with the first step's larger component from its own formula as there.
// Two square roots and no division; the length lies between 2|w| and 4|w|. For |w| outside
// [1e-30, 1e150], where the length could fall below the caller's threshold or overflow, and for
// w = 0, RootDirection's unit vector.
inline Complex FourthRootVector(Complex w) {
  const double r = std::sqrt(w.x * w.x + w.y * w.y);
  if (!(r >= 1e-30 && r <= 1e150)) return RootDirection(w, 2);
  Complex v;
  if (w.x >= 0.0) {
    v = {r + w.x, w.y == 0.0 ? 0.0 : w.y};  // +0 also for −0
  } else {
    const double h = r - w.x;  // > r, since x < 0
    v = {std::fabs(w.y), w.y < 0.0 ? -h : h};
  }
  return {std::sqrt(v.x * v.x + v.y * v.y) + v.x, v.y};
}

// Reorders the vectors of the marked axes so that the display sums of squares decrease along
// markedAxes; unmarked axes keep their slots, equal sums keep their order.
void SortAxesBySumSq(AnalysisSet& s);
// Moves marked axes whose display sum of squares is below 1e-6 behind the other marked axes,
// both groups keeping their order.
void MoveEmptyAxesLast(AnalysisSet& s);

// Start of every rotation command: BuildMarkedLists, and with rotKaiser the norm factors of the
// current matrix and marks. False when no variable or no axis is marked.
bool BeginRotation(AnalysisSet& s);

}  // namespace zk::numerics
