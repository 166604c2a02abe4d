// The rotation frame; see rotation_frame.h.
#include "numerics/rotation_frame.h"

#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "dataset/axis_frame.h"
#include "dataset/index_sort.h"
#include "numerics/engine_ui.h"
#include "numerics/pair_sums.h"
#include "platform/cp437.h"

namespace zk::numerics {

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kEmptyAxisSumSq = 1e-6;

// Puts the vectors of the marked slots markedAxes[1..n] into the order given: slot
// markedAxes[p] receives the vector that was in markedAxes[order[p]]. Marks move with their
// vectors; all of them are marked, so the mark array stays as it is.
void PermuteMarkedSlots(AnalysisSet& s, const int* order, int n) {
  std::vector<int> at(static_cast<std::size_t>(n) + 1), where(static_cast<std::size_t>(n) + 1);
  for (int p = 1; p <= n; ++p) at[p] = where[p] = p;  // at[slot position] = original position
  for (int p = 1; p <= n; ++p) {
    const int from = where[order[p]];
    if (from == p) continue;
    s.loadings.swapSlots(s.markedAxes[p], s.markedAxes[from]);
    FrameSwapAxes(s, s.markedAxes[p], s.markedAxes[from]);
    const int displaced = at[p];
    at[from] = displaced;
    where[displaced] = from;
    at[p] = order[p];
    where[order[p]] = p;
  }
}

void MarkSumsChanged(AnalysisSet& s) {
  s.sumsDirty = true;
  s.display.redraw = true;
  if (s.options.showKaiser || s.options.rotKaiser) s.normDirty = true;
}
}  // namespace

// Each thread's rotation has its own bookkeeping: a rotation of a scratch set on a worker (its
// set without an axis frame) does not disturb the live one.
RotationState& rotationState() {
  thread_local RotationState state;
  return state;
}

void ClearStepMax() {
  RotationState& st = rotationState();
  st.stepMax = 0.0;
  st.bookedSlope = 0.0;
}

void WarnNegativeRoot(double x) {
  char number[32];
  std::snprintf(number, sizeof number, "%8.1E", x);
  std::string text = cp("Negative Wurzel aus ");
  text += number;
  text += cp(" wird Null gesetzt");
  ConfirmWarning(text);
}

double PolarAngle(double x, double y) {
  if (std::fabs(x) + std::fabs(y) == 0.0) return 0.0;
  if (x == 0.0) return y > 0.0 ? kPi / 2.0 : 3.0 * kPi / 2.0;
  double a = std::atan(y / x);
  if (x < 0.0) a += kPi;
  if (a < 0.0) a += 2.0 * kPi;
  return a;
}

void BookAngle(double p, double q) {
  RotationState& st = rotationState();
  if (p > 0.0 && std::fabs(q) <= st.bookedSlope) return;
  double alpha = PolarAngle(p, q) * 180.0 / kPi;
  if (alpha > 180.0) alpha -= 360.0;
  if (std::fabs(alpha) > std::fabs(st.stepMax)) {
    st.stepMax = alpha;
    st.bookedSlope = p > 0.0 ? std::fabs(q) : 2.0;
  }
}

void ApplyPlaneRotation(AnalysisSet& s, int a, int b, double p, double q) {
  TurnVectors(s.loadings[a] + 1, s.loadings[b] + 1, s.varCount, p, q);
  FrameTurn(s, a, b, p, q);
  BookAngle(p, q);
}

void SortAxesBySumSq(AnalysisSet& s) {
  s.sumsDirty = true;
  UpdateSums(s, s.loadings);
  const int n = s.markedAxisCount;
  std::vector<double> keys(static_cast<std::size_t>(n) + 1);
  std::vector<int> order(static_cast<std::size_t>(n) + 1);
  for (int p = 1; p <= n; ++p) keys[p] = -s.axisSumSq[s.markedAxes[p]];
  SortIndex(keys.data(), n, order.data());
  PermuteMarkedSlots(s, order.data(), n);
  MarkSumsChanged(s);
}

void MoveEmptyAxesLast(AnalysisSet& s) {
  s.sumsDirty = true;
  UpdateSums(s, s.loadings);
  const int n = s.markedAxisCount;
  std::vector<double> keys(static_cast<std::size_t>(n) + 1);
  bool anyEmpty = false;
  for (int p = 1; p <= n; ++p) {
    const bool empty = s.axisSumSq[s.markedAxes[p]] < kEmptyAxisSumSq;
    anyEmpty = anyEmpty || empty;
    keys[p] = empty ? p + 200.0 : p;
  }
  if (!anyEmpty) return;
  std::vector<int> order(static_cast<std::size_t>(n) + 1);
  SortIndex(keys.data(), n, order.data());
  PermuteMarkedSlots(s, order.data(), n);
  MarkSumsChanged(s);
  UpdateSums(s, s.loadings);
}

bool BeginRotation(AnalysisSet& s) {
  if (!BuildMarkedLists(s)) return false;
  if (s.options.rotKaiser) UpdateNormFactors(s, s.loadings);
  return true;
}

}  // namespace zk::numerics
