// The viewer's screen: the still panel (axisX against axisY), the spinning panel drawn frame by
// frame in exclusive-or mode, title, legend, the loadings table in four display modes or the
// correlation matrix, row marks and labels. Geometry is projection.*, text graphic_text.*.
#pragma once

#include <string_view>

#include "viewer/view_level.h"

namespace zk::viewer {

inline constexpr int kTableTop = 210;
inline constexpr int kLegendX = 500;
inline constexpr int kLabelX = 540;
inline int TableRowY(int axis) { return kTableTop + 10 * axis; }
inline int TableColumnX(int vector) { return 56 + 48 * vector; }
inline int LegendY(int vector) { return 14 + 10 * vector; }

// Display modes: 1 coordinate, 2 square, 3 square with sign, 4 cumulative communality.
double ModeValue(const Grid& m, int mode, int axis, int vector);
// Colour of a table value: modes 1-3 above 0.707 white, above 0.5 grey 7, else 8; mode 4 the
// other way round (above 0.8 colour 8, above 0.5 colour 7, else white).
int ModeValueColour(int mode, double value);
const char* ModeName(int mode);

// The whole screen of a view level on a cleared surface: key lines, both panels, title (which
// sets spin angle and frame counter to 0), the loadings table, legend, nesting level.
void DrawWholeScreen(ViewLevel& level);
// Still panel: the old vector lines taken away, the axes, the vectors in their colours.
void DrawStillPanel(ViewLevel& level);
// Spinning panel: every vector once in exclusive-or mode (the first drawing after a clear).
void DrawSpinFull(ViewLevel& level);
// One frame: each vector's old line and new line in exclusive-or mode, in the draw order (reset
// to 1..N when another view level drew in between); the current frame becomes the previous.
void DrawSpinFrame(ViewLevel& level);
// Spinning projection, frame and still panel for the current vectors.
void RedrawPicture(ViewLevel& level);
// RedrawPicture and, while it is shown, the loadings table.
void RedrawPictureAndTable(ViewLevel& level);

void DrawTitle(const ViewLevel& level);
void DrawLegend(const ViewLevel& level);
void DrawLegendEntry(const ViewLevel& level, int vector);
void DrawNestingLevel();

// The loadings table of the work matrix; sets tableShown.
void ShowLoadingsTable(ViewLevel& level);
// The table of another matrix in the same place (tableShown untouched).
void DrawTableOf(const ViewLevel& level, const Grid& m);
// One axis row of the work matrix, when the table is shown.
void DrawTableRow(const ViewLevel& level, int axis);
void DrawTableRowOf(const ViewLevel& level, const Grid& m, int axis);
// The correlation matrix in the table area; tableShown becomes false.
void ShowCorrelationTable(ViewLevel& level, const Grid& corr);
// Takes the table off the screen; tableShown becomes false.
void HideTable(ViewLevel& level);

// "x" and "y" at x = 0 in the rows of the turned pair; the old marks are erased.
void MarkPlaneRows(ViewLevel& level, int rowX, int rowY);
void ClearPlaneMarks(ViewLevel& level);

// A method's label at (540, 0); ClearLabel takes it away.
void ShowLabel(std::string_view text, int colour);
void ClearLabel();

}  // namespace zk::viewer
