// The shown value of a loading: the one rule for the standard-deviation and Kaiser weighting,
// the marks they depend on and the value mode (1 plain, 2 square, 3 signed square, 4 the running
// sum of squares). The table on the screen, the text exports, the sort, the sums of squares, the
// plot and DisplayValue take their values from here; where they differ, the difference is a
// field of ShownValueRule.
#pragma once

#include "dataset/analysis_set.h"

namespace zk {

// A set of cells, by the marks of their variable and axis.
enum class Cells {
  All,
  MarkedAxes,       // on a marked axis
  MarkedVariables,  // of a marked variable
  MarkedCells,      // of a marked variable on a marked axis
  None,
};
bool InCells(const AnalysisSet& s, int a, int v, Cells cells);

struct ShownValueRule {
  Cells kaiser = Cells::All;     // the cells the Kaiser factor (showKaiser) weights
  Cells sum = Cells::MarkedAxes; // the cells value mode 4 shows as the running sum; the others
                                 // show their weighted value
  bool sumAllAxes = false;       // mode 4 sums over every axis 1..a, not only the marked ones
  bool kaiserAfterMode = false;  // the Kaiser factor multiplies the squared value, not the loading
};

// The loading e of cell (a, v) weighted: times the standard deviation when showSdLength, times
// the norm factor when showKaiser and the cell is one of `kaiser`.
double WeightedValue(const AnalysisSet& s, double e, int a, int v, Cells kaiser);
// The value shown for cell (a, v) in value mode `valueMode` under `rule`.
double ShownValue(const AnalysisSet& s, const LoadingMatrix& loadings, int a, int v, int valueMode,
                  const ShownValueRule& rule);

// The rules of the callers, named where they are used.
inline constexpr ShownValueRule kScreenTableRule{Cells::MarkedCells, Cells::MarkedCells, false, false};
inline constexpr ShownValueRule kTextExportRule{Cells::MarkedAxes, Cells::All, true, false};
inline constexpr ShownValueRule kPlotRule{Cells::All, Cells::None, false, true};

}  // namespace zk
