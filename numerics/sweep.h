// The plane-rotation sweep engine that drives almost every rotation, the pair decision, and the
// principal-axes criterion with its command. A criterion is a pair of functions called once per
// axis pair: one sums the terms of the marked variables, one turns the sums into a direction.
// The criteria themselves are criteria.h, geometric.h and communality.h; the plane rotation and
// the complex steps are rotation_frame.h.
#pragma once

#include <array>

#include "numerics/pair_sums.h"
#include "numerics/rotation_frame.h"

namespace zk::numerics {

// The weighted coordinates (RotationValue) of the marked variables on the two axes of a pair:
// position i (1..m) of markedVars is at x[i − 1], y[i − 1].
struct PairCoordinates {
  const double* x = nullptr;
  const double* y = nullptr;
  int m = 0;
};

// What a pair's summing hands to its direction: the sum W of the terms, and the accumulators S
// and count n that Varimax and its relatives collect alongside.
struct PairTotals {
  Complex w;
  Complex s;
  double n = 0.0;
  // Bound of the rounding in the direction's argument: where the terms cancel (by design, as
  // for the centroid's later axes, or by symmetry) what is left is noise of random direction,
  // which must not turn the pair.
  double noise = 0.0;
};
// The totals of a plain sum of m terms, with the rounding bound of its size.
PairTotals SumOnly(const TermSum& w, int m);
// A direction argument within the rounding of its terms points nowhere: the criteria then give
// (0, 0), which turns nothing.
inline bool Negligible(Complex w, double noise) { return std::fabs(w.x) + std::fabs(w.y) <= noise; }

// j and k are the positions of the pair's axes in markedAxes (j < k).
using PairSumFunction = PairTotals (*)(const PairCoordinates& z, int j, int k);
using DirectionFunction = Complex (*)(const PairTotals& totals, int j, int k);

struct Criterion {
  PairSumFunction sum;
  DirectionFunction direction;
  // Terms per pair, for the keyboard poll: 1 for sums over the variables, m for sums over
  // variable pairs.
  int termsPerVariable = 1;
};

// Reads the marked coordinates of axis pairs. When the marked variables are one block and no
// weight applies, the loadings are used in place; otherwise they are gathered with weights.
class MarkedCoordinates {
 public:
  explicit MarkedCoordinates(const AnalysisSet& s);
  PairCoordinates pair(int a, int b);
  int count() const { return m_; }

 private:
  void gather(const double* column, double* out) const;

  const AnalysisSet& s_;
  int m_ = 0;
  int first_ = 1;
  bool inPlace_ = false;
  std::array<double, kMaxVars + 8> x_{}, y_{};
};

// A turn this small (|sin| and 1 − cos, in radians) counts as none.
inline constexpr double kStillAngle = 1e-9;

// Decides and applies one plane rotation of axes (a, b) towards direction (X, Y): none when
// X² + Y² < 1e-64 or when the normalised turn is below about 1e-9 rad; a direction in the left
// half-plane is flipped, so the turn stays within ±90°. True when the axes were turned.
bool TryRotatePair(AnalysisSet& s, int a, int b, double X, double Y);

// Sweeps over all pairs of marked axes (outer position n−1 down to 1, inner n down to outer+1)
// until a whole sweep turns no pair, then moves empty axes last. Shows the count and angles in
// the iteration window, pauses 500 ms per outer step with rotDelay. Sweeps that make no more
// progress (SweepProgress) end too, with rotationState().stalledAfter set. False when ESC ended
// it (the turns so far stay; no reordering).
bool SweepRotate(AnalysisSet& s, const Criterion& criterion);

// Principal axes: W = Σz², direction = √conj(W), so each pair ends orthogonal with the larger
// sum of squares on its first axis.
Criterion PrincipalAxesCriterion();
// The command "Hauptkomponp.".
void PrincipalAxesRotation(AnalysisSet& s);

}  // namespace zk::numerics
