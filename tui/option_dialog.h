// Option dialogs: vertical menus whose lines offer two alternatives, "#" before the first and
// "√" before the second. The state string holds one character per option line, "1" or "2" for
// the alternative in force; the "√" stands in front of it and the other alternative's first
// letter is the hot key. Compiling is CompileMenu (menu_text.*).
#pragma once

#include <string>
#include <string_view>

#include "tui/menu_text.h"

namespace zk::tui {

// Moves the "√" and the hot keys of the record's image so that they show `state`.
void ShowOptionState(MenuRef& ref, const std::string& state);
// Clamps like PlaceMenu, saves the covered area, shows the state and draws the record.
void PlaceOptions(MenuRef& ref, int& row, int& column, const std::string& state);
// One pass of the dialog: 13 for Enter (or a left click outside), 27 for ESC (or another click
// outside), with `state` given back as it was on entry. The caller closes with CloseMenu.
// lineKeys[i], when given, is a further hot key of line i + 1 (the letter of its label).
char RunOptions(MenuRef& ref, int row, int column, int& current, std::string& state, std::string_view lineKeys = {});
// Shows the label letter at record line `line` (1-based), record column `column` as a hot key.
void MarkLabelKey(MenuRef& ref, int line, int column);

}  // namespace zk::tui
