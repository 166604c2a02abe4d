// The Protokoll menu of Umgebung: the journal in the help viewer or as NAME_protokoll.txt, the
// reproduction script NAME.R, and the accumulated rotation matrix T as a sub-analysis.
#include <string>
#include <vector>

#include "dataset/analysis_set.h"
#include "dataset/axis_frame.h"
#include "dataset/data_source.h"
#include "dataset/journal.h"
#include "export_screens/file_writes.h"
#include "input/source_cases.h"
#include "matrix/derived_matrices.h"
#include "matrix/matrix_memory.h"
#include "matrix/sub_analysis.h"
#include "output/export_text.h"
#include "output/r_script.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "shell/main_menus.h"
#include "shell/menu_texts.h"
#include "shell/menus_common.h"
#include "tui/help_viewer.h"
#include "tui/menu_text.h"
#include "tui/messages.h"

namespace zk {

namespace {

bool refuseWithoutData() {
  if (analysisSet().loaded && axisFrame().active) return false;
  tui::ShowText(cp(" Kein Datensatz geladen: es gibt kein Protokoll. "));
  return true;
}

// The journal as UTF-8 lines.
std::string journalUtf8() {
  const std::string text = JournalText();
  std::string out;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find("\r\n", from);
    if (end == std::string::npos) end = text.size();
    out += toUtf8(std::string_view(text).substr(from, end - from), true) + "\n";
    from = end + 2;
  }
  return out;
}

// The journal for the viewer, which holds at most kMaxHelpLines lines: a long one keeps its
// heading and its latest lines.
std::string journalForViewer() {
  const std::string text = JournalText();
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < text.size(); at = text.find("\r\n", at) + 2) {
    starts.push_back(at);
    if (text.find("\r\n", at) == std::string::npos) break;
  }
  constexpr std::size_t kHeading = 3, kRoom = tui::kMaxHelpLines - kHeading - 1;
  if (starts.size() <= tui::kMaxHelpLines) return text;
  const std::size_t dropped = starts.size() - kHeading - kRoom;
  return text.substr(0, starts[kHeading]) + "   ... " + std::to_string(dropped) +
         cp(" ältere Zeilen ausgelassen (\"Protokoll schreiben\" schreibt alle)") + "\r\n" +
         text.substr(starts[kHeading + dropped]);
}

void writeJournalFile() {
  std::string path = analysisSet().fileBase.str() + "_protokoll.txt";
  if (!exports::MayWrite(path)) return;
  std::string error;
  if (platform::writeFileAtomic(path, journalUtf8(), &error)) tui::ShowText(cp(" Protokoll geschrieben: ") + path + " ");
  else tui::ShowText(cp(" Protokoll nicht geschrieben: ") + path + cp("\\ ") + error);
}

void writeScript() {
  ScriptFiles files;
  std::string error;
  const SourceCaseReader readCases = [](const CaseSink& sink, std::string& problem) {
    return input::ReadSourceCases(dataSource(), analysisSet().caseCount, sink, problem);
  };
  std::string base = analysisSet().fileBase.str();
  if (!exports::MayWriteSet(base, ReproductionScriptSuffixes(base))) return;
  if (!WriteReproductionScript(base, readCases, files, error)) {
    std::string text = cp(" R-Skript nicht geschrieben:");
    if (!files.failed.empty()) text += cp(" Datei \"") + tui::Verbatim(files.failed) + "\"";
    tui::ShowText(text + cp("\\ ") + error);
    return;
  }
  // Where the cases could not be read again, the box first says why and what the script does.
  std::string text = " ";
  if (!files.note.empty())
    text += files.note + cp("\\ Das Skript beginnt deshalb mit der ") +
            (dataSource().covariance ? "Kovarianzmatrix" : "Korrelationsmatrix") + cp(" des Ladens. \\ ");
  text += cp("R-Skript geschrieben: ") + files.script + " ";
  for (const std::string& d : files.data) text += cp("\\ mit ") + d + " ";
  tui::ShowText(text);
}

// T (axes0 × axes0) as the live matrix of a sub-analysis, rows and columns "F1" ….
// In a sub-analysis the live matrix is another one than the data set's: T does not apply to it.
void rotationMatrixSubAnalysis() {
  const AxisFrame& f = axisFrame();
  if (f.suspended > 0) {
    tui::ShowText(cp(" Die Rotationsmatrix T gehört zu den Ladungen des Datensatzes, \\"
                     " nicht zur Matrix dieser Subanalyse: erst Quit Subanalyse. "));
    return;
  }
  if (!f.representable) {
    tui::ShowText(cp(" Die Matrix ist nicht mehr als Rotation darstellbar:\\ es gibt keine Rotationsmatrix. "));
    return;
  }
  Matrix t;
  if (!AllocMatrixOrSay(t, f.axes0, f.axes0)) return;
  for (int a = 1; a <= f.axes0; ++a)
    for (int j = 1; j <= f.axes0; ++j) t[a][j] = f.tColumn(a)[j - 1];
  BuildMarkedLists();
  AnalysisSet& s = analysisSet();
  const MatrixTitle savedTitle = s.title;
  TableNames names;
  for (int a = 1; a <= f.axes0; ++a) names.rows.push_back("F" + std::to_string(a));
  names.columns = names.rows;
  RunResultTable(t, f.axes0, f.axes0, "Rotationsmatrix", names);
  s.title = savedTitle;
}

}  // namespace

void ProtokollMenu(int row, int column, LoadingMatrix& /*loadings*/) {
  static menus::MenuSlot slot;
  menus::EnsureCompiled(slot, menus::ProtokollText());
  const char key = menus::RunOnce(slot, row, column);
  if (key != 'A' && key != 'S' && key != 'R' && key != 'M') return;
  if (refuseWithoutData()) return;
  switch (key) {
    case 'A': tui::ShowHelpText(journalForViewer()); break;
    case 'S': writeJournalFile(); break;
    case 'R': writeScript(); break;
    case 'M': rotationMatrixSubAnalysis(); break;
    default: break;
  }
}

}  // namespace zk
