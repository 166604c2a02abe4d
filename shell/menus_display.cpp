// The Darstellung menu (column widths, value modes, labels, percentages), the Info
// menu, and the registration that hands the menus to the matrix view and the main loop to
// the derived-matrix commands.
#include "matrix/matrix_view.h"
#include "export_screens/export_files.h"
#include "matrix/sub_analysis.h"
#include "iteration/toolkit_engine_ui.h"
#include "numerics/engine_ui.h"
#include "platform/keys.h"
#include "table_view/matrix_table.h"
#include "plot/loadings_plot.h"
#include "export_screens/table_export.h"
#include "table_view/table_popup.h"
#include "output/viewer_file.h"
#include "shell/kennwerte_display.h"
#include "shell/main_menu_loop.h"
#include "shell/main_menus.h"
#include "shell/menu_texts.h"
#include "shell/menus_common.h"
#include "shell/option_dialogs.h"
#include "shell/report_menu.h"
#include "shell/startup.h"
#include "tui/colour_choice.h"
#include "tui/help_viewer.h"
#include "tui/menu_keys.h"
#include "tui/menu_place.h"
#include "tui/palette_editor.h"
#include "tui/messages.h"
#include "tui/screen.h"
#include "tui/status_line.h"

namespace zk {

namespace {
using key::kEsc;
using key::kBackspace;

// The window's height when the last resize was handled.
int& knownWindowLines() {
  static int lines = 0;
  return lines;
}

// The line a status line stood on before the terminal grew: a row of the table, or of the empty
// work area when no data set is loaded.
void clearOldStatusLine(int line) {
  if (analysisSet().loaded) {
    ClearTableRow(line);
    return;
  }
  tui::WriteAt(1, line, std::string(tui::kScreenColumns, ' '), 0x07);
}

void toggleLabels() {
  DisplayState& d = analysisSet().display;
  // The field is a switch with the values 0 and 16; whatever is not 0 goes back to 0.
  d.labelExtra = d.labelExtra == 0 ? 16 : 0;
}
}  // namespace

void DarstellungMenu(int row, int column, LoadingMatrix& loadings) {
  static menus::MenuSlot slot;
  const std::string t = menus::DarstellungText();
  menus::EnsureCompiled(slot, t);
  menus::Place(slot, row, column);
  AnalysisSet& s = analysisSet();
  for (;;) {
    const char key = menus::Run(slot);
    if (key == kEsc || key == kBackspace) break;
    switch (key) {
      case 'N':
        DisplayNormal();
        menus::RefreshUnderMenu(slot, loadings, true);
        break;
      case 'S':
        DisplayNarrower();
        menus::RefreshUnderMenu(slot, loadings, false);
        break;
      case 'B':
        DisplayWider();
        menus::RefreshUnderMenu(slot, loadings, false);
        break;
      case 'M':
        DisplayOptions();
        menus::RefreshUnderMenu(slot, loadings, true);
        break;
      case 'G':  // the view redraws the table over the menu: the menu is placed again on it
        RunMatrixViewText(loadings, std::string{'\x07', kEsc});
        menus::RefreshUnderMenu(slot, loadings, true);
        break;
      case 'A': StartAnimation(loadings); break;
      case 'L':
        toggleLabels();
        menus::RefreshUnderMenu(slot, loadings, false);
        break;
      case 'E':
        RunMatrixViewText(loadings, std::string{'\x0E', kEsc});
        menus::RefreshUnderMenu(slot, loadings, false);
        break;
      case 'F':
        tui::CloseMenu();
        tui::ChooseColours(s.display.labelExtra, [&] {
          s.display.redraw = true;
          if (s.loaded) DrawTable(loadings);
          tui::RedrawStatusLine();
        });
        menus::Place(slot, slot.row, slot.column);
        break;
      case 'P':
        s.options.showPercent = !s.options.showPercent;
        menus::RefreshUnderMenu(slot, loadings, true);
        break;
      case 'I':
        s.options.showItemCorr = !s.options.showItemCorr;
        menus::RefreshUnderMenu(slot, loadings, true);
        break;
      case 'W':
        AskSmallValueThreshold(s.options.smallValueThreshold);
        menus::RefreshUnderMenu(slot, loadings, false);
        DrawStatusLine();
        break;
      case '?': menus::ShowHelpFile("F_Anzeig.hlp"); break;
      default: break;
    }
    if (key == 'N') break;
  }
  tui::CloseMenu();
}

void InfoMenu(int row, int column, LoadingMatrix& /*loadings*/) {
  static menus::MenuSlot slot;
  const std::string t = menus::InfoMenuText();
  menus::EnsureCompiled(slot, t);
  menus::Place(slot, row, column);
  // The box comes up over the placed menu each time it is opened, before the first key is read.
  // After that only ESC leaves the loop; the help keys return to the menu.
  ShowInfoBox();
  for (;;) {
    const char key = menus::Run(slot);
    if (key == kEsc) break;
    if (key == 'B') menus::ShowHelpFile("F_Bedi.HLP");
    if (key == 'M') menus::ShowHelpFile("F_Menue.HLP");
    if (key == 'I') menus::ShowHelpFile("F_Meth.HLP");
  }
  tui::CloseMenu();
}

void RegisterMainMenus() {
  MatrixViewMenus m;
  m.umgebung = UmgebungMenu;
  m.subprozess = SubprozessMenu;
  m.markierung = MarkierungMenu;
  m.achsen = AchsenMenu;
  m.variablen = VariablenMenu;
  m.tabellen = TabellenMenu;
  m.rotationen = RotationenMenu;
  m.darstellung = DarstellungMenu;
  m.io = IoMenu;
  RegisterMatrixViewMenus(m);
  MatrixViewServices services;
  services.showHelpFile = menus::ShowHelpFile;
  services.chooseColours = tui::SetColours;
  services.graphicsMode = plot::RunPlot;
  services.quickAppend = [](LoadingMatrix& loadings) { QuickAppendTable(loadings); };
  services.cellPopup = TablePopupMenu;
  RegisterMatrixViewServices(services);
  RegisterMainMenuLoop(MainMenuLoop);
  input::setKennwerteDisplay(KennwerteDisplay);
  tui::setHelpKeyHook([](tui::HelpTopic topic) {
    const StartupState& st = startupState();
    tui::ShowHelpFile(topic == tui::HelpTopic::Menus ? st.menuHelpFile : st.optionsHelpFile);
  });
  tui::setColourKeyHook(tui::SetColours);
  // After a resize the status line moves to the new bottom line; a grown table gets its new
  // rows at once, and the next draw takes the new height everywhere.
  knownWindowLines() = tui::WindowLines();
  tui::SetScreenResizeHook([](int) {
    int& known = knownWindowLines();
    const int before = known;
    known = tui::WindowLines();
    tui::RedrawStatusLineAfterResize(clearOldStatusLine);
    AnalysisSet& s = analysisSet();
    s.display.redraw = true;
    if (s.loaded && known > before) DrawTableRowsFrom(s.loadings, before);
  });
  iteration::UseToolkitEngineUi();
  numerics::engineUi().redrawTable = [] {
    AnalysisSet& s = analysisSet();
    s.sumsDirty = true;
    s.display.redraw = true;
    if (s.loaded) DrawTable(s.loadings);
  };
}

}  // namespace zk
