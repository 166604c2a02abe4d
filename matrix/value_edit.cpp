// Entering single values and the matrix input walk; see value_edit.h.
#include "matrix/value_edit.h"

#include <cmath>
#include <string>

#include "matrix/number_text.h"
#include "matrix/view_cursor.h"
#include "matrix/view_input.h"
#include "matrix/view_screen.h"
#include "matrix/view_keys.h"
#include "platform/cp437.h"
#include "tui/screen.h"
#include "dataset/analysis_set.h"
#include "dataset/axis_frame.h"
#include "matrix/step_words.h"
#include "tui/messages.h"

namespace zk {

namespace {

// Asks in a box until the text reads as a number; false on ESC.
bool askNumber(double start, std::string_view prompt, int column, int row, double& value) {
  std::string text = FormatFixed(start, 12, 6);
  // A text that does not read as a number stays in `text`, so the box opens again with it for
  // correction.
  for (;;) {
    if (!tui::InputValue(text, prompt, 12, column, row)) return false;
    if (ReadNumber(text, value)) return true;
  }
}

// A changed value changes its row's length: the Kaiser factors are recomputed too.
void loadingsChanged(AnalysisSet& s) {
  // Set without looking at the Kaiser options, unlike the row moves of variable_ops.cpp, which
  // carry each row's factor along.
  s.sumsDirty = true;
  s.normDirty = true;
  s.display.redraw = true;
}

}  // namespace

ValueOffer OfferForCursorCell() {
  const AnalysisSet& s = analysisSet();
  const int axis = s.display.curAxis, v = s.display.curVar;
  ValueOffer offer;
  // With axes 1 and 3 marked, the cursor on axis 3 and loadings 0.6 and 0.3 there, the offer is
  // 0.36 + 0.09 = 0.45 and own is 0.09. Unmarked axes in between add nothing.
  if (s.display.valueMode == 4 && s.axisMarks[axis] == 1) {
    double sum = 0.0;
    for (int a = 1; a <= axis; ++a)
      if (s.axisMarks[a] == 1) sum += s.loadings[a][v] * s.loadings[a][v];
    offer.offered = sum;
    offer.cumulative = true;
    offer.own = s.loadings[axis][v] * s.loadings[axis][v];
  } else {
    offer.offered = s.loadings[axis][v];
  }
  return offer;
}

double LoadingForEntry(const ValueOffer& offer, double entered) {
  if (!offer.cumulative) return entered;
  // offered − own is the share of the earlier marked axes. Continuing the example, entering 0.52
  // leaves 0.52 − 0.36 = 0.16, so the loading becomes 0.4. The absolute value keeps the root real
  // when the entry is below that share.
  return std::sqrt(std::fabs(entered - (offer.offered - offer.own)));
}

void EditValue() {
  AnalysisSet& s = analysisSet();
  // OfferForCursorCell indexes the loadings unchecked, so an empty set has to be turned away here.
  if (s.axisCount < 1 || s.varCount < 1) return;
  const ValueOffer offer = OfferForCursorCell();
  double entered = 0.0;
  if (!askNumber(offer.offered, "Wert:", 10, tui::WindowLines() - 1, entered)) return;
  const double before = s.loadings[s.display.curAxis][s.display.curVar];
  s.loadings[s.display.curAxis][s.display.curVar] = LoadingForEntry(offer, entered);
  DescribeValueEdit(s.display.curVar, s.display.curAxis, before, s.loadings[s.display.curAxis][s.display.curVar]);
  FrameBreak();
  loadingsChanged(s);
}

void StoreMirrored(double x) {
  AnalysisSet& s = analysisSet();
  const int a = s.display.curAxis, v = s.display.curVar;
  // Described before the assignment, while the cell still holds the old value.
  DescribeValueEdit(v, a, s.loadings[a][v], x);
  s.loadings[a][v] = x;
  FrameBreak();
  // Loadings are indexed axis first, so the mirror cell exists when v is a valid axis and a a
  // valid variable. On the diagonal this writes the same cell again.
  if (v <= s.axisCount && a <= s.varCount) s.loadings[v][a] = x;
  loadingsChanged(s);
}

InputWalk AdvanceMatrixInput() {
  AnalysisSet& s = analysisSet();
  DisplayState& d = s.display;
  // The cursor stays put here; the caller moves it with a queued Right.
  if (d.curAxis < s.axisCount) return InputWalk::NextInRow;
  if (d.curVar < s.varCount) {
    ++d.curVar;
    // Starting at the diagonal skips cells already filled by mirroring. A 3 by 3 matrix is asked
    // for as (1,1) (1,2) (1,3) (2,2) (2,3) (3,3), variable first.
    d.curAxis = std::min(d.curVar, s.axisCount);
    KeepCursorVisible();
    return InputWalk::NextRow;
  }
  return InputWalk::Done;
}

void MatrixInputMode() {
  AnalysisSet& s = analysisSet();
  if (s.display.valueMode != 1) {
    tui::ShowNote(cp("Warnung\\ Matrixeingabemodus ist nur möglich wenn...\\ - Matrixansicht aktiv \\"
                     " - Darstellungsmodus normal \\"));
    return;
  }
  if (s.axisCount < 1 || s.varCount < 1) return;
  // Scrolls first, since CursorCell gives no position for a cell outside the window and the box is
  // placed by it.
  KeepCursorVisible();
  int row = 0, column = 0;
  if (!CursorCell(row, column)) return;
  double x = 0.0;
  if (!askNumber(s.loadings[s.display.curAxis][s.display.curVar], "", column - 2, row - 1, x)) return;
  StoreMirrored(x);
  RedrawViewTable();
  // Each call handles one cell and queues the keys for the next, so the view's own loop drives the
  // walk and nothing has to be remembered between cells.
  switch (AdvanceMatrixInput()) {
    case InputWalk::NextInRow:
      QueueViewKey(viewkey::kRight);
      QueueViewKey(viewkey::kF7);
      break;
    case InputWalk::NextRow: QueueViewKey(viewkey::kF7); break;
    case InputWalk::Done: break;
  }
}

}  // namespace zk
