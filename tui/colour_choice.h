// "Farben einstellen": the user clicks an element of the matrix table (heading, axis numbers,
// variable names, cells, status line) and picks its colour from a 16 x 16 grid; the choice goes
// into TableColours (colours.h). The table itself is drawn by its owner through a callback.
// The palette editor is palette_editor.*.
#pragma once

#include <cstdint>
#include <functional>

#include "tui/colours.h"

namespace zk::tui {

// The element region of a screen cell (line, column from 1) for a table whose row headings
// are labelExtra + 8 columns wide, on a screen of `lines` lines:
//   1 heading corner, 2 axis heading, 3 variable names, 4 cells, 5 status line,
//   6 the mouse part of the status line (columns 59..78), 7 line 1; 0 for none.
// Where regions overlap the higher number counts.
int ColourRegionAt(int line, int column, int labelExtra, int lines);

// The TableColours field a region's colour goes to; `rightButton` picks the second field of
// regions 2..4 (unmarked axes, unmarked variables, other cells). Null for regions 0 and 7.
std::uint8_t* TableColourField(TableColours& colours, int region, bool rightButton);

// Runs the screen until ESC. `redrawTable` draws the table and its status line in the current
// TableColours; it is called after every colour chosen and once at the end.
void ChooseColours(int labelExtra, const std::function<void()>& redrawTable);

}  // namespace zk::tui
