// Cursor moves and scrolling of the matrix view; see view_cursor.h.
#include "matrix/view_cursor.h"

#include <algorithm>

#include "matrix/view_keys.h"
#include "tui/screen.h"
#include "dataset/analysis_set.h"

namespace zk {

namespace {

// Keeps cur inside scroll+1 .. scroll+capacity by moving scroll.
void follow(int cur, int& scroll, int capacity, int count) {
  // scroll counts the entries hidden before the window. With capacity 10 and scroll 0, moving to
  // 15 gives scroll 5 and shows 6 to 15; going back to 3 then gives scroll 2.
  if (cur <= scroll) scroll = cur - 1;
  if (cur > scroll + capacity) scroll = cur - capacity;
  // The upper limit keeps at least one entry in the window; for an empty set scroll becomes 0.
  scroll = std::clamp(scroll, 0, std::max(0, count - 1));
}

// One page forward (+1) or back (−1): the window and the cursor move by a page.
void page(int& cur, int& scroll, int capacity, int count, int direction) {
  if (direction > 0) {
    // With 25 entries, capacity 10 and the cursor on 3, paging gives scroll 10 and cursor 13, then
    // 20 and 23; a third page leaves the scroll and puts the cursor on 25.
    if (scroll + capacity < count) scroll += capacity;
    cur = std::min(count, cur + capacity);
  } else {
    scroll = std::max(0, scroll - capacity);
    cur = std::max(1, cur - capacity);
  }
}

}  // namespace

int RowCapacity() {
  const DisplayState& d = analysisSet().display;
  return std::max(1, tui::WindowLines() - d.tableTop - 3);
}

int ColumnCapacity() {
  const DisplayState& d = analysisSet().display;
  // 72 is an 80-column line less the 8 columns that CursorCell leaves before the first cell. Width
  // 8 without extra label space gives 9 axes. The inner max prevents a division by zero.
  return std::max(1, (72 - d.labelExtra) / std::max(1, d.colWidth));
}

void KeepCursorVisible() {
  AnalysisSet& s = analysisSet();
  DisplayState& d = s.display;
  // The inner max keeps the clamp range valid for an empty set. The cursor is then 1 although no
  // such cell exists, so code that indexes with it must test the counts first.
  d.curVar = std::clamp(d.curVar, 1, std::max(1, s.varCount));
  d.curAxis = std::clamp(d.curAxis, 1, std::max(1, s.axisCount));
  follow(d.curVar, d.varScroll, RowCapacity(), s.varCount);
  follow(d.curAxis, d.axisScroll, ColumnCapacity(), s.axisCount);
}

bool MoveCursorByKey(std::uint16_t key) {
  AnalysisSet& s = analysisSet();
  DisplayState& d = s.display;
  switch (key) {
    case viewkey::kUp: d.curVar = std::max(1, d.curVar - 1); break;
    case viewkey::kDown: d.curVar = std::min(s.varCount, d.curVar + 1); break;
    case viewkey::kLeft: d.curAxis = std::max(1, d.curAxis - 1); break;
    case viewkey::kRight: d.curAxis = std::min(s.axisCount, d.curAxis + 1); break;
    case viewkey::kPgUp: page(d.curVar, d.varScroll, RowCapacity(), s.varCount, -1); break;
    case viewkey::kPgDn: page(d.curVar, d.varScroll, RowCapacity(), s.varCount, +1); break;
    case viewkey::kCtrlLeft: page(d.curAxis, d.axisScroll, ColumnCapacity(), s.axisCount, -1); break;
    case viewkey::kCtrlRight: page(d.curAxis, d.axisScroll, ColumnCapacity(), s.axisCount, +1); break;
    case viewkey::kHome:
      // Home works in two stages: first to the top left cell of the window, then, if already
      // there, to the first cell of the matrix.
      if (d.curAxis == d.axisScroll + 1 && d.curVar == d.varScroll + 1) {
        d.curAxis = d.curVar = 1;
      } else {
        d.curAxis = d.axisScroll + 1;
        d.curVar = d.varScroll + 1;
      }
      break;
    case viewkey::kEnd:
      d.curAxis = s.axisCount;
      d.curVar = s.varCount;
      break;
    default: return false;
  }
  // Scrolls after single steps and End, and lifts the cursor back to 1 where a count of 0 had
  // pulled it to 0.
  KeepCursorVisible();
  return true;
}

bool CursorCell(int& row, int& column) {
  const AnalysisSet& s = analysisSet();
  const DisplayState& d = s.display;
  // Position within the window, counted from 1; values outside the capacities mean the cell is
  // scrolled out of view.
  const int r = d.curVar - d.varScroll, c = d.curAxis - d.axisScroll;
  if (r < 1 || r > RowCapacity() || c < 1 || c > ColumnCapacity()) return false;
  row = d.tableTop + 2 + r;
  column = 8 + d.labelExtra + (c - 1) * d.colWidth + 1;
  return true;
}

}  // namespace zk
