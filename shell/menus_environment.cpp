// The Umgebung menu and what hangs from it: Subprozeß (derived matrices), Tabellen (output
// format) and Datensatz I/O (reading, writing, closing data sets).
#include <string>

#include "dataset/data_source.h"
#include "export_screens/export_files.h"
#include "input/system_file.h"
#include "keysim/key_player.h"
#include "matrix/derived_matrices.h"
#include "matrix/score_stages_view.h"
#include "matrix/sub_analysis.h"
#include "output/factor_scores.h"
#include "export_screens/table_export.h"
#include "output/viewer_file.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "reader_screens/system_file_io.h"
#include "shell/data_loading.h"
#include "shell/main_menu_loop.h"
#include "shell/main_menus.h"
#include "shell/menu_texts.h"
#include "shell/menus_common.h"
#include "shell/option_dialogs.h"
#include "shell/os_commands.h"
#include "shell/report_menu.h"
#include "shell/score_commands.h"
#include "tui/file_questions.h"
#include "tui/menu_place.h"
#include "tui/messages.h"
#include "tui/screen.h"
#include "tui/stacks.h"

namespace zk {

namespace {

using key::kEsc;
using key::kBackspace;

// The name the user chose, as the set keeps it: directory and name, no extension.
std::string chosenBase(const std::string& name) { return platform::stripExtension(name); }

// The I/O commands; true when the command ends the menu.
bool ioCommand(char key, menus::MenuSlot& slot, LoadingMatrix& loadings) {
  AnalysisSet& s = analysisSet();
  // The questions edit this copy of the base name. A cancelled question therefore leaves the set's
  // own name as it was.
  std::string name = s.fileBase.str();
  switch (key) {
    case 'R':
      if (!tui::AskRawPair(name, "*.def")) return false;
      // The dialog opens below the current item: with the menu at row 3, column 10 and item 4
      // current it is asked for at row 9, column 15. Cancelling it returns false, which keeps the
      // I/O menu open.
      if (!RawDataOptions(slot.row + slot.current + 2, slot.column + 5)) return false;
      // Set only once both questions are answered, so a cancelled one leaves the display alone.
      // UmgebungMenu looks at the flag after its loop and then calls ResetDisplay.
      s.resetPending = true;
      return LoadRawPairSet(chosenBase(name));
    case 'D':
      if (!tui::AskDbase(name, "*.DBF")) return false;
      s.resetPending = true;
      return LoadDbaseSet(chosenBase(name));
    case 'T': {
      // The file question takes the name with its extension, which says the format.
      std::string path = dataSource().kind == SourceKind::Table ? dataSource().path : s.fileBase.str();
      if (!tui::AskExisting(path, "")) return false;
      if (!RawDataOptions(slot.row + slot.current + 2, slot.column + 5)) return false;
      s.resetPending = true;
      return LoadTableSet(path);
    }
    case 'O':
      TableOptions(slot.row + slot.current + 2, slot.column + 5);
      return false;
    case 'K':
      AskMissingCodes(slot.row + slot.current + 2);
      return false;
    case 'L':
      if (!tui::AskExisting(name, "*.ZKS")) return false;
      return LoadSystemFileSet(chosenBase(name));
    case 'S':  // ends the menu whether or not a name was chosen
      if (!tui::AskForWrite(name, ".ZKS", SourceFiles())) return true;
      s.fileBase = chosenBase(name);
      // The base was stripped of its extension just before, so a chosen "X.ZKS" becomes "X" and is
      // written as "X.ZKS", not with the extension twice.
      WriteSystemFile(s.fileBase.str() + ".ZKS", loadings);
      return true;
    case 'I': {
      tui::PushPos();
      tui::SetTextAttr(15);
      std::string text = s.description.str();
      // The description is edited in a copy and stored only when the input is confirmed. PopPos
      // follows on both outcomes, so the PushPos above is always matched.
      if (tui::InputValue(text, cp("Datenbasis der Datei:"), 74, 2, 10)) s.description = text;
      tui::PopPos();
      return false;
    }
    case 'C':
      // The menu closes first, so that the cleared work area, the bar and the status line drawn
      // after the close stay; IoMenu then places its no-data variant.
      if (!s.loaded) return false;
      tui::CloseMenu();
      CloseDataSet();
      DrawEmptyScreen();
      // False keeps IoMenu in its loop, where it sees that s.loaded has changed and places the
      // other variant. With true it would leave and close a menu that is already closed here.
      return false;
    case 'F':
      // The callback opens the matrix it is handed as a square sub-analysis, using the one size
      // for rows and columns.
      FactorScores(loadings, [](Matrix& m, int size, std::string_view title) {
        return RunSubAnalysis(m, size, size, title, RowNaming::MarkedAxes);
      });
      return true;
    case 'W':
      RunCaseScores(loadings);
      return true;
    case 'G':
      StartAnimation(loadings);
      return true;
    case '?':
      menus::ShowHelpFile("F_IO.HLP");
      return false;
    default:
      return false;
  }
}

}  // namespace

// One choice for the whole run, created at the first call. The reference lets TabellenMenu change
// it in place, so format and append mode are still set when the menu is opened again.
TableOutputChoice& tableOutputChoice() {
  static TableOutputChoice choice;
  return choice;
}

// The I/O menu variant for the set as it is now, compiled once.
menus::MenuSlot& ioSlot() {
  // Three slots, because EnsureCompiled fills each only once. Each variant so keeps its own text
  // and its own current item; level 1 or below takes top, level 2 and deeper takes sub.
  static menus::MenuSlot unloaded, top, sub;
  const AnalysisSet& s = analysisSet();
  menus::MenuSlot& slot = !s.loaded ? unloaded : (s.level <= 1 ? top : sub);
  menus::EnsureCompiled(slot, menus::IoText(s.loaded, s.level));
  return slot;
}

void IoMenu(int row, int column, LoadingMatrix& loadings) {
  const AnalysisSet& s = analysisSet();
  menus::MenuSlot* slot = &ioSlot();
  menus::Place(*slot, row, column);
  for (;;) {
    // Taken before the command runs, because ioCommand can close the set. As s refers to the live
    // set, the comparison afterwards sees the change.
    const bool loadedBefore = s.loaded;
    const char key = menus::Run(*slot);
    if (key == kEsc || key == kBackspace) break;
    if (ioCommand(key, *slot, loadings)) break;
    if (s.loaded != loadedBefore) {
      // Closed: from here on only what the no-data variant offers, at the same corner.
      const int placedRow = slot->row, placedColumn = slot->column;
      slot = &ioSlot();
      menus::Place(*slot, placedRow, placedColumn);
    }
  }
  // Closes exactly one menu on every way out: after a set was closed, the variant placed in the
  // loop has taken the place of the one ioCommand took down.
  tui::CloseMenu();
}

void TabellenMenu(int row, int column, LoadingMatrix& loadings) {
  static int current = 1;
  TableOutputChoice& choice = tableOutputChoice();
  for (;;) {
    menus::MenuSlot slot;
    slot.current = current;
    // The marks for format and append mode are part of the text, so each pass compiles a new
    // record and frees it after the run. Only the current item outlives the pass, in the static,
    // and the cursor stays on the line just chosen.
    tui::CompileMenu(slot.record, menus::TabellenText(choice.tableFormat, choice.tableAppend));
    const char key = menus::RunOnce(slot, row, column);
    current = slot.current;
    tui::FreeMenu(slot.record);
    switch (key) {
      // Here continue goes on with the for loop, so the menu reopens with its mark moved. Choosing
      // 'H' after 'P', for example, replaces kPlainText by kHtml and the next pass shows it.
      case 'P': choice.tableFormat = kPlainText; continue;
      case 'R': choice.tableFormat = kRtf; continue;
      case 'H': choice.tableFormat = kHtml; continue;
      case 'S': choice.tableFormat = kCsvMatrix; continue;
      case 'A': choice.tableFormat = kAnimationMatrix; continue;
      case 'C': choice.tableFormat = kComputeStatements; continue;
      case 'B': choice.tableFormat = kSpssBinary; continue;
      case 'L': choice.tableFormat = kWordLineBreaks; continue;
      case 'W': choice.tableAppend = true; continue;
      case 'N': choice.tableAppend = false; continue;
      case '?': menus::ShowHelpFile("F_TABEL.HLP"); return;
      // RunOnce has already closed the menu, so the writing and its questions start without it on
      // the screen.
      case 'D': WriteTable(loadings, choice.tableFormat, choice.tableAppend); return;
      default: return;  // ESC and Backspace close
    }
  }
}

void SubprozessMenu(int row, int column, LoadingMatrix& /*loadings*/) {
  static menus::MenuSlot slot;
  const std::string t = menus::SubprozessText();
  menus::EnsureCompiled(slot, t);
  slot.current = 1;  // this menu always starts at its first item
  const char key = menus::RunOnce(slot, row, column);
  if (key == '?') {
    menus::ShowHelpFile("F_SUBPRZ.HLP");
    return;
  }
  DerivedKind kind;
  // ESC and other keys without a derived matrix end here. The variable kind has no value until
  // this call returns true, so it must not be read earlier.
  if (!DerivedKindForKey(key, kind)) return;
  AnalysisSet& s = analysisSet();
  // A copy, not a reference: the set is shared, and the title it had before the derived matrix ran
  // is put back afterwards.
  const MatrixTitle savedTitle = s.title;
  RunDerivedMatrix(kind);
  s.title = savedTitle;
}

char UmgebungMenu(int row, int column, LoadingMatrix& loadings) {
  static menus::MenuSlot unloaded, top, sub;
  AnalysisSet& s = analysisSet();
  const bool loadedOnEntry = s.loaded;
  // Comparing loaded alone would miss a data set loaded over another one, where it is true before
  // and after. The count tells the two apart, and the menu ends so that the table is drawn for the
  // new set.
  const unsigned loadsOnEntry = s.loadCount;
  char key = 0;
  do {
    // Chosen anew in each pass, since a submenu can change the state the variants depend on.
    menus::MenuSlot& slot = !s.loaded ? unloaded : (s.level <= 1 ? top : sub);
    const std::string text = menus::UmgebungText(s.loaded, s.level);
    menus::EnsureCompiled(slot, text);
    key = menus::RunOnce(slot, row, column);
    // Read after the run, when slot holds the clamped corner and the item just chosen: row 2 with
    // item 3 current gives row 7. The column may turn negative, as 4 - 10 = -6, which Place clamps
    // for the submenus that use it.
    const int subRow = slot.row + slot.current + 2;
    const int subColumn = slot.column - 10;
    switch (key) {
      case 'D': IoMenu(subRow, subColumn, loadings); break;
      case 'U': RunDosShell(); break;
      case 'S': SubprozessMenu(subRow, subColumn, loadings); break;
      case 'T': TabellenMenu(subRow, subColumn, loadings); break;
      case 'P': ProtokollMenu(subRow, subColumn, loadings); break;
      case 'E': ErgebnisberichtMenu(subRow, subColumn, loadings); break;
      case 'K': keysim::armRecorder(); break;
      case '?': menus::ShowHelpFile("F_UMGEB.HLP"); break;
      default: break;
    }
  } while (key != kEsc && key != 'Q' && s.loaded == loadedOnEntry && s.loadCount == loadsOnEntry);
  // The reset comes before the refresh, so that the table is drawn with the display state already
  // reset.
  if (s.resetPending) ResetDisplay();
  if (s.loaded) RefreshTable(loadings);
  return key;
}

}  // namespace zk
