// Shared steps of the pull-down menus; see menus_common.h.
#include "shell/menus_common.h"

#include "table_view/matrix_table.h"
#include "shell/main_menu_loop.h"
#include "shell/startup.h"
#include "tui/help_viewer.h"
#include "tui/menu_place.h"
#include "tui/menu_runners.h"

namespace zk::menus {

// A filled record is never compiled again, so later calls with other pieces have no effect. A text
// that varies with the state needs one slot per variant, or a fresh slot each time.
void EnsureCompiled(MenuSlot& slot, std::string_view p1, std::string_view p2, std::string_view p3) {
  if (!slot.record) tui::CompileMenu(slot.record, p1, p2, p3);
}

void Place(MenuSlot& slot, int row, int column) {
  tui::PlaceMenu(slot.record, row, column);
  slot.row = row;
  slot.column = column;
}

char Run(MenuSlot& slot) { return tui::RunMenu(slot.record, slot.row, slot.column, slot.current); }

char RunOnce(MenuSlot& slot, int row, int column) {
  Place(slot, row, column);
  const char key = Run(slot);
  tui::CloseMenu();
  return key;
}

// The slot must have been placed before, since its remembered corner is used to put it back. The
// menu is open again on return, so the caller's loop can go straight on to Run.
void RefreshUnderMenu(MenuSlot& slot, LoadingMatrix& loadings, bool sumsFirst) {
  FitColumns();
  tui::CloseMenu();
  AnalysisSet& s = analysisSet();
  if (sumsFirst) s.sumsDirty = true;
  s.display.redraw = true;
  if (s.loaded) DrawTable(loadings);
  Place(slot, slot.row, slot.column);
}

void ShowHelpFile(std::string_view fileName) {
  tui::ShowHelpFile(startupState().programDir + std::string(fileName));
}

}  // namespace zk::menus
