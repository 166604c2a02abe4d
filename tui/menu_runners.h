// The choosing loops over placed records: the menu bar, the vertical pull-down menu and the
// dialog with several items per line. Each returns the chosen hot key (upper case), 27 for ESC
// or a click outside, 8 for Backspace. `current` is the caller's item number (from 1), kept
// between calls; 0 or a number above the item count starts at item 1.
// Option dialogs are option_dialog.*; keys and events are menu_keys.*.
#pragma once

#include "tui/menu_text.h"

namespace zk::tui {

// row: the bar's line; column receives the hot-key column of the current item.
char RunBar(MenuRef& ref, int row, int& column, int& current);
// A record of height 1 is run by RunBar.
char RunMenu(MenuRef& ref, int row, int column, int& current);
char RunGrid(MenuRef& ref, int row, int column, int& current);

// The navigation of RunGrid on items given by their line group and position within the line
// (both counted from 1, items in text order); results are item numbers from 1.
struct GridItem {
  int group = 0, position = 0;
};
int GridItemAbove(const std::vector<GridItem>& items, int current);
int GridItemBelow(const std::vector<GridItem>& items, int current);

}  // namespace zk::tui
