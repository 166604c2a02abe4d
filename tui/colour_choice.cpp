// The colour choice screen and its 16 x 16 colour picker; see colour_choice.h.
#include "tui/colour_choice.h"

#include <string>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "tui/menu_keys.h"
#include "tui/menu_place.h"
#include "tui/mouse.h"
#include "tui/palette.h"
#include "tui/screen.h"
#include "tui/stacks.h"

namespace zk::tui {

namespace {

constexpr unsigned char kSquare = 254;  // "■"
// The picker box is 20 lines and 24 columns, frame included: a blank line under the 16 lines of
// the grid, then the bottom frame. The grid cell of background b and foreground f lies at box
// line 3 + b, box column 5 + f.
constexpr int kBoxLines = 20, kBoxColumns = 24;
constexpr int kGridLine = 3, kGridColumn = 5;
// Empty polls (each an idle wait of a few hundredths of a second) between two blink steps.
constexpr int kBlinkPolls = 15;
using key::kEsc;

const MenuRecord& pickerBox() {
  static MenuRef box;
  if (!box) {
    std::string text = "Farbauswahl\\ \\ \\    aaaaaaaaaaaaaa    \\  \\";
    for (int i = 0; i < 14; ++i) text += " \\";
    CompileMenu(box, text);
    for (int b = 0; b < 16; ++b)
      for (int f = 0; f < 16; ++f)
        box->cell(kGridLine + b, kGridColumn + f) = static_cast<std::uint16_t>(((b * 16 + f) << 8) | kSquare);
  }
  return *box;
}

struct Picker {
  int region = 0, buttons = 0;
  int clickLine = 0, clickColumn = 0;
  int boxLine = 0, boxColumn = 0;

  void showBox() const {
    SaveArea(boxLine, boxColumn, kBoxLines, kBoxColumns);
    const MenuRecord& box = pickerBox();
    for (int r = 1; r <= kBoxLines; ++r)
      for (int c = 1; c <= kBoxColumns; ++c) PutCell(boxLine + r - 1, boxColumn + c - 1, box.cell(r, c));
  }
  bool inGrid(int line, int column) const {
    const int dl = line - (boxLine + kGridLine - 1), dc = column - (boxColumn + kGridColumn - 1);
    return dl >= 0 && dl < 16 && dc >= 0 && dc < 16;
  }
  int gridColour(int line, int column) const {
    return (line - (boxLine + kGridLine - 1)) * 16 + (column - (boxColumn + kGridColumn - 1));
  }
};

// Waits for a key or a click while the clicked cell (both bytes) and the character of its grid
// cell blink; both are put back before it returns the event kind.
int waitBlinking(int line1, int column1, int line2, int column2) {
  const std::uint16_t element = GetCell(line1, column1), grid = GetCell(line2, column2);
  bool inverted = false;
  int polls = 0, kind = 0;
  while (!PollEvent(kind)) {
    if (++polls % kBlinkPolls != 0) continue;
    inverted = !inverted;
    PutCell(line1, column1, inverted ? static_cast<std::uint16_t>(element ^ 0xFFFF) : element);
    PutCell(line2, column2, inverted ? static_cast<std::uint16_t>(grid ^ 0x00FF) : grid);
  }
  PutCell(line1, column1, element);
  PutCell(line2, column2, grid);
  return kind;
}

// The picker for one clicked element; 27 when it ended with ESC (which ends the screen too),
// 0 when it ended otherwise.
char runPicker(Picker& p, const std::function<void()>& redrawTable) {
  p.showBox();
  char result = 0;
  for (;;) {
    const std::uint8_t attr = static_cast<std::uint8_t>(GetCell(p.clickLine, p.clickColumn) >> 8);
    const int f = attr & 0x0F, b = attr >> 4;
    const int gridLine = p.boxLine + kGridLine - 1 + b, gridColumn = p.boxColumn + kGridColumn - 1 + f;
    SetPosition(gridColumn, gridLine);
    ShowPointer();
    const int kind = waitBlinking(p.clickLine, p.clickColumn, gridLine, gridColumn);
    HidePointer();
    if (kind & kEventKey) {
      const MenuKey key = ReadMenuKey();
      if (key.ch == kEsc) {
        result = kEsc;
        break;
      }
      if (key.ch == '+') WrapComponents(f, +1);
      if (key.ch == '-') WrapComponents(f, -1);
    } else {
      const int line = mouse().line, column = mouse().column;
      if (!p.inGrid(line, column)) break;
      const int colour = p.gridColour(line, column);
      RestoreArea();
      std::uint8_t* field = TableColourField(tableColours(), p.region, p.buttons == 2);
      if (!field) return 0;  // line 1 or no element: nothing to colour
      *field = static_cast<std::uint8_t>(colour);
      if (redrawTable) redrawTable();
      p.showBox();
    }
    SetPosition(p.clickColumn - 1, p.clickLine - 1);
  }
  RestoreArea();
  return result;
}

}  // namespace

int ColourRegionAt(int line, int column, int labelExtra, int lines) {
  const int split = labelExtra + 8;  // last column of the row headings
  if (line < 1 || line > lines || column < 1 || column > kScreenColumns) return 0;
  if (line == 1) return 7;
  if (line == lines) return column >= 59 && column <= 78 ? 6 : 5;
  const bool left = column <= split;
  if (line <= 4) return left ? 1 : 2;
  return left ? 3 : 4;
}

std::uint8_t* TableColourField(TableColours& t, int region, bool rightButton) {
  switch (region) {
    case 1: return &t.headingColour;
    case 2: return rightButton ? &t.unmarkedAxisColour : &t.markedAxisColour;
    case 3: return rightButton ? &t.unmarkedVarColour : &t.markedVarColour;
    case 4: return rightButton ? &t.unmarkedCellColour : &t.markedCellColour;
    case 5: return &t.statusColour;
    case 6: return &t.statusMouseColour;
    default: return nullptr;
  }
}

void ChooseColours(int labelExtra, const std::function<void()>& redrawTable) {
  SaveLine(1);
  WriteKeyLine(1, cp("        Setze Farben; wähle Bildschirmelemente mit der Maus "));
  for (;;) {
    const MenuEvent e = WaitMenuEvent();
    HidePointer();
    if (!e.click) {
      if (e.key.ch == kEsc) break;
      continue;
    }
    Picker p;
    p.region = ColourRegionAt(e.row, e.col, labelExtra, screenLines());
    p.buttons = e.buttons;
    p.clickLine = e.row;
    p.clickColumn = e.col;
    p.boxColumn = e.col >= 40 ? 5 : 41;
    p.boxLine = e.row + kBoxLines >= screenLines() ? 2 : e.row;
    if (runPicker(p, redrawTable) == kEsc) break;
  }
  RestoreArea();
  if (redrawTable) redrawTable();
}

}  // namespace zk::tui
