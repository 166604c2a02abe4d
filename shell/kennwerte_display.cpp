// The Kennwerte display; see kennwerte_display.h. While it runs the live set is a temporary
// set of the load's variables (saved and restored like a sub-analysis), so the matrix view and
// the Darstellung menu work on the shown matrix and the data set loaded before stays as it was.
#include "shell/kennwerte_display.h"

#include <memory>
#include <string>

#include "dataset/history.h"
#include "dataset/run_state.h"
#include "matrix/matrix_memory.h"
#include "matrix/matrix_view.h"
#include "table_view/matrix_table.h"
#include "platform/cp437.h"
#include "shell/main_menus.h"
#include "tui/menu_place.h"
#include "tui/messages.h"
#include "tui/menu_runners.h"
#include "tui/menu_text.h"
#include "tui/screen.h"
#include "tui/stacks.h"
#include "tui/status_line.h"
#include "platform/keys.h"

namespace zk {

namespace {

// The title stands on line 25; the table, the matrix view and its status line keep above it.
constexpr int kTitleLine = 25;
constexpr std::uint8_t kTitleColour = 143;

// The title of the shown matrix; it is the status line of this display.
std::string& shownTitle() {
  static std::string title;
  return title;
}

int drawTitle() {
  std::string line = shownTitle().substr(0, 79);
  line.resize(79, ' ');
  tui::WriteAt(1, kTitleLine, line, kTitleColour);
  return kTitleLine;
}

void writeTitle(const std::string& title) {
  shownTitle() = title;
  tui::RedrawStatusLine();
}

// matrix[j][i] := the value of row i, column j (a column per axis, as the table shows it).
bool fillMatrix(const input::KennwerteData& data, input::KennwerteMatrix which, Matrix& m) {
  const int n = data.varCount;
  if (!AllocMatrixOrSay(m, n, n)) return false;
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) m[j][i] = input::KennwerteValue(data, which, i, j);
  return true;
}

bool kindForKey(char key, input::KennwerteMatrix& which) {
  switch (key) {
    case 'R': which = input::KennwerteMatrix::Correlation; return true;
    case 'S': which = input::KennwerteMatrix::ProductOfSums; return true;
    case 'X': which = input::KennwerteMatrix::SumOfProducts; return true;
    case 'Z': which = input::KennwerteMatrix::CoDeviation; return true;
    default: return false;
  }
}

void resetTableDisplay() {
  AnalysisSet& s = analysisSet();
  s.display = DisplayState{};
  s.display.colWidth = 14;
  s.display.decimals = 2;
  FitColumns();
  s.sumsDirty = true;
}

}  // namespace

void KennwerteDisplay(const input::KennwerteData& data) {
  AnalysisSet& s = analysisSet();
  const int n = data.varCount;
  if (n < 1) return;
  tui::PushScreen();
  tui::ClrScr();
  tui::LimitWindowLines(kTitleLine - 1);

  // The live set becomes the load's variables for the time of the display.
  const DisplayState savedDisplay = s.display;
  const AnalysisOptions savedOptions = s.options;
  const MatrixTitle savedTitle = s.title;
  const bool savedLoaded = s.loaded;
  std::unique_ptr<SubAnalysisSave> save;
  if (!EnterSubAnalysis(save, n, n)) {
    tui::ShowText(OutOfMemoryText());
    tui::LimitWindowLines(0);
    tui::PopScreen();
    return;
  }
  // The shown matrix is the live set's matrix while the display runs, as in a sub-analysis.
  Matrix parentLoadings = std::move(s.loadings);
  Matrix& shown = s.loadings;
  for (int v = 1; v <= n; ++v) {
    s.varNames[v] = (*data.names)[v];
    s.varLabels[v] = (*data.names)[v];
    s.stdDevs[v] = 1.0;
  }
  s.loaded = true;
  resetTableDisplay();
  const tui::StatusLineOwner status(drawTitle);
  // What is done in the view here is a history of its own, not the loaded set's.
  PushHistoryLevel();

  fillMatrix(data, input::KennwerteMatrix::Correlation, shown);
  writeTitle(cp("Anzeige:Korrelationsmatrix"));
  DrawTable(shown);

  tui::MenuRef bar;
  tui::CompileBar(bar, cp("Kennwerte | \\ #Darstellung \\ #xy \\ #SxSy \\ #Zaehler \\ #R-Mat \\"));
  int current = 1;
  for (;;) {
    tui::ShowBar(bar, 1, 1);
    int column = 1;
    const char key = tui::RunBar(bar, 1, column, current);
    if (key == key::kEsc || key == key::kBackspace) break;
    input::KennwerteMatrix which = input::KennwerteMatrix::None;
    if (kindForKey(key, which)) {
      FreeMatrix(shown, n);
      if (!fillMatrix(data, which, shown)) break;
      writeTitle(input::KennwerteTitle(which));
      s.sumsDirty = true;
      s.display.redraw = true;
      DrawTable(shown);
      MatrixView(shown, "");
    } else if (key == 'D') {
      DarstellungMenu(2, column, shown);
    }
    s.display.redraw = true;
    DrawTable(shown);
  }
  EndLevel(runState(), s.level + 1);  // the Kennwerte level's history
  FreeMatrix(shown, n);
  s.loadings = std::move(parentLoadings);

  LeaveSubAnalysis(save);
  FitColumns();
  s.display = savedDisplay;
  s.options = savedOptions;
  s.title = savedTitle;
  s.loaded = savedLoaded;
  s.sumsDirty = true;
  tui::LimitWindowLines(0);
  tui::PopScreen();
}

}  // namespace zk
