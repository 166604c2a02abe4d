// The matrix table: the loading matrix on the main screen with its heading, two summary rows
// (sums of squares, percentages or item correlations), value modes, symbol mode and the colours
// by marks. The mouse mapping of table clicks lives in table_mouse.*.
#pragma once

#include <string>

#include "dataset/analysis_set.h"

namespace zk {

// Draws or refreshes the table of the live set; does nothing when neither the scroll position
// changed nor a redraw is due.
void DrawTable(const LoadingMatrix& loadings);
// Blanks one screen row as the table's empty rows below its last variable are blanked.
void ClearTableRow(int row);
// Recomputes visibleCols and keeps the cursor axis visible; sets redraw.
void FitColumns();
// The column width the decimals call for: 0 -> 2, 1 -> 4, d >= 2 -> d + d div 4 + 6.
int ColWidthFor(int decimals);
// The shading symbol of |x| in symbol mode.
char SymbolFor(double x);
// A value as the number mode shows it: right-aligned in width with the decimals, or the dot
// in the decimal-point column when it rounds away.
std::string FormatCell(double value, int width, int decimals);

// Display-menu actions on the live set.
void DisplayNormal();
bool DisplayNarrower();  // false when nothing changed (symbol mode, or 0 decimals)
bool DisplayWider();     // false when nothing changed (symbol mode, or colWidth above 71)

}  // namespace zk
