// Mark characters and mark regions; see mark_commands.h.
#include "matrix/mark_commands.h"

#include <algorithm>

namespace zk {

namespace {

// Turns region codes, mark characters and the invert-all key into changes of the live set's two
// mark arrays, which count from 1 and hold 1 for marked and 0 for unmarked. Each command works out
// index ranges that are walked with both ends included; a range with from > to changes nothing.
// SetMarks and InvertAllMarks finish with AfterMarkChange, while ApplyMarkCharacter touches only
// the array it is given and leaves that call to its caller.
void applyRange(MarkArray& marks, int from, int to, MarkAction action) {
  for (int i = from; i <= to; ++i) {
    switch (action) {
      case MarkAction::Unmark: marks[i] = 0; break;
      case MarkAction::Mark: marks[i] = 1; break;
      case MarkAction::Invert: marks[i] = marks[i] == 1 ? 0 : 1; break;
    }
  }
}

}  // namespace

void AfterMarkChange() {
  AnalysisSet& s = analysisSet();
  BuildMarkedLists();
  s.display.redraw = true;
  s.sumsDirty = true;
  if (s.options.showKaiser) s.normDirty = true;
}

// Codes from 160 are split by hex digit, lower ones by decimal digit: 193 is 0xC1, all and Unmark;
// 52 is Cursor and Mark. On false neither output has been written.
bool DecodeMarkCode(int code, MarkRegion& region, MarkAction& action) {
  int regionPart = 0, actionPart = 0;
  if (code >= 160) {
    regionPart = code & 0xF0;
    actionPart = code & 0x0F;
  } else {
    regionPart = code / 10;
    actionPart = code % 10;
  }
  if (actionPart < 1 || actionPart > 3) return false;
  switch (regionPart) {
    case 192: region = MarkRegion::All; break;
    case 176: region = MarkRegion::Rows; break;
    case 160: region = MarkRegion::Columns; break;
    default:
      if (regionPart < 1 || regionPart > 9) return false;
      region = static_cast<MarkRegion>(regionPart);
  }
  action = static_cast<MarkAction>(actionPart);
  return true;
}

void SetMarks(MarkRegion region, MarkAction action) {
  AnalysisSet& s = analysisSet();
  // With a count of 0, max keeps the upper bound of clamp from falling below the lower one, which
  // clamp does not allow.
  const int v = std::clamp(s.display.curVar, 1, std::max(1, s.varCount));
  const int a = std::clamp(s.display.curAxis, 1, std::max(1, s.axisCount));
  // Variable range and axis range of each region; an empty range is from > to.
  int v1 = 1, v2 = 0, a1 = 1, a2 = 0;
  // With the cursor on variable 3 of 8 and axis 2 of 4, LowerLeft covers variables 3 to 8 and axes
  // 1 to 2; Below covers the same variables and no axis.
  switch (region) {
    case MarkRegion::LowerLeft: v1 = v, v2 = s.varCount, a1 = 1, a2 = a; break;
    case MarkRegion::Below: v1 = v, v2 = s.varCount; break;
    case MarkRegion::LowerRight: v1 = v, v2 = s.varCount, a1 = a, a2 = s.axisCount; break;
    case MarkRegion::Left: a1 = 1, a2 = a; break;
    case MarkRegion::Cursor: v1 = v2 = v, a1 = a2 = a; break;
    case MarkRegion::Right: a1 = a, a2 = s.axisCount; break;
    case MarkRegion::UpperLeft: v1 = 1, v2 = v, a1 = 1, a2 = a; break;
    case MarkRegion::Above: v1 = 1, v2 = v; break;
    case MarkRegion::UpperRight: v1 = 1, v2 = v, a1 = a, a2 = s.axisCount; break;
    case MarkRegion::Rows: v1 = 1, v2 = s.varCount; break;
    case MarkRegion::Columns: a1 = 1, a2 = s.axisCount; break;
    case MarkRegion::All: v1 = 1, v2 = s.varCount, a1 = 1, a2 = s.axisCount; break;
  }
  applyRange(s.varMarks, v1, v2, action);
  applyRange(s.axisMarks, a1, a2, action);
  AfterMarkChange();
}

// '<' includes the cursor and '>' begins after it: with 6 entries and the cursor on 4, '<' marks 1
// to 4 and '>' unmarks 5 and 6.
bool ApplyMarkCharacter(MarkArray& marks, int count, int cursor, char command) {
  cursor = std::clamp(cursor, 1, std::max(1, count));
  switch (command) {
    case '!': applyRange(marks, cursor, cursor, MarkAction::Mark); return true;
    case '+': applyRange(marks, 1, count, MarkAction::Mark); return true;
    case '-': applyRange(marks, 1, count, MarkAction::Unmark); return true;
    case '<': applyRange(marks, 1, cursor, MarkAction::Mark); return true;
    case '>': applyRange(marks, cursor + 1, count, MarkAction::Unmark); return true;
    case '?': applyRange(marks, cursor, cursor, MarkAction::Unmark); return true;
    case 'M': applyRange(marks, cursor, cursor, MarkAction::Invert); return true;
    case 'I': applyRange(marks, 1, count, MarkAction::Invert); return true;
    default: return false;
  }
}

void InvertAllMarks() {
  AnalysisSet& s = analysisSet();
  applyRange(s.axisMarks, 1, s.axisCount, MarkAction::Invert);
  applyRange(s.varMarks, 1, s.varCount, MarkAction::Invert);
  AfterMarkChange();
}

}  // namespace zk
