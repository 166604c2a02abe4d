// The texts of one cell of the loading table, shared by the table on the screen
// (table_view/matrix_table.*) and the exports: the column width, the symbol of symbol mode and a
// number that rounds away.
#pragma once

#include <string>
#include <string_view>

namespace zk {

// The column width the decimals call for: 0 -> 2, 1 -> 4, d >= 2 -> d + d div 4 + 6.
int ColWidthFor(int decimals);
// The shading symbol of |x| in symbol mode.
char SymbolFor(double x);
// A value as the number mode shows it: right-aligned in width with the decimals, or the dot
// in the decimal-point column when it rounds away.
std::string FormatCell(double value, int width, int decimals);
// text right-aligned in width; longer text is cut to width.
std::string CutRightAligned(std::string_view text, int width);

}  // namespace zk
