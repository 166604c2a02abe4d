// The matrix view's loop, key dispatch, clicks and command texts; see matrix_view.h.
#include "matrix/matrix_view.h"

#include <string>

#include "matrix/axis_ops.h"
#include "matrix/calculator.h"
#include "matrix/complex_test.h"
#include "matrix/factor_commands.h"
#include "matrix/mark_commands.h"
#include "matrix/number_text.h"
#include "matrix/rotation_keys.h"
#include "matrix/sort_items.h"
#include "matrix/step_words.h"
#include "matrix/undo_keys.h"
#include "matrix/value_edit.h"
#include "matrix/variable_ops.h"
#include "matrix/view_commands.h"
#include "matrix/view_cursor.h"
#include "matrix/view_input.h"
#include "matrix/view_keys.h"
#include "matrix/view_screen.h"
#include "platform/keys.h"
#include "table_view/matrix_table.h"
#include "table_view/table_mouse.h"
#include "dataset/analysis_set.h"
#include "dataset/history.h"
#include "platform/cp437.h"
#include "tui/menu_keys.h"
#include "tui/screen.h"
#include "tui/stacks.h"
#include "tui/status_line.h"

namespace zk {

namespace {

using namespace viewkey;

// A static inside the function comes into being at the first call, so the shell can register its
// menus at any point of start-up. Until then each entry is null and its key does nothing.
MatrixViewMenus& menus() {
  static MatrixViewMenus m;
  return m;
}
MatrixViewServices& services() {
  // Kept like the menu table: null entries until registered, so callers test an entry before
  // calling it.
  static MatrixViewServices s;
  return s;
}

// Keys with NumLock on the numeric keypad: character and scan code together.
constexpr KeyCode kPad7 = make(key::scan::kHome, '7'), kPad8 = make(key::scan::kUp, '8'), kPad2 = make(key::scan::kDown, '2');
constexpr KeyCode kPad4 = make(key::scan::kLeft, '4'), kPad6 = make(key::scan::kRight, '6'), kPad0 = make(key::scan::kIns, '0');
// The keypad's Del key gives a point or a comma depending on the keyboard layout; both codes lead
// to the same command.
constexpr KeyCode kPadPoint = make(key::scan::kDel, '.'), kPadComma = make(key::scan::kDel, ',');
// The keys a click on a heading stands for (table_view/table_mouse.h).
constexpr KeyCode kAxisHeadingKey = 0x0001, kVariableHeadingKey = 0x0016;

// Runs the mark character on the one item under the cursor. AfterMarkChange must follow, because
// the marked lists and sums still describe the old marks.
void toggleCursorMark(bool axis) {
  AnalysisSet& s = analysisSet();
  if (axis) ApplyMarkCharacter(s.axisMarks, s.axisCount, s.display.curAxis, 'M');
  else ApplyMarkCharacter(s.varMarks, s.varCount, s.display.curVar, 'M');
  AfterMarkChange();
}

// Keypad moves: the cursor variable or axis changes places with its neighbour, the cursor follows.
bool moveByKeypad(KeyCode key) {
  AnalysisSet& s = analysisSet();
  DisplayState& d = s.display;
  switch (key) {
    // Exchanges, not shifts: with the cursor on variable 5, variables 5 and 1 trade places and 2
    // to 4 stay. The cursor then goes to the top-left cell, where the moved items now are.
    case kPad7:
      SwapVariables(d.curVar, 1);
      SwapAxes(d.curAxis, 1);
      d.curVar = d.curAxis = 1;
      break;
    case kPad8:
      // The comma keeps swap and cursor step under the one condition, and the swap reads curVar
      // before it changes: from 4, variables 4 and 3 are exchanged and the cursor becomes 3. At
      // variable 1 nothing moves.
      if (d.curVar > 1) SwapVariables(d.curVar, d.curVar - 1), --d.curVar;
      break;
    case kPad2:
      if (d.curVar < s.varCount) SwapVariables(d.curVar, d.curVar + 1), ++d.curVar;
      break;
    case kPad4:
      if (d.curAxis > 1) SwapAxes(d.curAxis, d.curAxis - 1), --d.curAxis;
      break;
    case kPad6:
      if (d.curAxis < s.axisCount) SwapAxes(d.curAxis, d.curAxis + 1), ++d.curAxis;
      break;
    default: return false;
  }
  // Also reached when the cursor stood at the edge and nothing moved; the key still counts as
  // handled, so no later command sees it.
  AfterMarkChange();
  KeepCursorVisible();
  return true;
}

// A menu may change the counts, the cursor or the display, so the columns are fitted again first
// and the cursor is brought into view on that new layout.
void openMenu(MatrixMenu menu, int row, int column, LoadingMatrix& loadings) {
  if (!menu) return;
  menu(row, column, loadings);
  FitColumns();
  KeepCursorVisible();
  analysisSet().display.redraw = true;
}

// Ctrl+letter keys: character and, for the menu keys, the letter key's scan code.
// Returns true when the key was one of them; `end` receives a key that ends the view.
bool controlKey(LoadingMatrix& loadings, KeyCode key, bool fromMenu, char& end) {
  AnalysisSet& s = analysisSet();
  const int ch = charOf(key), scan = scanOf(key);
  auto menuKey = [&](int c, int sc) { return !fromMenu && ch == c && scan == sc; };
  const MatrixViewMenus& m = menus();
  if (menuKey(21, 22)) {
    const bool wasLoaded = s.loaded;
    // The loaded flag alone misses one set being replaced by another, as it is true before and
    // after; the changed load count shows it.
    const unsigned loadsBefore = s.loadCount;
    const char last = m.umgebung ? m.umgebung(6, 20, loadings) : 0;
    FitColumns();
    s.display.redraw = true;
    // After a load or a close the main loop resets the display and shows the other bar.
    if (last == 'Q') end = 'Q';
    else if (s.loaded != wasLoaded || !s.loaded || s.resetPending || s.loadCount != loadsBefore) end = key::kEsc;
  } else if (menuKey(2, 48)) {
    openMenu(m.subprozess, 6, 20, loadings);
  } else if (menuKey(13, 50)) {
    openMenu(m.markierung, 6, 20, loadings);
  } else if (menuKey(1, 30)) {
    openMenu(m.achsen, 6, 20, loadings);
  } else if (menuKey(22, 47)) {
    openMenu(m.variablen, 6, 20, loadings);
  } else if (menuKey(20, 20)) {
    openMenu(m.tabellen, 6, 10, loadings);
  } else if (!fromMenu && ch == 18) {
    // Matched by character alone, without a scan code. The menu may have turned axes, so the sums
    // are marked stale whatever was chosen in it, and the norm factors too when the Kaiser option
    // shows them.
    openMenu(m.rotationen, 10, 10, loadings);
    s.sumsDirty = true;
    if (s.options.showKaiser) s.normDirty = true;
  } else if (menuKey(4, 32)) {
    openMenu(m.darstellung, 10, 30, loadings);
  } else if (menuKey(9, 23)) {
    const unsigned loadsBefore = s.loadCount;
    openMenu(m.io, 10, 30, loadings);
    // This menu returns no key, so only the state of the set tells whether the view must end; a
    // load in it leaves through ESC, as with the Umgebung menu.
    if (!s.loaded || s.resetPending || s.loadCount != loadsBefore) end = key::kEsc;
  } else if (ch == 9 && scan == key::scan::kTab) {
    ReverseAxis();
  } else if (ch == 19) {
    SortDialog(SortPreset::None);
  } else if (ch == 12) {
    // Switches between 0 and 16; a value other than 0 goes back to 0. The columns are then fitted
    // to the new setting.
    s.display.labelExtra = s.display.labelExtra == 0 ? 16 : 0;
    FitColumns();
  } else if (ch == 14) {
    EditNameLabel();
  } else if (ch == 7) {
    // The count below comes from the marked lists, so they are rebuilt from the current marks
    // before it is tested.
    BuildMarkedLists();
    if (s.markedAxisCount >= 2 && services().graphicsMode) {
      tui::PushScreen();
      services().graphicsMode(loadings);
      tui::PopScreen();
      s.display.redraw = true;
    }
  } else if (ch == 16) {
    if (services().quickAppend) services().quickAppend(loadings);
  } else if (ch == 17 && scan == 16) {
    end = 'Q';
  } else {
    // Not a control command: the caller goes on to commandKey with the same key.
    return false;
  }
  return true;
}

// Function keys and the keys of direct commands.
bool commandKey(KeyCode key) {
  // Tries the key from the most specific match to the least: full key codes first, then keypad and
  // cursor moves, then plain characters, and last the rotation keys.
  AnalysisSet& s = analysisSet();
  switch (key) {
    case kF1:
      if (services().showHelpFile) services().showHelpFile("f_edit.hlp");
      return true;
    case kF2:
      // Without a service of its own the view opens what the menus open on F2.
      if (services().chooseColours) services().chooseColours();
      else tui::RunHelpOrColourKey(tui::MenuKey{0, tui::scan::kF2}, tui::HelpTopic::Menus);
      s.display.redraw = true;
      return true;
    case kF3: ComplexTest(); s.display.redraw = true; return true;
    case kF7: MatrixInputMode(); return true;
    case kF8: EditValue(); return true;
    case kF9: Calculator(); return true;
    case kF10: MakeMarkingVariable(true); AfterMarkChange(); return true;
    case kPad0: MakeMarkingVariable(false); AfterMarkChange(); return true;
    case kPadPoint:
    case kPadComma: DeleteVariable(); AfterMarkChange(); return true;
    default: break;
  }
  // Must come before the character tests, since a keypad digit carries a character as well and is
  // told apart by its scan code.
  if (moveByKeypad(key) || MoveCursorByKey(key)) return true;
  if (charOf(key) == 0) return false;
  const char ch = static_cast<char>(charOf(key));
  switch (ch) {
    case 'a': case 'A': case 'f': case 'F': toggleCursorMark(true); return true;
    case 'v': case 'V': toggleCursorMark(false); return true;
    case 'm': case 'M': InvertAllMarks(); return true;
    case '?': ShowFreeMemory(); return true;
    default: break;
  }
  return RotationKey(ch);
}

// A click on the status line: the mouse symbols, "F1-Hilfe" and "ESC-MENU".
KeyCode statusClick(int column) {
  // The ranges are the eight characters of each text, "F1-Hilfe" from column 1 and "ESC-MENU" from
  // column 11; they must move with the texts.
  if (column >= 1 && column <= 8) return kF1;
  if (column >= 11 && column <= 18) return kEsc;
  const int at = column - kStatusSymbolColumn;
  const std::string_view symbols = StatusMouseSymbols();
  if (at < 0 || at >= static_cast<int>(symbols.size())) return 0;
  AnalysisSet& s = analysisSet();
  // The cast matters where char is signed: 0xAE would otherwise be negative and match no case.
  // Arrow symbols return a key for the normal dispatch; the others act here and end in 0.
  switch (static_cast<unsigned char>(symbols[static_cast<std::size_t>(at)])) {
    case 0xAE: return kCtrlLeft;
    case 0x1B: return kLeft;
    case 0x18: return kUp;
    case 0x1E: return kPgUp;
    case 0x1F: return kPgDn;
    case 0x19: return kDown;
    case 0x1A: return kRight;
    case 0xAF: return kCtrlRight;
    case 0x1D: DisplayWider(); break;
    case '|': DisplayNarrower(); break;
    case 0xF1: ReverseAxis(); break;
    case 0xFD: s.display.valueMode = 3; s.display.redraw = true; break;
    case 0xF0: s.display.valueMode = 1; s.display.redraw = true; break;
    case '%': s.options.showPercent = !s.options.showPercent; s.display.redraw = true; break;
    default: break;
  }
  return 0;
}

// A click: the key it stands for (0 when it did its work already).
KeyCode clickKey(const ViewEvent& e) {
  if (e.row == tui::WindowLines()) return statusClick(e.column);
  const TableClick click = MapTableClick(e.column, e.row, e.buttons);
  if (click.moved) KeepCursorVisible();
  // The pop-up's character becomes a key code without a scan code; the unsigned cast keeps a high
  // character from being sign-extended into the scan half.
  if (click.popupMenu && services().cellPopup) return static_cast<unsigned char>(services().cellPopup(e.row, e.column));
  return click.key;
}

// The value under the cursor in 12 characters, 1 giving " 1.00000E+00"; zero stands in when the
// axis has no vector or the cursor lies beyond the last variable.
std::string statusText() {
  const AnalysisSet& s = analysisSet();
  const double* col = s.loadings[s.display.curAxis];
  return FormatExp(col && s.display.curVar <= s.varCount ? col[s.display.curVar] : 0.0, 12);
}

}  // namespace

// Copies the whole table, so the caller's struct may be temporary, and an entry left empty in a
// second registration clears the earlier one.
void RegisterMatrixViewMenus(const MatrixViewMenus& m) { menus() = m; }
const MatrixViewMenus& matrixViewMenus() { return menus(); }
void RegisterMatrixViewServices(const MatrixViewServices& s) { services() = s; }

char MatrixViewKey(LoadingMatrix& loadings, std::uint16_t rawKey, bool fromMenu) {
  AnalysisSet& s = analysisSet();
  const KeyCode key = NormaliseControlKey(rawKey);
  // Heading clicks arrive as bare characters 1 and 22 without the scan codes that controlKey asks
  // for, so they are caught here.
  if (key == kAxisHeadingKey || key == kVariableHeadingKey) {
    if (!fromMenu) openMenu(key == kAxisHeadingKey ? menus().achsen : menus().variablen, 6, 20, loadings);
    return 0;
  }
  if (charOf(key) == key::kEsc) return key::kEsc;
  if (charOf(key) == kUndoChar || charOf(key) == kRedoChar) {
    // Undo and redo stay outside the StepScope below, as they move through the history and are not
    // steps of their own.
    UndoRedoCommand(charOf(key) == kUndoChar);
    return 0;
  }
  char end = 0;
  {
    // Each key is one step of the history; what it changes is kept for undo.
    const StepScope step(cp("Taste"));
    DescribeViewKey(key);
    // A control command returns here with its end key, or 0 to go on, and skips the notes and the
    // cursor check below.
    if (charOf(key) >= 1 && charOf(key) <= 26 && controlKey(loadings, key, fromMenu, end)) return end;
    commandKey(key);
  }
  PostHandTurnNote();
  PostHistoryCapNote();
  NoteDroppedPhi();
  // A command may have removed the last variable or axis, and then there is no cell to bring into
  // view.
  if (s.varCount > 0 && s.axisCount > 0) KeepCursorVisible();
  return 0;
}

char MatrixView(LoadingMatrix& loadings, std::string_view commandText) {
  AnalysisSet& s = analysisSet();
  if (!s.loaded) return key::kEsc;
  const bool fromMenu = !commandText.empty();
  KeepCursorVisible();
  // The command text first, command by command.
  for (std::size_t i = 0; i < commandText.size(); ++i) {
    const char c = commandText[i];
    // A letter at the very end of the text has no operand and is run as an ordinary key: a final
    // "A" inverts the cursor axis mark.
    const bool operand = i + 1 < commandText.size();
    if (c == 'A' && operand) {
      const StepScope step(cp("Achsen-Befehl"));
      DescribeAxisCommand(commandText[i + 1]);
      AxisCommand(commandText[++i]);
    } else if (c == 'V' && operand) {
      const StepScope step(cp("Variablen-Befehl"));
      DescribeVariableCommand(commandText[i + 1]);
      VariableCommand(commandText[++i]);
    } else if (c == 'M' && operand) {
      const StepScope step(cp("Markierung geändert"));
      MarkRegion region;
      MarkAction action;
      // Codes reach 195, beyond a signed char, hence the cast. 52 is keypad position 5 with action
      // 2 and marks the cursor's variable and axis; an undecodable code changes nothing, yet its
      // character is consumed.
      if (DecodeMarkCode(static_cast<unsigned char>(commandText[++i]), region, action)) SetMarks(region, action);
    } else if (const char end = MatrixViewKey(loadings, static_cast<unsigned char>(c), fromMenu)) {
      // This return bypasses the loop that draws the table, so the result of the commands is drawn
      // here.
      RedrawViewTable();
      return end;
    }
    if (!s.loaded) return key::kEsc;
  }
  // The function captures nothing and reads the live set at each call, so the line follows the
  // cursor. A text without an end key also gets here, with the menu keys still off.
  const tui::StatusLineOwner status([] {
    DrawViewStatus(statusText());
    return tui::WindowLines();
  });
  for (;;) {
    if (!s.loaded) return key::kEsc;
    DrawTable(loadings);
    CellHighlight cursor = HighlightCursorCell();
    tui::RedrawStatusLine();
    const ViewEvent e = WaitViewEvent();
    // The highlight goes before the key is acted on, while the cell it was put on is still the one
    // on screen.
    Unhighlight(cursor);
    const KeyCode key = e.isKey ? e.key : clickKey(e);
    if (key == 0) continue;
    if (const char end = MatrixViewKey(loadings, key, fromMenu)) return end;
  }
}

}  // namespace zk
