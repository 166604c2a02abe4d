// What the pull-down menus of main_menus.h share: a compiled record with its current item, the
// open-run-close step, the refresh that redraws the table under an open menu, and help files.
#pragma once

#include <string>
#include <string_view>

#include "dataset/analysis_set.h"
#include "tui/menu_text.h"

namespace zk::menus {

struct MenuSlot {
  tui::MenuRef record;
  int current = 1;
  int row = 0, column = 0;  // where it was placed last (after clamping)
};

// Compiles the slot once from up to three pieces.
void EnsureCompiled(MenuSlot& slot, std::string_view p1, std::string_view p2 = {}, std::string_view p3 = {});
// Places the slot at (row, column), clamped; remembers the place.
void Place(MenuSlot& slot, int row, int column);
// Runs the placed slot once and returns its key.
char Run(MenuSlot& slot);
// Places, runs once and closes.
char RunOnce(MenuSlot& slot, int row, int column);
// Recomputes the layout, closes the menu, draws the table (sums first when asked) and places
// the menu again at the same corner, so the table changes under the open menu.
void RefreshUnderMenu(MenuSlot& slot, LoadingMatrix& loadings, bool sumsFirst);
// Shows a help file of the program directory in the help viewer.
void ShowHelpFile(std::string_view fileName);

}  // namespace zk::menus
