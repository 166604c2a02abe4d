// Geometry of the loadings plot: the variables' points in the plane of the first two marked
// axes, their left-to-right order, the coordinates under the mouse, the nearest point, the
// direction a drag gives the first axis and the point keys. Pure; the drawing is
// plot_picture.*, the event loop loadings_plot.*.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "dataset/analysis_set.h"

namespace zk::plot {

// The axis cross turns about (319, 239); the points are placed about (320, 240). One unit of
// a coordinate (divided by its scale) is kRadius pixels.
inline constexpr int kCrossX = 319, kCrossY = 239;
inline constexpr int kPointX = 320, kPointY = 240;
inline constexpr int kRadius = 200;

struct PlotPoint {
  double x = 0.0, y = 0.0;  // the shown values on the first and second marked axis
  int px = 0, py = 0;       // pixel, 16-bit like the screen coordinates
};

struct PlotFrame {
  int axisX = 0, axisY = 0;
  double scaleX = 1.0, scaleY = 1.0;
  int count = 0;                  // varCount: every variable, marked or not
  std::vector<PlotPoint> points;  // [1..count] by variable
  std::vector<int> order;         // [1..count]: the variable at each place, left to right
  int variableAt(int place) const { return order[static_cast<std::size_t>(place)]; }
  const PlotPoint& pointAt(int place) const { return points[static_cast<std::size_t>(variableAt(place))]; }
};

// The frame for axisX, axisY of the live set's loadings: each variable's pair, times its
// standard deviation when showSdLength, through valueMode 2 (square) or 3 (x·|x|), times its
// norm factor when showKaiser; the scales are the largest |stdDev| when showSdLength (1 when
// that is 0); px = x·200/scaleX + 320, py = 240 − y·200/scaleY, rounded. The places are the
// variables sorted by x (SortIndex: equal x keep the variable order). False when the working
// arrays cannot be had (frame unchanged).
bool BuildPlotFrame(const AnalysisSet& s, const LoadingMatrix& loadings, int axisX, int axisY, PlotFrame& frame);

// The pixel of a shown pair, rounded half away from zero and held to 16 bits.
int PixelX(double x, double scale);
int PixelY(double y, double scale);

// The direction of the drawn first axis.
struct AxisDirection {
  double cosA = 1.0, sinA = 0.0;
};

// The plot coordinates at pixel (x, y) for the drawn cross: with dx = x − 319, dy = 239 − y,
// u = (dx·cosA + dy·sinA)·scaleX along the first axis, w = (dy·cosA − dx·sinA)·scaleY along
// the second, both still in pixels (200 per unit).
struct PlotCoordinates {
  double u = 0.0, w = 0.0;
};
PlotCoordinates CoordinatesAt(int x, int y, AxisDirection d, double scaleX, double scaleY);
// Where the coordinates are shown: 119 <= x <= 520, 39 <= y <= 440.
bool InCoordinateField(int x, int y);

// The first place, searching cyclically from `start` (1 when start is not a place), whose
// point lies within 4 pixels of (x, y) in both directions; 0 when none does.
int FindPointNear(const PlotFrame& frame, int x, int y, int start);

// The current place after the mouse stood at (x, y): the point found near it, else count + 1
// ("none, away from the axes") when |u| >= 4 and |w| >= 4, else 0 ("on an axis line", where a
// drag turns the cross).
int PlaceUnderMouse(const PlotFrame& frame, int x, int y, int current, AxisDirection d);

// The direction of a drag released at pixel (x, y): (dx/r, −dy/r) with dx = x − 319,
// dy = y − 239; none when the release is on the centre itself.
std::optional<AxisDirection> DragDirection(int x, int y);

// The place after a point key (extended keys by scan code: Home, Up/Left, Right/Down, End);
// none for any other key.
std::optional<int> PlaceAfterKey(std::uint16_t key, int current, int count);

}  // namespace zk::plot
