// Reversing, deleting and swapping axes; see axis_ops.h.
#include "matrix/axis_ops.h"

#include <algorithm>
#include <utility>

#include "dataset/analysis_set.h"
#include "dataset/axis_frame.h"

namespace zk {

// Edits the axes of the shared analysis set in place. Vectors, sums of squares and marks share one
// axis number, counted from 1, so deleting and swapping move all three together. Operations that
// change something also inform the axis frame and finish by setting the flags here.
void MarkAxesChanged() {
  AnalysisSet& s = analysisSet();
  s.sumsDirty = true;
  s.display.redraw = true;
  if (s.options.showKaiser || s.options.rotKaiser) s.normDirty = true;
}

void ReverseAxis() {
  AnalysisSet& s = analysisSet();
  double* col = s.loadings[s.display.curAxis];
  if (!col) return;
  for (int v = 1; v <= s.varCount; ++v) col[v] = -col[v];
  FrameNegateAxis(s.display.curAxis);
  MarkAxesChanged();
}

bool DeleteAxis() {
  AnalysisSet& s = analysisSet();
  if (s.axisCount < 2) return false;
  const int at = std::clamp(s.display.curAxis, 1, s.axisCount);
  s.loadings.freeSlot(at);
  FrameBreak();
  // Runs upwards so that each slot is vacated before it is filled: deleting axis 2 of 4 moves 3 to
  // 2, then 4 to 3.
  for (int k = at; k < s.axisCount; ++k) {
    s.loadings.moveSlot(k + 1, k);
    s.axisMarks[k] = s.axisMarks[k + 1];
    s.axisSumSq[k] = s.axisSumSq[k + 1];
  }
  s.axisMarks[s.axisCount] = 0;
  s.axisSumSq[s.axisCount] = 0.0;
  --s.axisCount;
  s.display.curAxis = std::min(s.display.curAxis, s.axisCount);
  MarkAxesChanged();
  return true;
}

void SwapAxes(int c1, int c2) {
  AnalysisSet& s = analysisSet();
  if (c1 == c2) return;
  s.loadings.swapSlots(c1, c2);
  FrameSwapAxes(c1, c2);
  std::swap(s.axisSumSq[c1], s.axisSumSq[c2]);
  std::swap(s.axisMarks[c1], s.axisMarks[c2]);
  // Only axes marked 1 add to the total; others repeat it. Sums 4, 2, 1 with marks 1, 0, 1 give 4,
  // 4, 5.
  double cum = 0.0;
  for (int a = 1; a <= s.axisCount; ++a) {
    if (s.axisMarks[a] == 1) cum += s.axisSumSq[a];
    s.axisSumSqCum[a] = cum;
  }
  MarkAxesChanged();
}

}  // namespace zk
