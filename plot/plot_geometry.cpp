// Geometry of the loadings plot; see plot_geometry.h. The drawing of these points and lines is
// plot_picture.cpp.
#include "plot/plot_geometry.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dataset/index_sort.h"
#include "dataset/shown_value.h"
#include "platform/keys.h"

namespace zk::plot {

namespace {

constexpr double kPixelLimit = 32767.0;

// Clamping comes before rounding because lround has no defined result for a value beyond long. NaN
// needs its own exit, since clamp would pass it through.
int ToPixel(double v) {
  if (!(v == v)) return static_cast<int>(kPixelLimit);  // NaN: far off the screen
  return static_cast<int>(std::lround(std::clamp(v, -kPixelLimit - 1.0, kPixelLimit)));
}


}  // namespace

// With scale 1, x = 0.5 lands on 0.5 * 200 + 320 = 420.
int PixelX(double x, double scale) { return ToPixel(x * kRadius / scale + kPointX); }
int PixelY(double y, double scale) { return ToPixel(kPointY - y * kRadius / scale); }

// Everything is built in a local frame and moved out only at the end, so a failed allocation
// leaves the caller's frame as it was.
bool BuildPlotFrame(const AnalysisSet& s, const LoadingMatrix& loadings, int axisX, int axisY, PlotFrame& frame) {
  const int n = s.varCount;
  const double* colX = loadings[axisX];
  const double* colY = loadings[axisY];
  if (n < 0 || !colX || !colY) return false;
  PlotFrame f;
  try {
    // One extra slot, because variables and places count from 1 and slot 0 stays unused.
    f.points.resize(static_cast<std::size_t>(n) + 1);
    f.order.resize(static_cast<std::size_t>(n) + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  f.axisX = axisX;
  f.axisY = axisY;
  f.count = n;
  const AnalysisOptions& o = s.options;
  double largestSd = 0.0;
  for (int v = 1; v <= n; ++v) {
    const double x = ShownValue(s, loadings, axisX, v, s.display.valueMode, kPlotRule);
    const double y = ShownValue(s, loadings, axisY, v, s.display.valueMode, kPlotRule);
    largestSd = std::max(largestSd, std::fabs(s.stdDevs[v]));
    f.points[static_cast<std::size_t>(v)].x = x;
    f.points[static_cast<std::size_t>(v)].y = y;
  }
  // Pixels wait for a second loop because the scale is known only after every variable was seen.
  // Testing the square also keeps scale 1 for a deviation so tiny that its square underflows to 0.
  if (o.showSdLength && largestSd * largestSd != 0.0) f.scaleX = f.scaleY = largestSd;
  std::vector<double> keys;
  try {
    keys.resize(static_cast<std::size_t>(n) + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int v = 1; v <= n; ++v) {
    PlotPoint& p = f.points[static_cast<std::size_t>(v)];
    p.px = PixelX(p.x, f.scaleX);
    p.py = PixelY(p.y, f.scaleY);
    // Sorting by value instead of pixel keeps points in order even when they round to the same
    // column.
    keys[static_cast<std::size_t>(v)] = p.x;
  }
  SortIndex(keys.data(), n, f.order.data());
  frame = std::move(f);
  return true;
}

PlotCoordinates CoordinatesAt(int x, int y, AxisDirection d, double scaleX, double scaleY) {
  // Screen y grows downward, hence the swapped difference. With the first axis pointing up (cosA
  // 0, sinA 1) and scale 1, pixel (319, 139) gives u = 100, w = 0.
  const double dx = x - kCrossX, dy = kCrossY - y;
  return {(dx * d.cosA + dy * d.sinA) * scaleX, (dy * d.cosA - dx * d.sinA) * scaleY};
}

// The field spans kRadius around both centres: 319 - 200 to 320 + 200 across, 239 - 200 to 240 +
// 200 down.
bool InCoordinateField(int x, int y) { return x >= 119 && x <= 520 && y >= 39 && y <= 440; }

int FindPointNear(const PlotFrame& frame, int x, int y, int start) {
  const int n = frame.count;
  if (n <= 0) return 0;
  if (start < 1 || start > n) start = 1;
  for (int k = 0; k < n; ++k) {
    // With n = 4 and start = 3 the places tried are 3, 4, 1, 2. Starting at the current place
    // keeps it selected where points overlap.
    const int place = (start - 1 + k) % n + 1;
    const PlotPoint& p = frame.pointAt(place);
    if (std::abs(p.px - x) <= 4 && std::abs(p.py - y) <= 4) return place;
  }
  return 0;
}

int PlaceUnderMouse(const PlotFrame& frame, int x, int y, int current, AxisDirection d) {
  const int found = FindPointNear(frame, x, y, current);
  if (found != 0) return found;
  const PlotCoordinates c = CoordinatesAt(x, y, d, frame.scaleX, frame.scaleY);
  // A point wins over an axis line; being close to either axis is enough for 0.
  return std::fabs(c.u) >= 4.0 && std::fabs(c.w) >= 4.0 ? frame.count + 1 : 0;
}

std::optional<AxisDirection> DragDirection(int x, int y) {
  const double dx = x - kCrossX, dy = y - kCrossY;
  const double r = std::sqrt(dx * dx + dy * dy);
  if (r == 0.0) return std::nullopt;
  // A release at (319, 139) has dy = -100 and r = 100, giving (0, 1), straight up.
  return AxisDirection{dx / r, -dy / r};
}

std::optional<int> PlaceAfterKey(std::uint16_t key, int current, int count) {
  // The count test also protects the clamps below, which need 1 <= count.
  if ((key & 0xFF) != 0 || count < 1) return std::nullopt;
  switch (key >> 8) {
    case key::scan::kHome: return 1;
    case key::scan::kUp:
    // From count + 1 (no point) this leads to the last place, from 0 to the first.
    case key::scan::kLeft: return std::clamp(current - 1, 1, count);
    case key::scan::kRight:
    case key::scan::kDown: return std::clamp(current + 1, 1, count);
    case key::scan::kEnd: return count;
    default: return std::nullopt;
  }
}

}  // namespace zk::plot
