// Drawing of the matrix table into the text screen; see matrix_table.h.
#include "table_view/matrix_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dataset/shown_value.h"
#include "output/cell_text.h"
#include "output/export_text.h"
#include "output/small_values.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "tui/colours.h"
#include "tui/screen.h"

namespace zk {

namespace {

// The 72 in FitColumns and DrawTable is this width less the 8 characters a row label takes at
// least.
constexpr int kColumns = 80;

// Writes text at (row, col), both counted from 1, in attr; clips at the right screen edge.
// Returns the column after the text.
int put(int row, int col, std::string_view text, std::uint8_t attr) {
  platform::TextScreen& s = platform::screen();
  if (row < 1 || row > s.lines()) return col;
  for (char c : text) {
    if (col > kColumns) break;
    // The attribute fills the high byte, the CP437 code the low one. Without the cast to unsigned
    // char, a code above 127 could be sign-extended into the attribute bits.
    s.setCell(row - 1, col - 1, static_cast<std::uint16_t>((attr << 8) | static_cast<unsigned char>(c)));
    ++col;
  }
  return col;
}

// Both ends are inclusive. Nothing is written when fromCol lies past toCol, as after a row that
// already filled the line and left its column at 81.
void clearTo(int row, int fromCol, int toCol, std::uint8_t attr) {
  for (int c = fromCol; c <= toCol && c <= kColumns; ++c) put(row, c, " ", attr);
}

// The summary-row label: the long one right-aligned in the heading width when labels are
// shown, the 8-character short one otherwise.
std::string summaryLabel(const char* longLabel, const char* shortLabel, int labelExtra) {
  if (labelExtra > 0) return CutRightAligned(cp(longLabel), labelExtra + 8);
  return CutRightAligned(cp(shortLabel), 8);
}

// Sum over all pairs i < j of marked variables of l[i] * l[j], as ((Σl)² − Σl²) / 2.
double itemCorrelation(const AnalysisSet& s, const double* col) {
  // One pass replaces the double loop over pairs: loadings 0.5, 0.4 and 0.2 give (1.21 - 0.45) / 2
  // = 0.38, the same as 0.20 + 0.10 + 0.08. With fewer than two marked variables the result is 0.
  // The list markedVars must be current, which DrawTable sees to before drawing.
  double sum = 0.0, sumSq = 0.0;
  for (int i = 1; i <= s.markedVarCount; ++i) {
    const double x = col[s.markedVars[i]];
    sum += x;
    sumSq += x * x;
  }
  return (sum * sum - sumSq) / 2.0;
}

std::uint8_t axisColour(const AnalysisSet& s, int a) {
  const tui::TableColours& c = tui::tableColours();
  return s.axisMarks[a] == 1 ? c.markedAxisColour : c.unmarkedAxisColour;
}

std::uint8_t varColour(const AnalysisSet& s, int v) {
  const tui::TableColours& c = tui::tableColours();
  return s.varMarks[v] == 1 ? c.markedVarColour : c.unmarkedVarColour;
}

// A quotient for the percent rows; "." in the decimal-point column when the total is 0.
std::string percentCell(double value, double total, int width, int decimals) {
  if (total == 0.0) return FormatCell(0.0, width, decimals);
  return exports::Fixed(value / total, width, decimals);
}

// The two label parts together take labelExtra + 8 characters, the same as the labels of the rows
// below, so the first axis column starts at labelExtra + 9 in every row.
void drawHeading(const AnalysisSet& s, int row, int columns) {
  const DisplayState& d = s.display;
  const tui::TableColours& c = tui::tableColours();
  int col = 1;
  if (d.labelExtra > 0) col = put(row, col, CutRightAligned(cp("Achse bzw. "), d.labelExtra), c.headingColour);
  col = put(row, col, cp("Faktor: "), c.headingColour);
  for (int k = 1; k <= columns; ++k) {
    const int a = d.axisScroll + k;
    col = put(row, col, CutRightAligned(AxisHeading(s, a, d.colWidth), d.colWidth), axisColour(s, a));
  }
  clearTo(row, col, kColumns, c.unmarkedAxisColour);
}

// The upper row holds the cumulated values, the lower one those of the single axis. Item
// correlations take precedence over percentages when both options are set. With the rows switched
// off both lines are blanked, not given up, so the variable rows keep their place.
void drawSummaryRows(const AnalysisSet& s, int row, int columns, double total) {
  const DisplayState& d = s.display;
  const tui::TableColours& c = tui::tableColours();
  const AnalysisOptions& o = s.options;
  if (!s.sumRows) {
    clearTo(row, 1, kColumns, c.unmarkedAxisColour);
    clearTo(row + 1, 1, kColumns, c.unmarkedAxisColour);
    return;
  }
  std::string label1, label2;
  if (o.showItemCorr) {
    label1 = summaryLabel("kumul. ItemKorr.:", "ΣΣ It.R.", d.labelExtra);
    label2 = summaryLabel("Itemkorrelation ", "It.Kor.:", d.labelExtra);
  } else if (o.showPercent) {
    label1 = summaryLabel("kumul. Varianzprozent ", "ΣΣ Var.%", d.labelExtra);
    label2 = summaryLabel("Prozent v.Gesamtvarianz ", " Var. % ", d.labelExtra);
  } else {
    label1 = summaryLabel("LQS kumuliert:", "Kum.LQS ", d.labelExtra);
    label2 = summaryLabel("Ladungsquadratsumme(LQS)", "LQS=Σk² ", d.labelExtra);
  }
  int col1 = put(row, 1, label1, c.headingColour);
  int col2 = put(row + 1, 1, label2, c.headingColour);
  for (int k = 1; k <= columns; ++k) {
    const int a = d.axisScroll + k;
    const std::uint8_t attr = axisColour(s, a);
    std::string first, second;
    if (o.showItemCorr) {
      first = exports::Fixed(s.axisSumSqCum[a], d.colWidth, d.decimals);
      second = exports::Fixed(itemCorrelation(s, s.loadings[a]), d.colWidth, d.decimals);
    } else if (o.showPercent) {
      first = percentCell(s.axisSumSqCum[a], total, d.colWidth, d.decimals);
      // The total counts marked axes only, so an unmarked axis has no share in it and shows its
      // plain sum of squares instead.
      second = s.axisMarks[a] == 1 ? percentCell(s.axisSumSq[a], total, d.colWidth, d.decimals)
                                   : exports::Fixed(s.axisSumSq[a], d.colWidth, d.decimals);
    } else {
      first = exports::Fixed(s.axisSumSqCum[a], d.colWidth, d.decimals);
      second = exports::Fixed(s.axisSumSq[a], d.colWidth, d.decimals);
    }
    col1 = put(row, col1, first, attr);
    col2 = put(row + 1, col2, second, attr);
  }
  clearTo(row, col1, kColumns, c.unmarkedAxisColour);
  clearTo(row + 1, col2, kColumns, c.unmarkedAxisColour);
}

void drawVariableRow(const AnalysisSet& s, const LoadingMatrix& loadings, int row, int v, int columns) {
  const DisplayState& d = s.display;
  const tui::TableColours& c = tui::tableColours();
  const std::uint8_t headAttr = varColour(s, v);
  int col = d.labelExtra <= 0 ? put(row, 1, CutRightAligned(s.varNames[v], 8), headAttr)
                              : put(row, 1, CutRightAligned(s.varLabels[v], d.labelExtra + 8), headAttr);
  // Half a unit of the last decimal, 0.005 at two decimals. A smaller value would round to zero,
  // and -0.003 could print as a negative zero, so such cells get the zero form of FormatCell.
  const double threshold = 0.5 * std::pow(10.0, -d.decimals);
  const bool varMarked = s.varMarks[v] == 1;
  for (int k = 1; k <= columns; ++k) {
    const int a = d.axisScroll + k;
    const bool bothMarked = varMarked && s.axisMarks[a] == 1;
    const double e = ShownValue(s, loadings, a, v, d.valueMode, kScreenTableRule);
    if (d.symbolMode) {
      col = put(row, col, CutRightAligned(std::string(1, SymbolFor(e)), d.colWidth),
                e >= 0 ? c.positiveSymbolColour : c.negativeSymbolColour);
    } else {
      const std::uint8_t attr = bothMarked ? c.markedCellColour : c.unmarkedCellColour;
      // The blanks span the full column width, so the next axis stays aligned and the cell's
      // former text is overwritten. Symbol mode does not pass through this test.
      if (BelowThreshold(e, d.decimals, s.options.smallValueThreshold)) {
        col = put(row, col, std::string(static_cast<std::size_t>(d.colWidth), ' '), attr);
        continue;
      }
      col = put(row, col, std::fabs(e) >= threshold ? exports::Fixed(e, d.colWidth, d.decimals)
                                                    : FormatCell(0.0, d.colWidth, d.decimals), attr);
    }
  }
  clearTo(row, col, kColumns, headAttr);
}

}  // namespace

void FitColumns() {
  AnalysisSet& s = analysisSet();
  DisplayState& d = s.display;
  if (!d.displayReady) ResetDisplay();
  // With labelExtra 0 and colWidth 8 nine axes fit, with labelExtra 16 seven. At least one column
  // is kept even when the label leaves too little room.
  d.visibleCols = std::max(1, (72 - d.labelExtra) / std::max(1, d.colWidth));
  // Scrolls just far enough to make the cursor axis the last visible one: with curAxis 12,
  // axisScroll 0 and nine columns the scroll becomes 3, showing axes 4 to 12.
  if (d.visibleCols < d.curAxis - d.axisScroll) d.axisScroll = std::max(0, d.curAxis - d.visibleCols);
  d.redraw = true;
}

void DrawTable(const LoadingMatrix& loadings) {
  AnalysisSet& s = analysisSet();
  DisplayState& d = s.display;
  if (!d.displayReady) ResetDisplay();
  // The sums come before the test for an unchanged view because the total below reads them.
  UpdateSums(loadings);
  double total = 0.0;
  if (s.options.showPercent && !s.options.showItemCorr)
    for (int a = 1; a <= s.axisCount; ++a)
      if (s.axisMarks[a] == 1) total += s.axisSumSq[a];
  if (d.varScroll == d.lastVarScroll && d.axisScroll == d.lastAxisScroll && !d.redraw) return;
  d.lastVarScroll = d.varScroll;
  d.lastAxisScroll = d.axisScroll;

  const int lines = tui::WindowLines();
  d.visibleCols = std::max(1, (72 - d.labelExtra) / std::max(1, d.colWidth));
  const int columns = std::max(0, std::min(d.visibleCols, s.axisCount - d.axisScroll));
  d.visibleRows = std::max(0, std::min(lines - d.tableTop - 3, s.varCount - d.varScroll));
  // Here the heading and its two summary rows would already reach the last window line or go past
  // it. The redraw flag is left as it was.
  if (lines - d.tableTop <= 2) return;

  // Item correlations need the marked variables in order.
  if (s.options.showItemCorr) BuildMarkedLists();
  drawHeading(s, d.tableTop, columns);
  drawSummaryRows(s, d.tableTop + 1, columns, total);
  for (int r = 1; r <= d.visibleRows; ++r) drawVariableRow(s, loadings, d.tableTop + 2 + r, d.varScroll + r, columns);

  for (int row = d.tableTop + d.visibleRows + 3; row <= lines - 1; ++row) ClearTableRow(row);
  d.redraw = false;
}

void DrawTableRowsFrom(const LoadingMatrix& loadings, int firstLine) {
  AnalysisSet& s = analysisSet();
  DisplayState& d = s.display;
  d.redraw = true;  // the next DrawTable draws the whole table at the new height
  if (!s.loaded || !d.displayReady) return;
  const int lines = tui::WindowLines();
  if (lines - d.tableTop <= 2) return;
  // Takes visibleCols as the last FitColumns or DrawTable left it; only the row count is computed
  // for the new height.
  const int columns = std::max(0, std::min(d.visibleCols, s.axisCount - d.axisScroll));
  d.visibleRows = std::max(0, std::min(lines - d.tableTop - 3, s.varCount - d.varScroll));
  for (int r = 1; r <= d.visibleRows; ++r)
    if (d.tableTop + 2 + r >= firstLine) drawVariableRow(s, loadings, d.tableTop + 2 + r, d.varScroll + r, columns);
  for (int row = std::max(firstLine, d.tableTop + d.visibleRows + 3); row <= lines - 1; ++row) ClearTableRow(row);
}

// The label part and the cell part are blanked in different colours, so both areas continue down
// to the end of the table.
void ClearTableRow(int row) {
  const tui::TableColours& c = tui::tableColours();
  const int labelExtra = analysisSet().display.labelExtra;
  clearTo(row, 1, labelExtra + 8, c.markedVarColour);
  clearTo(row, labelExtra + 9, kColumns, c.markedCellColour);
}

void DisplayNormal() {
  AnalysisSet& s = analysisSet();
  s.display.colWidth = 8;
  s.display.decimals = 2;
  s.display.symbolMode = false;
  s.options.showSdLength = false;
  s.display.valueMode = 1;
  s.options.showKaiser = false;
  s.sumsDirty = true;
  FitColumns();
}

bool DisplayNarrower() {
  DisplayState& d = analysisSet().display;
  if (d.symbolMode || d.decimals <= 0) return false;
  --d.decimals;
  // The width is derived from the decimals, so the two must change together, and FitColumns must
  // follow because another number of axes may now fit.
  d.colWidth = ColWidthFor(d.decimals);
  FitColumns();
  return true;
}

bool DisplayWider() {
  DisplayState& d = analysisSet().display;
  // The limit is tested before the step. A column of 72 characters already fills the line beside
  // the shortest label.
  if (d.symbolMode || d.colWidth > 71) return false;
  ++d.decimals;
  d.colWidth = ColWidthFor(d.decimals);
  FitColumns();
  return true;
}

}  // namespace zk
