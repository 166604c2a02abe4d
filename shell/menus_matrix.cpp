// The Achsen, Variablen and Markierung menus: they send command texts to the matrix view,
// which runs them as if typed. Also the bridge from the bar to the view.
#include <string>

#include "dataset/history.h"
#include "matrix/matrix_view.h"
#include "matrix/sort_items.h"
#include "matrix/step_words.h"
#include "platform/cp437.h"
#include "matrix/variable_ops.h"
#include "platform/keys.h"
#include "shell/main_menu_loop.h"
#include "shell/main_menus.h"
#include "shell/menu_texts.h"
#include "shell/menus_common.h"
#include "tui/key_input.h"
#include "tui/menu_keys.h"
#include "tui/menu_place.h"
#include "tui/menu_text.h"
#include "tui/mouse.h"
#include "tui/screen.h"

namespace zk {

namespace {

using key::kEsc;

// A command text for the view: the prefix, the command and ESC so that the view returns at once.
std::string viewCommand(char prefix, char command) { return std::string{prefix, command, kEsc}; }

}  // namespace

// Returns the char MatrixView hands back. The menu handlers below drop it, because they refresh
// the table whatever happened in the view.
char RunMatrixViewText(LoadingMatrix& loadings, std::string_view text) { return MatrixView(loadings, text); }

// The empty text queues no command, so the view starts without anything run in advance.
char RunMatrixViewFromBar(LoadingMatrix& loadings) { return RunMatrixViewText(loadings, ""); }

// The slot is static, so the menu record lives on between calls. The chosen letter is turned into
// a text with the prefix 'A'. A key without a case, ESC included, sends nothing but still reaches
// the refresh at the end.
void AchsenMenu(int row, int column, LoadingMatrix& loadings) {
  static menus::MenuSlot slot;
  const std::string t = menus::AchsenText();
  menus::EnsureCompiled(slot, t);
  const char key = menus::RunOnce(slot, row, column);
  switch (key) {
    case 'M': RunMatrixViewText(loadings, viewCommand('A', 'M')); break;
    // The menu letter and the view's letter differ here: 'A' goes out as "AI" plus ESC. The keys
    // in the next group are passed on unchanged, so '+' becomes "A+" plus ESC.
    case 'A': RunMatrixViewText(loadings, viewCommand('A', 'I')); break;
    case 'S': case 'E': case 'L': case '+': case '-': case '<': case '>': case 'U': case 'D': case 'V':
      RunMatrixViewText(loadings, viewCommand('A', key));
      break;
    case '?': menus::ShowHelpFile("F_Achsen.hlp"); break;
    default: break;
  }
  RefreshTable(loadings);
}

// Works like AchsenMenu with the prefix 'V', but its letters are not interchangeable with that
// menu's. 'V' is translated to '>' here, while AchsenMenu passes 'V' through as it is.
void VariablenMenu(int row, int column, LoadingMatrix& loadings) {
  static menus::MenuSlot slot;
  const std::string t = menus::VariablenText();
  menus::EnsureCompiled(slot, t);
  const char key = menus::RunOnce(slot, row, column);
  switch (key) {
    case 'M': RunMatrixViewText(loadings, viewCommand('V', 'M')); break;
    case 'A': RunMatrixViewText(loadings, viewCommand('V', 'I')); break;
    case '^': RunMatrixViewText(loadings, viewCommand('V', '<')); break;
    case 'V': RunMatrixViewText(loadings, viewCommand('V', '>')); break;
    case 'N': EditNameLabel(); break;
    // This command does not go through the view, so it opens its own history step. The scope
    // object must live until the sort is done, which the braces of the case ensure; they also keep
    // the later case labels from jumping over the initialised locals.
    case 'H': {
      const StepScope step(cp("Variablen nach Hauptfaktor sortiert"));
      StepInfo info;
      info.text = cp("Variablen nach Hauptfaktor sortiert (Achsen ") + MarkedAxesWord() + ")";
      info.label = cp("Sortieren nach Hauptfaktor");
      DescribeStep(std::move(info));
      SortVariablesByMainFactor();
      break;
    }
    case '+': case '-': case 'S': case 'U': case 'D': case 'E': case 'L':
      RunMatrixViewText(loadings, viewCommand('V', key));
      break;
    case '?': menus::ShowHelpFile("f_Vars.hlp"); break;
    default: break;
  }
  RefreshTable(loadings);
}

int DirectionPadCode(std::uint16_t key) {
  const unsigned char ch = static_cast<unsigned char>(key & 0xFF);
  const int scan = key >> 8;
  if (ch == kEsc) return kEsc;
  if (ch == '+') return 192;
  if (ch == '-') return 176;
  if (ch == 'I' || ch == 'i') return 160;
  // A key that carries a character is no direction, except the keypad centre. 0x4800 (scan 72, no
  // character) gives 80, 0x4838 (the same key typing '8') gives 0, and 0x4C35 (centre typing '5')
  // still gives 50.
  if (ch != 0 && scan != 76) return 0;
  switch (scan) {
    case 71: return 70;  // Home
    case 72: return 80;  // Up
    case 73: return 90;  // PgUp
    case 75: return 40;  // Left
    case 76: return 50;  // keypad centre
    case 77: return 60;  // Right
    case 79: return 10;  // End
    case 80: return 20;  // Down
    case 81: return 30;  // PgDn
    default: return 0;
  }
}

namespace {

// Runs the direction pad placed at slot's place; the command code or ESC.
int runDirectionPad(const menus::MenuSlot& pad) {
  const tui::MenuRecord& m = *pad.record;
  for (;;) {
    tui::MenuEvent e = tui::WaitMenuEvent();
    if (e.click) {
      const int line = e.row, col = e.col;
      const bool inside = line >= m.row && line < m.row + m.height && col >= m.column && col < m.column + m.width;
      // A click outside the box counts as ESC. The bounds are half open: a box at row 5 with
      // height 3 takes clicks on rows 5 to 7.
      if (!inside) return kEsc;
      // The choice is read from the character shown in the clicked cell, not from its position, so
      // the pad's text can be rearranged without touching this code. Clicks on other cells inside
      // the box are ignored and the loop waits on.
      const char under = static_cast<char>(tui::GetCell(line, col) & 0xFF);
      if (under == '+') return 192;
      if (under == '-') return 176;
      if (under == 'I') return 160;
      if (under == '\x1B') return kEsc;
      continue;
    }
    // The cast to unsigned char matters where char is signed: a character from 0x80 up would
    // otherwise be sign-extended and overwrite the scan code in the high byte.
    const int code = DirectionPadCode(static_cast<std::uint16_t>((e.key.scan << 8) | static_cast<unsigned char>(e.key.ch)));
    if (code != 0) return code;
  }
}

}  // namespace

// Builds a three-character command from two choices: the menu gives an offset of 1 to 3, the
// direction pad a base code, and their sum is the middle character. G with the Up key gives 80 + 2
// = 82. The base codes are at least 10 apart, so two different pairs can't give the same sum, and
// none of the sums equals ESC (27).
void MarkierungMenu(int row, int column, LoadingMatrix& loadings) {
  static menus::MenuSlot slot, pad;
  menus::EnsureCompiled(slot, menus::MarkierungText());
  menus::EnsureCompiled(pad, menus::RichtungPadText());
  menus::Place(slot, row, column);
  const char key = menus::Run(slot);
  int offset = 0;
  if (key == 'I') offset = 3;
  if (key == 'G') offset = 2;
  if (key == 'U') offset = 1;
  if (offset != 0) {
    menus::Place(pad, slot.row + 1, slot.column + 1);
    const int code = runDirectionPad(pad);
    // Two boxes are open at this point, the menu and the pad on top of it, so two closes are
    // needed. Both come before the view runs, and they are also done when the pad was left with
    // ESC.
    tui::CloseMenu();
    tui::CloseMenu();
    if (code != kEsc) RunMatrixViewText(loadings, std::string{'M', static_cast<char>(code + offset), kEsc});
  } else {
    tui::CloseMenu();
    if (key == '?') menus::ShowHelpFile("f_Mark.hlp");
  }
  RefreshTable(loadings);
}

}  // namespace zk
