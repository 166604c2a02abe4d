// The sub-analysis frame and the derived-matrix command; see sub_analysis.h.
#include "matrix/sub_analysis.h"

#include <algorithm>
#include <memory>
#include <string>

#include "dataset/analysis_set.h"
#include "dataset/history.h"
#include "dataset/journal.h"
#include "dataset/run_state.h"
#include "input/coordinates.h"
#include "table_view/matrix_table.h"
#include "reader_screens/reader_loads.h"
#include "tui/messages.h"
#include "tui/stacks.h"

namespace zk {

namespace {

MainMenuLoopFunction& mainMenuLoop() {
  static MainMenuLoopFunction loop = nullptr;
  return loop;
}
unsigned& subAnalysisRuns() {
  static unsigned runs = 0;
  return runs;
}

// Names the sub-set's rows; EnterSubAnalysis has already given them the marked variables'.
void nameRows(AnalysisSet& s, const SubAnalysisSave& parent, RowNaming naming,
              const std::array<std::uint8_t, 201>& parentAxes) {
  switch (naming) {
    case RowNaming::MarkedVariables: break;
    case RowNaming::AllVariables:
      for (int v = 1; v <= s.varCount; ++v) {
        s.varNames[v] = parent.entries.varNames[v];
        s.varLabels[v] = parent.entries.varLabels[v];
        s.stdDevs[v] = parent.entries.stdDevs[v];
      }
      break;
    case RowNaming::MarkedAxes:
      for (int v = 1; v <= s.varCount; ++v) {
        const std::string number = std::to_string(parentAxes[v]);
        s.varNames[v] = "Fakt" + number;
        s.varLabels[v] = "Faktor " + number;
        s.stdDevs[v] = 1.0;
      }
      break;
  }
}

void nameRowsAs(AnalysisSet& s, const std::vector<std::string>& rowNames) {
  for (int v = 1; v <= s.varCount; ++v) {
    const std::size_t i = static_cast<std::size_t>(v - 1);
    s.varNames[v] = i < rowNames.size() ? std::string_view(rowNames[i]) : std::string_view();
    s.varLabels[v] = std::string_view();
    s.stdDevs[v] = 1.0;
  }
}

// Heads the sub-set's columns and widens them (up to the widest width) so the headings fit.
void headColumns(AnalysisSet& s, const std::vector<std::string>& columns) {
  constexpr int kWidestColumn = 16;
  for (int a = 1; a <= s.axisCount && a <= static_cast<int>(columns.size()); ++a) {
    const std::string& name = columns[static_cast<std::size_t>(a - 1)];
    s.axisNames.push_back({s.loadings[a], FixedString<16>(name)});
    s.display.colWidth = std::max(s.display.colWidth, std::min(static_cast<int>(name.size()) + 1, kWidestColumn));
  }
}

// "Subanalyse: PAF 3 Faktoren, 9 Variablen, 3 Achsen" (CP437).
std::string journalTitle(std::string_view title, int varCount, int axisCount) {
  while (!title.empty() && title.back() == ' ') title.remove_suffix(1);
  return "Subanalyse: " + std::string(title) + ", " + std::to_string(varCount) + (varCount == 1 ? " Variable, " : " Variablen, ") +
         std::to_string(axisCount) + (axisCount == 1 ? " Achse" : " Achsen");
}

}  // namespace

void RegisterMainMenuLoop(MainMenuLoopFunction loop) { mainMenuLoop() = loop; }
unsigned SubAnalysisRuns() { return subAnalysisRuns(); }

// The frame of both entries; names, when given, name the rows and head the columns.
static bool runSubAnalysis(Matrix& sub, int axisCount, int varCount, std::string_view title, RowNaming naming,
                           bool factor, const TableNames* names) {
  AnalysisSet& s = analysisSet();
  // The parent table's display state and title are kept here; of the options, the save record
  // holds the four weighting flags, and the run-wide rest keeps what was chosen inside.
  const DisplayState parentDisplay = s.display;
  const MatrixTitle parentTitle = s.title;
  const bool parentSumRows = s.sumRows;
  const auto parentAxes = s.markedAxes;
  std::vector<AxisName> parentAxisNames = std::move(s.axisNames);
  s.axisNames.clear();
  tui::PushScreen();

  std::unique_ptr<SubAnalysisSave> save;
  if (!EnterSubAnalysis(save, axisCount, varCount)) {
    tui::ShowText(OutOfMemoryText());
    FreeMatrix(sub, varCount);
    s.axisNames = std::move(parentAxisNames);
    tui::PopScreen();
    return false;
  }
  // The sub-analysis has a history of its own, dropped when it ends.
  PushHistoryLevel();
  nameRows(s, *save, naming, parentAxes);
  if (names && !names->rows.empty()) nameRowsAs(s, names->rows);
  s.title = title;
  Matrix parentLoadings = std::move(s.loadings);
  Matrix parentCorr = std::move(s.corrMatrix);
  bool ready = true;
  if (factor) {
    s.corrMatrix = std::move(sub);
    ready = ComputeCoordinates(s);
    FreeMatrix(s.corrMatrix, varCount);
  } else {
    s.loadings = std::move(sub);
  }
  if (names && names->decimals > 0) {
    s.display.decimals = names->decimals;
    s.display.colWidth = ColWidthFor(names->decimals);
  }
  if (names) headColumns(s, names->columns);
  s.sumRows = !names || names->loadings;
  BuildMarkedLists();
  // The journal says where the steps of the new level come from.
  if (ready) {
    JournalResult opened(journal_kind::kSubAnalysis, journalTitle(title, varCount, axisCount));
    opened.setting("Titel", std::string(title)).value("Variablen", varCount).value("Achsen", axisCount);
    RecordResultAt(std::move(opened), HistoryLevels());
  }

  if (ready) ++subAnalysisRuns();
  if (ready && mainMenuLoop()) mainMenuLoop()(1, 1, s.loadings);
  EndLevel(runState(), s.level + 1);

  FreeMatrix(s.loadings, s.varCount);
  s.loadings = std::move(parentLoadings);
  s.corrMatrix = std::move(parentCorr);
  LeaveSubAnalysis(save);
  FitColumns();
  s.display = parentDisplay;
  s.title = parentTitle;
  s.sumRows = parentSumRows;
  s.axisNames = std::move(parentAxisNames);
  s.display.redraw = true;
  s.sumsDirty = true;
  BuildMarkedLists();
  tui::PopScreen();
  return ready;
}

bool RunSubAnalysis(Matrix& sub, int axisCount, int varCount, std::string_view title, RowNaming naming,
                    bool factor) {
  return runSubAnalysis(sub, axisCount, varCount, title, naming, factor, nullptr);
}

bool RunResultTable(Matrix& sub, int axisCount, int varCount, std::string_view title, const TableNames& names) {
  return runSubAnalysis(sub, axisCount, varCount, title, names.naming, false, &names);
}

bool RunDerivedMatrix(DerivedKind kind) {
  if (!BuildMarkedLists()) return false;
  DerivedMatrix derived;
  const bool built = BuildDerivedMatrix(kind, derived);
  if (!derived.note.empty()) tui::ShowNote(derived.note);
  if (!built) return false;
  return RunSubAnalysis(derived.m, derived.axisCount, derived.varCount, DerivedTitle(kind),
                        DerivedRowNaming(kind), DerivedIsFactored(kind));
}

}  // namespace zk
