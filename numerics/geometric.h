// The geometric and target rotations: triangular form, centroid, block-diagonal target,
// simplex, two blocks, the rotation with a free number of directions, the hand rotation by keys
// and the equalising of an axis with its neighbour, with the complex power, angle reduction and
// scaled turn they use. Criterion pairs run in the sweep engine (sweep.h); the frame is
// rotation_kinds.h.
#pragma once

#include <optional>

#include "numerics/sweep.h"

namespace zk::numerics {

Criterion TriangularCriterion();  // Dreieck: only the j-th marked variable, turned onto axis j
Criterion CentroidCriterion();    // Zentroid: −arg(Σz)
Criterion DiagonalCriterion();    // Diagonale: positions ≤ j to the first axis, ≥ k to the second
Criterion SimplexCriterion();     // Simplex: weights (2i − m)·|2i − m| on pairs with j ≤ 2
Criterion TwoBlocksCriterion();   // 2 Blöcke: first half to the first axis, second to the second

void TriangularRotation(AnalysisSet& s);
void CentroidRotation(AnalysisSet& s);
void TwoBlocksRotation(AnalysisSet& s);
// "Wählbare Achsenzahl": asks for q, then turns every pair by −arg(Σz^q)/q until none moves.
void ChosenAxesRotation(AnalysisSet& s);
// The part of ChosenAxesRotation inside its window (the prompt and the sweeps).
void ChosenAxesBody(AnalysisSet& s);

// φ reduced by whole turns of 2π toward 0 (sign kept); |φ| < 1e-16 gives 0.
double ReduceAngle(double phi);
// (x, y) := r^p·(cos pφ, sin pφ) with φ = PolarAngle(x, y); the origin stays.
void ComplexPower(double& x, double& y, double p);
// Turns axes (a, b) by p·arg(X, Y) (principal argument, reduced toward 0), flipped into the
// right half-plane; false, without a turn, when |X| + |Y| < 1e-16 or the turn is below 1e-8.
bool ScaledTurn(AnalysisSet& s, int a, int b, double X, double Y, double p);

// The hand rotation of the first two marked axes by degrees, in its " Hand " window.
void HandRotate(AnalysisSet& s, double degrees);
// The angle of a hand-rotation key of the matrix view: # +0.1, + +1, - −1, * +10, _ −10.
std::optional<double> HandAngleForKey(char key);

// Turns the first marked axis against the third until it has the weighted sum of squares of
// the second, on markedAxes as they stand; nothing unless at least three axes are marked and
// the second is the cursor axis. A target out of reach warns (negative root) and turns nothing.
void EqualiseAxisLength(AnalysisSet& s);
// The "^" key of the matrix view: marked lists, EqualiseAxisLength, table marked for redraw.
void EqualiseAxisLengthCommand(AnalysisSet& s);

}  // namespace zk::numerics
