// What the matrix view draws besides the table: the status line with the cursor cell's value
// and the mouse symbols, the highlight of the cursor cell, and the table redraw after a command.
// The table is table_view/matrix_table.*; the keys are view_input.* / view_keys.h.
#pragma once

#include <string_view>

namespace zk {

// The 17 symbols at the right of the status line ("«←↑▲▼↓→» ↔|± ²≡ %"), CP437, from column 63.
std::string_view StatusMouseSymbols();
constexpr int kStatusSymbolColumn = 63;

// "F1-Hilfe  ESC-MENU         [" + text + "]" on the last line in the status colour, then at
// column 57 "Maus: " and the symbols in the second status colour. Cursor kept.
void DrawViewStatus(std::string_view text);

// UpdateSums and the table of the live set, drawn again in full.
void RedrawViewTable();

// Marks the cursor cell: with a delta by adding it to each of its screen cell words (the
// calculator adds 0x8000), without one by swapping the colour nibbles of each attribute (the
// view's own cursor). Unhighlight takes exactly that away again. Nothing when it is not shown.
struct CellHighlight {
  int row = 0, column = 0, width = 0;  // 0 width: nothing highlighted
  unsigned delta = 0;                  // 0: nibbles swapped
};
CellHighlight HighlightCursorCell(unsigned delta = 0);
void Unhighlight(CellHighlight& h);

}  // namespace zk
