// The sweep engine and principal axes; see sweep.h.
#include "numerics/sweep.h"

#include <cmath>
#include <vector>

#include "dataset/axis_frame.h"
#include "numerics/engine_ui.h"
#include "numerics/pair_sums.h"
#include "numerics/rotation_kinds.h"
#include "numerics/sweep_progress.h"

namespace zk::numerics {

namespace {
constexpr double kNoDirection = 1e-64;  // X² + Y² below this: no rotation
constexpr int kDelayMs = 500;

PairTotals PrincipalAxesSum(const PairCoordinates& z, int, int) { return SumOnly(SumZ2(z.x, z.y, z.m), z.m); }

Complex PrincipalAxesDirection(const PairTotals& t, int, int) {
  if (Negligible(t.w, t.noise)) return {};
  // Squaring doubles a point's angle, so the root of the conjugate has half the sum's angle,
  // reversed. One variable at (3, 4) gives W = −7 + 24i and the root ±(3 − 4i), which
  // TryRotatePair turns into p = 0.6, q = −0.8 for either sign.
  return ComplexSqrt(Complex{t.w.x, -t.w.y});
}
}  // namespace

PairTotals SumOnly(const TermSum& w, int m) {
  PairTotals t;
  t.w = w.sum;
  t.noise = RoundingBound(m, w.size);
  return t;
}

MarkedCoordinates::MarkedCoordinates(const AnalysisSet& s) : s_(s), m_(s.markedVarCount) {
  first_ = m_ > 0 ? s.markedVars[1] : 1;
  bool block = true;
  // Marks 4, 5, 6 form a block starting at 4; marks 4, 6 do not, because position 2 would have to
  // hold 5.
  for (int i = 1; i <= m_; ++i) block = block && s.markedVars[i] == first_ + i - 1;
  inPlace_ = block && !s.options.rotSdLength && !s.options.rotKaiser;
}

void MarkedCoordinates::gather(const double* column, double* out) const {
  const bool sd = s_.options.rotSdLength, kaiser = s_.options.rotKaiser;
  for (int i = 1; i <= m_; ++i) {
    const int v = s_.markedVars[i];
    double e = column[v];
    if (sd) e *= s_.stdDevs[v];
    if (kaiser) e *= s_.normFactors[v];
    out[i - 1] = e;
  }
}

// The result points into the loadings or into the two buffers, so it must be used up before the
// next call or the next turn. In place, the pointers start at the first marked variable, which
// gives x[0] the same meaning as in the gathered form.
PairCoordinates MarkedCoordinates::pair(int a, int b) {
  if (inPlace_) return {s_.loadings[a] + first_, s_.loadings[b] + first_, m_};
  gather(s_.loadings[a], x_.data());
  gather(s_.loadings[b], y_.data());
  return {x_.data(), y_.data(), m_};
}

bool TryRotatePair(AnalysisSet& s, int a, int b, double X, double Y) {
  // An overflowed sum (inf or NaN) has no direction either; turning by it would spoil the
  // loadings and keep the sweeps going for ever.
  if (!std::isfinite(X) || !std::isfinite(Y)) return false;
  double e = X * X + Y * Y;
  if (e < kNoDirection) return false;
  if (!std::isfinite(e)) {  // a long but finite direction: scaled first, so that p, q stay a unit pair
    const double m = std::fmax(std::fabs(X), std::fabs(Y));
    X /= m;
    Y /= m;
    e = X * X + Y * Y;
  }
  // Two divisions by the length rather than one reciprocal and two products: the pair comes out
  // closer to unit length, so that many turns keep the variables' lengths (squared lengths
  // drift by −2.5e-15 over a 200-axis Varimax instead of −2.8e-14).
  const double r = SafeSqrt(e);
  double p = X / r, q = Y / r;
  if (p < 0.0) {
    p = -p;
    q = -q;
  }
  if (std::fabs(q) <= kStillAngle && 1.0 - std::fabs(p) <= kStillAngle) return false;
  ApplyPlaneRotation(s, a, b, p, q);
  return true;
}

bool SweepRotate(AnalysisSet& s, const Criterion& criterion) {
  RotationState& st = rotationState();
  const int n = s.markedAxisCount;
  MarkedCoordinates coords(s);
  const long termsPerPair = static_cast<long>(coords.count()) * criterion.termsPerVariable + 1;
  EscapePoll escape;
  escape.start();
  SweepProgress progress;
  // Each turn of T waits for the next pair's direction (see DeferredFrameTurn).
  DeferredFrameTurn frameTurn(s);
  // A pair depends on nothing but its two axes: found still, it stays still until one of them
  // turns, so it is not summed again before. Counted in pair visits: turnedAt[j] is the visit
  // that last turned position j, stillAt[j·(n + 1) + k] the visit that last found (j, k) still.
  std::vector<int> turnedAt(static_cast<std::size_t>(n) + 1, -1);
  std::vector<int> stillAt(static_cast<std::size_t>(n + 1) * static_cast<std::size_t>(n + 1), -1);
  int visit = 0;
  st.iteration = 0;
  bool changed = true;
  while (changed) {
    ++st.iteration;
    ShowIteration(st.iteration);
    changed = false;
    st.sweepMax = 0.0;
    for (int j = n - 1; j >= 1; --j) {
      ClearStepMax();
      const int a = s.markedAxes[j];
      for (int k = n; k > j; --k) {
        if (escape.pressed(termsPerPair)) return false;
        int& still = stillAt[static_cast<std::size_t>(j * (n + 1) + k)];
        if (still > turnedAt[static_cast<std::size_t>(j)] && still > turnedAt[static_cast<std::size_t>(k)]) continue;
        const int b = s.markedAxes[k];
        const PairTotals totals = criterion.sum(coords.pair(a, b), j, k);
        const Complex d = criterion.direction(totals, j, k);
        frameTurn.catchUp();
        ++visit;
        if (TryRotatePair(s, a, b, d.x, d.y)) {
          changed = true;
          turnedAt[static_cast<std::size_t>(j)] = turnedAt[static_cast<std::size_t>(k)] = visit;
          still = -1;
        } else {
          still = visit;
        }
      }
      if (std::fabs(st.stepMax) > std::fabs(st.sweepMax)) st.sweepMax = st.stepMax;
      ShowAngles();
      if (s.options.rotDelay && EscapePoll::pause(kDelayMs)) return false;
    }
    if (changed && progress.stalled(st.sweepMax)) {
      st.stalledAfter = progress.sweeps();
      break;
    }
  }
  frameTurn.catchUp();
  MoveEmptyAxesLast(s);
  return true;
}

Criterion PrincipalAxesCriterion() { return {&PrincipalAxesSum, &PrincipalAxesDirection}; }

void PrincipalAxesRotation(AnalysisSet& s) { RunRotation(s, RotationKind::PrincipalAxes); }

}  // namespace zk::numerics
