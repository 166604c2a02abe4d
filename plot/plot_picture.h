// Drawing of the loadings plot on the graphics surface: the fixed picture (scale labels, base
// lines, legend, points), the axis cross in exclusive-or mode, the two status fields in 8 x 16
// character cells, labels beside points and the marks of a drag. The geometry is
// plot_geometry.*, the event loop loadings_plot.*.
#pragma once

#include <string_view>

#include "platform/graphics.h"
#include "plot/plot_geometry.h"
#include "dataset/analysis_set.h"

namespace zk::plot {

// Palette numbers of the plot.
inline constexpr int kFirstAxisColour = 3, kSecondAxisColour = 1, kCircleColour = 8, kTextColour = 15,
                     kUnmarkedColour = 12, kMarkedPointColour = 14;

// What is drawn first, in copy mode over a cleared surface: scale labels, the base lines at
// y = 458 and 460 and the legend of both axes. The cross follows, then the points.
void DrawPicture(platform::GraphicsSurface& g, const PlotFrame& frame);
// Each point as a 3 x 3 square in copy mode (yellow for a marked variable, light red for an
// unmarked one); drawn after the cross, so a point on an axis keeps its colour.
void DrawPoints(platform::GraphicsSurface& g, const AnalysisSet& s, const PlotFrame& frame);

// The axis cross for direction d as one exclusive-or image: the first axis (colour 3) from
// (319 − 200·cosA, 239 + 200·sinA) to (319 + 200·cosA, 239 − 200·sinA), the second (colour 1)
// perpendicular to it, each with ticks every 20 pixels reaching 5 pixels to each side at every
// fifth and 2 elsewhere, and circles of radius 200, 141 and 68 (colour 8). Each pixel of one
// colour is taken once, so placing the image again erases the cross exactly.
platform::GraphicsImage AxisCrossImage(AxisDirection d);
void XorImage(platform::GraphicsSurface& g, const platform::GraphicsImage& image);

// Text in the 8 x 16 character cells of the graphics screen (80 x 30, counted from 0): the
// cells' background, then the glyphs in the attribute's foreground.
void DrawCellText(platform::GraphicsSurface& g, int column, int row, std::string_view cp437, int attribute);
// The status fields on the bottom line: the coordinates at column 60 (attribute 0x23) and the
// label of a point at column 10 (white for a marked, light red for an unmarked variable).
void ShowCoordinates(platform::GraphicsSurface& g, PlotCoordinates c);
void ShowPointLabel(platform::GraphicsSurface& g, const AnalysisSet& s, int var);

// While the axes are dragged: the turn and the criterion values in the label field, which
// is widened to kDragNoteWidth columns (ClearDragNote blanks all of them again).
constexpr int kDragNoteWidth = 48;
void ShowDragNote(platform::GraphicsSurface& g, std::string_view cp437);
void ClearDragNote(platform::GraphicsSurface& g);

int PointColour(const AnalysisSet& s, int var);  // of the square
int LabelColour(const AnalysisSet& s, int var);  // of its texts

// A left click on a point: its caption with graphics text at (px + 2, py − 8).
void WriteCaptionBeside(platform::GraphicsSurface& g, const AnalysisSet& s, const PlotFrame& frame, int var);
// A right drag from a point released at (x, y): a line from the point towards (x, y + 4) and the
// caption there, ending at x when the mouse is left of the point, else starting at x.
void WriteCaptionAt(platform::GraphicsSurface& g, const AnalysisSet& s, const PlotFrame& frame, int var, int x, int y);
// The highlight of a point while the right button holds it (drawn again, it goes).
void XorPointHighlight(platform::GraphicsSurface& g, const PlotPoint& p);

// Marks of a drag, all exclusive-or: the small circle at a press or release, and the rubber
// band from the centre of the cross.
void XorDragMark(platform::GraphicsSurface& g, int x, int y);
void XorRubberBand(platform::GraphicsSurface& g, int x, int y);

}  // namespace zk::plot
