// The matrix table: the loading matrix on the main screen with its heading, two summary rows
// (sums of squares, percentages or item correlations), value modes, symbol mode and the colours
// by marks. The mouse mapping of table clicks lives in table_mouse.*, the cell texts
// the exports share in output/cell_text.*.
#pragma once

#include <string>

#include "dataset/analysis_set.h"
#include "output/cell_text.h"

namespace zk {

// Draws or refreshes the table of the live set; does nothing when neither the scroll position
// changed nor a redraw is due.
void DrawTable(const LoadingMatrix& loadings);
// After the terminal grew: draws the rows of the table from screen line firstLine down to the
// new last table line (lines a pull-down placed before cannot cover) and blanks the rest, with
// the visible row count of the new height; the next DrawTable redraws the whole table.
void DrawTableRowsFrom(const LoadingMatrix& loadings, int firstLine);
// Blanks one screen row as the table's empty rows below its last variable are blanked.
void ClearTableRow(int row);
// Recomputes visibleCols and keeps the cursor axis visible; sets redraw.
void FitColumns();

// Display-menu actions on the live set.
void DisplayNormal();
bool DisplayNarrower();  // false when nothing changed (symbol mode, or 0 decimals)
bool DisplayWider();     // false when nothing changed (symbol mode, or colWidth above 71)

}  // namespace zk
