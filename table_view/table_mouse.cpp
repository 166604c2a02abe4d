// Mapping of clicks on the main screen; see table_mouse.h.
#include "table_view/table_mouse.h"

#include <algorithm>

#include "platform/keys.h"
#include "platform/platform.h"
#include "dataset/analysis_set.h"
#include "tui/screen.h"

namespace zk {

namespace {
constexpr std::uint16_t kAxisCommandKey = 0x01;
constexpr std::uint16_t kVariableCommandKey = 0x16;

void moveToVariable(AnalysisSet& s, int y) {
  s.display.curVar = std::max(1, std::min(s.varCount, s.display.varScroll + y - 4));
}

void moveToAxis(AnalysisSet& s, int x) {
  const int width = std::max(1, s.display.colWidth);
  // With labelExtra 0 and colWidth 8, columns 9 to 16 give the first visible axis and column 17
  // the second.
  s.display.curAxis = std::max(1, std::min(s.axisCount, s.display.axisScroll + (x - 9 - s.display.labelExtra) / width + 1));
}
}  // namespace

TableClick MapTableClick(int x, int y, int buttons) {
  AnalysisSet& s = analysisSet();
  const int lines = tui::WindowLines();
  const bool headingPart = x <= 8 + s.display.labelExtra;
  TableClick click;
  if (y > lines) return click;  // below the text window (the Kennwerte title): nothing
  if (y == 1) {
    click.key = key::kEscKey;
  } else if (y == lines) {
    // A status-line click stands for the character under it; the mask drops the colour attribute
    // from the cell.
    if (!headingPart) click.key = static_cast<std::uint16_t>(platform::screen().cell(y - 1, x - 1) & 0xFF);
  } else if (headingPart) {
    if (y >= 5) {
      moveToVariable(s, y);
      click.moved = true;
      click.key = kVariableCommandKey;
    }
  } else if (y <= 4) {
    moveToAxis(s, x);
    click.moved = true;
    click.key = kAxisCommandKey;
  } else {
    moveToVariable(s, y);
    moveToAxis(s, x);
    click.moved = true;
    click.popupMenu = (buttons & 2) != 0;
  }
  return click;
}

}  // namespace zk
