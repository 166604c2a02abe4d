// The calculator window of the matrix view: the menu built from the registers, number entry,
// the cursor mode that follows the matrix cursor, and the exchange with the cursor cell. The
// registers and commands are calculator.cpp.
#include <string>

#include "matrix/calculator.h"
#include "matrix/number_text.h"
#include "matrix/view_cursor.h"
#include "matrix/view_input.h"
#include "matrix/view_keys.h"
#include "matrix/view_screen.h"
#include "platform/cp437.h"
#include "dataset/analysis_set.h"
#include "platform/keys.h"
#include "tui/line_editor.h"
#include "tui/menu_place.h"
#include "tui/menu_runners.h"
#include "tui/menu_text.h"
#include "tui/screen.h"

namespace zk {

namespace {

constexpr std::string_view kEntryKeys = "0123456789.";
constexpr unsigned kCellHighlight = 0x8000;

// The menu of the registers; the entry keys answer as hot keys of the "Eingeben" item.
void compileCalculatorMenu(tui::MenuRef& menu, const CalculatorState& c) {
  tui::CompileGrid(menu, CalculatorMenuText(c));
  tui::MenuRecord& m = *menu;
  const auto entry = m.hotKeys.find('E');
  for (char k : kEntryKeys) {
    m.hotKeys += k;
    m.hotLines.push_back(m.hotLines[entry]);
    m.hotColumns.push_back(m.hotColumns[entry]);
  }
}

// The scan code of an entry key on the main keyboard.
std::uint8_t scanOfEntryKey(char k) {
  if (k == '.') return 52;
  if (k == '0') return 11;
  return static_cast<std::uint8_t>(k - '1' + 2);
}

// The 15-character field at the window's column + 3, line + 11, starting with S[1]; a typed
// digit or point arrives as its first key and replaces the offered text.
void enterNumber(CalculatorState& c, int row, int column, char firstKey) {
  tui::EditSettings& settings = tui::editSettings();
  const int previousMaxLength = settings.maxLength;  // later file-name prompts keep their length
  settings.maxLength = 15;
  settings.offerText = true;
  settings.initialText = FormatExp(c.s[1], 15);
  if (firstKey) QueueViewKey(static_cast<std::uint16_t>((scanOfEntryKey(firstKey) << 8) | static_cast<unsigned char>(firstKey)));
  tui::GotoXY(column + 3, row + 11);
  const tui::EditResult result = tui::EditLine("");
  settings.offerText = false;
  settings.maxLength = previousMaxLength;
  double x = 0.0;
  if (result.endKey == 13 && ReadNumber(result.text, x)) c.s[1] = x;
}

bool isCursorMoveScan(int scan) {
  return scan >= key::scan::kHome && scan <= key::scan::kPgDn && scan != 74 && scan != 78;
}

enum class CursorMode { Command, Stay, Moved };

// Cursor mode: one key. A cursor key goes to the view (with F9 after it, so the calculator
// opens again at the new cell); "C" or ESC leave the mode; another character is a command.
CursorMode cursorModeKey(CalculatorState& c, char& command) {
  const std::uint16_t key = ReadViewKey();
  const int ch = viewkey::charOf(key);
  if (ch == 0) {
    if (!isCursorMoveScan(viewkey::scanOf(key))) return CursorMode::Stay;
    QueueViewKey(key);
    QueueViewKey(viewkey::kF9);
    return CursorMode::Moved;
  }
  c.cursorPending = false;
  if (ch == 'C' || ch == 'c' || ch == key::kEsc) return CursorMode::Stay;
  command = germanUpCase(static_cast<char>(ch));
  return CursorMode::Command;
}

}  // namespace

void Calculator() {
  AnalysisSet& s = analysisSet();
  if (!s.loaded || s.axisCount < 1 || s.varCount < 1) return;
  CalculatorState& c = calculatorState();
  KeepCursorVisible();
  RedrawViewTable();
  int cellRow = 0, cellColumn = 0;
  CursorCell(cellRow, cellColumn);
  const int row = 2, column = cellColumn < 51 ? 60 : 25;
  CellHighlight highlight = HighlightCursorCell(kCellHighlight);
  int current = 1;
  char command = 0;
  bool moved = false;
  while (command != key::kEsc && command != key::kBackspace && !moved) {
    tui::MenuRef menu;
    compileCalculatorMenu(menu, c);
    int r = row, col = column;
    tui::PlaceMenu(menu, r, col);
    command = 0;
    if (c.cursorPending) {
      while (command == 0 && c.cursorPending) {
        const CursorMode mode = cursorModeKey(c, command);
        if (mode == CursorMode::Moved) {
          moved = true;
          break;
        }
      }
    } else {
      command = tui::RunGrid(menu, r, col, current);
    }
    // The entry field lies inside the window, which stays open under it until the entry ends.
    const bool entry = !moved && command != 0 && (command == 'E' || kEntryKeys.find(command) != std::string_view::npos);
    if (entry) enterNumber(c, r, col, command == 'E' ? 0 : command);
    tui::CloseMenu();
    tui::FreeMenu(menu);
    if (moved || command == 0 || entry) continue;
    if (command == 'V') {
      c.s[1] = CursorCellForCalculator();
    } else if (command == 'Z') {
      StoreCalculatorValue(c.s[1]);
      Unhighlight(highlight);
      RedrawViewTable();
      highlight = HighlightCursorCell(kCellHighlight);
    } else if (command == 'C') {
      c.cursorPending = true;
    } else {
      CalculatorCommand(c, command);
    }
  }
  Unhighlight(highlight);
}

}  // namespace zk
