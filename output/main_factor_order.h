// The order of a loadings table by main factor, as published tables print it: each row goes
// to the group of the column with its largest |value| (its main factor), the groups in column
// order, within a group by descending |value| on that column. Used by the report and by the
// sort command of the Variablen menu.
#pragma once

#include <vector>

namespace zk {

// The row order (0-based row indices, first row first) of the rows × columns row-major table.
// Ties keep the rows' order; a row of NaNs or zeros goes to the first column's group.
std::vector<int> MainFactorOrder(const std::vector<double>& values, int rows, int columns);
// The main factor (0-based column) of row i.
int MainFactorOf(const std::vector<double>& values, int columns, int row);

}  // namespace zk
