// The main menu loop: the menu bar, the level display, the status line and the matrix table,
// the dispatch of the bar items to the pull-down menus (main_menus.*) and to the matrix view,
// and the quit rule. Re-entrant: each sub-analysis runs it one level deeper.
#pragma once

#include "dataset/analysis_set.h"

namespace zk {

void MainMenuLoop(int row, int column, LoadingMatrix& loadings);
void DrawStatusLine();
// After the set was closed: clears the work area (lines 2 to the last but one) and draws the
// bar and the status line of the set as it now is.
void DrawEmptyScreen();
void ShowInfoBox();
// Recomputes the table layout and draws the table of the live set (when loaded).
void RefreshTable(LoadingMatrix& loadings);

}  // namespace zk
