// The main menu loop with its bars, status line and info box; see main_menu_loop.h.
#include "shell/main_menu_loop.h"

#include <cstdio>
#include <string>

#include "dataset/history.h"
#include "matrix/factor_commands.h"
#include "matrix/undo_keys.h"
#include "platform/keys.h"
#include "table_view/matrix_table.h"
#include "platform/cp437.h"
#include "shell/main_menus.h"
#include "shell/menu_texts.h"
#include "shell/tests_menu.h"
#include "tui/menu_place.h"
#include "tui/menu_runners.h"
#include "tui/menu_text.h"
#include "tui/messages.h"
#include "tui/mouse.h"
#include "tui/screen.h"
#include "tui/stacks.h"
#include "tui/status_line.h"

namespace zk {

namespace {

using key::kBackspace;
using key::kEsc;

// One instance serves the nested menu loops, so the bars are compiled once and the info box
// appears once per program run.
struct Bars {
  tui::MenuRef unloaded, loaded;
  bool infoShown = false;
};

Bars& bars() {
  static Bars b;
  return b;
}

tui::MenuRef& barFor(bool loaded) { return loaded ? bars().loaded : bars().unloaded; }

// The unloaded bar doubles as the mark that the work is done; a nested loop finds it set and
// returns at once.
void compileBarsOnce() {
  Bars& b = bars();
  if (b.unloaded) return;
  tui::SetPosition(40, tui::screenLines() / 2);
  tui::CompileBar(b.unloaded, menus::BarText(false));
  tui::CompileBar(b.loaded, menus::BarText(true));
}

// Writes over the first columns of the top line, where the loaded bar has its "(1)". It therefore
// has to follow ShowBar, which would cover the level again.
void showLevel(int level) {
  tui::PushPos();
  tui::SetTextAttr(0x83);
  tui::GotoXY(1, 1);
  tui::WriteText("(" + std::to_string(level) + ")");
  tui::PopPos();
}

void drawScreen(LoadingMatrix& loadings) {
  AnalysisSet& s = analysisSet();
  tui::ShowBar(barFor(s.loaded), 1, 1);
  tui::RedrawStatusLine();
  if (s.loaded) DrawTable(loadings);
}

// The bar item a key chooses, for the name of its history step.
std::string menuWord(char key) {
  // M and Esc both open the matrix view and take their name from the default.
  switch (key) {
    case 'R': return "Rotationen";
    case 'D': return "Darstellung";
    case 'V': return "Variablen";
    case 'A': return "Achsen";
    case 'U': return "Umgebung";
    case 'T': return "Tests";
    default: return "Matrix";
  }
}

// Only 'J' confirms; any other answer keeps the program running.
bool confirmQuit() {
  return tui::Confirm(menus::QuitQuestionTitle(), menus::QuitQuestionText()) == 'J';
}

}  // namespace

void RefreshTable(LoadingMatrix& loadings) {
  AnalysisSet& s = analysisSet();
  FitColumns();
  if (s.loaded) DrawTable(loadings);
}

void DrawStatusLine() {
  AnalysisSet& s = analysisSet();
  const int line = tui::screenLines();
  tui::PushPos();
  tui::GotoXY(1, line);
  tui::SetTextAttr(0x87);
  tui::ClrEol();
  if (s.loaded) {
    char cases[24];
    std::snprintf(cases, sizeof cases, "%4lld", static_cast<long long>(s.caseCount));
    const std::string title = LevelTitle();
    // "Anzeige :" has 9 characters, so the title ends in column 79 whatever its length: 10
    // characters start the text at 61, and 61 + 19 - 1 = 79.
    const int col = 71 - static_cast<int>(title.size());
    // A path too long for the room before "Anzeige" loses its beginning, not the case count.
    std::string after = cp("   Fälle:") + cases;
    // A threshold of 0 means none is set and adds nothing; 0.3 adds "  |x|<0.30".
    if (s.options.smallValueThreshold > 0.0) {
      char threshold[32];
      std::snprintf(threshold, sizeof threshold, "  |x|<%.2f", s.options.smallValueThreshold);
      after += threshold;
    }
    const std::string before = cp("Datei:");
    std::string path = s.fileBase.str();
    // With col = 61, "Datei:" (6) and a case count of up to four digits (13 with its label), 61 -
    // 2 - 19 = 40 columns remain for the path, and one blank column stays free before "Anzeige".
    const int room = col - 2 - static_cast<int>(before.size() + after.size());
    // A path of 50 characters in a room of 40 becomes "..." and its last 37. With a room of 3 or
    // less the path stays whole, as room - 3 would leave nothing to show or turn into a huge
    // unsigned number.
    if (static_cast<int>(path.size()) > room && room > 3) path = "..." + path.substr(path.size() - static_cast<std::size_t>(room - 3));
    tui::WriteText(before + path + after);
    // A title longer than 70 characters would start left of the screen, so it starts in column 1.
    tui::GotoXY(col < 1 ? 1 : col, line);
    tui::WriteText(cp("Anzeige :") + title);
  } else {
    tui::WriteText(cp("Datei: ─── "));
    tui::WriteText(cp("   Fälle: ───"));
  }
  tui::PopPos();
  tui::DrawPostedStatusNote(line);
}

void DrawEmptyScreen() {
  AnalysisSet& s = analysisSet();
  tui::PushPos();
  tui::SetTextAttr(15);
  for (int line = 2; line <= tui::screenLines() - 1; ++line) {
    tui::GotoXY(1, line);
    tui::ClrEol();
  }
  tui::PopPos();
  // Before the first menu loop has compiled the bars there is none to show, and only the status
  // line is drawn.
  if (bars().unloaded) {
    tui::ShowBar(barFor(s.loaded), 1, 1);
    if (s.level > 0) showLevel(s.level);
  }
  DrawStatusLine();
}

void ShowInfoBox() { tui::ShowMessage(menus::InfoBoxText(), "", ""); }

void MainMenuLoop(int /*row*/, int /*column*/, LoadingMatrix& loadings) {
  AnalysisSet& s = analysisSet();
  compileBarsOnce();
  const tui::StatusLineOwner status([] {
    DrawStatusLine();
    return tui::screenLines();
  });
  // Paired with RestoreArea after the loop, so a nested loop gives the top line back to the loop
  // that called it.
  tui::SaveLine(1);
  int row = 1, column = 1, current = 1;
  char state = 'M';
  ++s.level;
  // Only the outermost loop draws the screen ahead of time, so that the info box has it as
  // background.
  if (s.level == 1) {
    if (s.resetPending) ResetDisplay();
    drawScreen(loadings);
    if (!bars().infoShown) {
      bars().infoShown = true;
      ShowInfoBox();
    }
  }
  do {
    // Commands that replace the data set only set resetPending; the reset has to come before the
    // drawing, or the table would use the old set's display.
    if (s.resetPending) ResetDisplay();
    PostHistoryCapNote();  // of the command just ended (its step closed with its scope)
    drawScreen(loadings);
    showLevel(s.level);
    column = 1;
    const char key = tui::RunBar(barFor(s.loaded), row, column, current);
    // Handled before the StepScope is created, so that undo and redo do not open a history step
    // themselves. The continue goes to the loop test, where state is not 'Q'.
    if (key == kUndoChar || key == kRedoChar) {
      if (s.loaded) UndoRedoCommand(key == kUndoChar);
      continue;
    }
    // A menu opened from the bar is one step of the history (a rotation inside is its own).
    const StepScope step(cp("Menü ") + menuWord(key));
    switch (key) {
      case kBackspace:
        state = 'Q';
        break;
      case kEsc:
      case 'M':
        if (s.loaded) {
          // The bar's keys are dimmed only while the view runs. The key that ended the view
          // becomes the state, so a 'Q' there also ends this loop.
          tui::DimBarKeys(barFor(true), true);
          state = RunMatrixViewFromBar(loadings);
          tui::DimBarKeys(barFor(true), false);
        }
        break;
      case 'R': RotationenMenu(row + 1, column, loadings); break;
      case 'D': DarstellungMenu(row + 1, column, loadings); break;
      case 'V': VariablenMenu(row + 1, column, loadings); break;
      case 'A': AchsenMenu(row + 1, column, loadings); break;
      case 'T': TestsMenu(row + 1, column, loadings); break;
      case 'U': state = UmgebungMenu(row + 1, column, loadings); break;
      case '?': InfoMenu(row + 1, column, loadings); break;
      default: break;
    }
    // Only leaving the outermost loop with a set loaded needs a confirmation; a sub-analysis or an
    // empty program ends without one. A refusal replaces the 'Q', otherwise the loop would end all
    // the same.
    if (state == 'Q' && s.level == 1 && s.loaded && !confirmQuit()) state = ' ';
  } while (state != 'Q');
  tui::RestoreArea();  // the top line saved on entry
  --s.level;
}

}  // namespace zk
