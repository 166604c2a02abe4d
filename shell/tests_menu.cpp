// The Tests pull-down and its table of lines; see tests_menu.h.
#include "shell/tests_menu.h"

#include <array>

#include "platform/cp437.h"
#include "matrix/factor_commands.h"
#include "shell/factor_panel_command.h"
#include "matrix/sub_analysis.h"
#include "platform/keys.h"
#include "shell/menus_common.h"
#include "shell/bootstrap_command.h"
#include "shell/score_commands.h"
#include "shell/tests_commands.h"
#include "tui/menu_place.h"

namespace zk {

namespace {

using key::kEsc;
using key::kBackspace;

// Each key must be the upper-case form of the character after "#", because the two are written
// separately in the row. Keys must also stay distinct: lineFor takes the first match, so a second
// row with the same key could not be reached. A null action with a key marks the help row, a null
// action with key 0 a rule.
constexpr std::array kLines = {
    TestsMenuLine{"#KMO und Bartlett", 'K', RunAdequacyTest},
    TestsMenuLine{"#Parallelanalyse ...", 'P', RunParallelAnalysis},
    TestsMenuLine{"#MAP-Test (Velicer)", 'M', RunMapTest},
    TestsMenuLine{"#Anzahl Faktoren (Übersicht) ...", 'A', RunFactorNumberPanel},
    TestsMenuLine{"#Screeplot", 'S', RunScreePlot},
    TestsMenuLine{"#Varianzaufklärung", 'V', RunExplainedVariance},
    TestsMenuLine{"Paar#zahlen", 'Z', RunPairCounts},
    TestsMenuLine{"─", 0, nullptr},
    TestsMenuLine{"Modell#güte", 'G', ShowModelFit},
    TestsMenuLine{"#Residuen", 'R', RunResiduals},
    TestsMenuLine{"#Faktorkorrelationen", 'F', RunFactorCorrelationsOrIntervals},
    TestsMenuLine{"S#trukturmatrix", 'T', RunStructureMatrix},
    TestsMenuLine{"Re#liabilität (Alpha, Omega)", 'L', RunReliability},
    TestsMenuLine{"#Bootstrap-Intervalle ...", 'B', RunBootstrapIntervals},
    TestsMenuLine{"─", 0, nullptr},
    TestsMenuLine{"#? - Info", '?', nullptr},
};

const TestsMenuLine* lineFor(char key) {
  for (const TestsMenuLine& line : kLines)
    if (line.key != 0 && line.key == key) return &line;
  return nullptr;
}

}  // namespace

std::span<const TestsMenuLine> TestsMenuLines() { return kLines; }

std::string TestsMenuText() {
  std::string text = cp(" Tests \\");
  for (const TestsMenuLine& line : kLines) {
    // A rule goes in without the blanks that pad the other rows; both kinds end in the backslash
    // that closes a menu entry.
    if (line.key == 0) {
      text += cp(line.text) + "\\";
    } else {
      text += " " + cp(line.text) + " \\";
    }
  }
  return text;
}

void TestsMenu(int row, int column, LoadingMatrix& loadings) {
  static menus::MenuSlot slot;
  menus::EnsureCompiled(slot, TestsMenuText());
  menus::Place(slot, row, column);
  for (;;) {
    const char key = menus::Run(slot);
    if (key == kEsc || key == kBackspace) break;
    const TestsMenuLine* line = lineFor(key);
    if (!line) continue;
    // Rules cannot get here, because lineFor skips key 0, so a null action means the help row.
    if (!line->action) {
      menus::ShowHelpFile(kTestsHelpFile);
      continue;
    }
    // The count tells a command that opened its result table from one that ended without it, for
    // example by ESC at a prompt; after the latter the pull-down stays open for the next key.
    const unsigned runsBefore = SubAnalysisRuns();
    line->action(loadings);
    if (SubAnalysisRuns() != runsBefore) break;  // back from its table: the bar, no pull-down
    menus::RefreshUnderMenu(slot, loadings, true);
  }
  tui::CloseMenu();
}

}  // namespace zk
