// The graphics surface and the program-wide graphics screen; see graphics.h. The SDL window
// that shows it is window_backend.cpp, the PNG encoding png_writer.cpp.
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/bitmap_font.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/png_writer.h"
#include "platform/text_screen.h"
#include "platform/window_backend.h"

namespace zk::platform {

// ---- the surface ----

const std::array<Rgb8, GraphicsSurface::kColours>& GraphicsSurface::defaultPalette() {
  // The VGA palette of the text screen, 6-bit values widened to 8 bits.
  static const std::array<Rgb8, kColours> pal = [] {
    std::array<Rgb8, kColours> p{};
    const auto& six = TextScreen::defaultPalette();
    // Adding 31, half of 63, rounds to the nearest value: 0 stays 0, 42 becomes 170 and 63 becomes
    // 255.
    auto widen = [](std::uint8_t v) { return static_cast<std::uint8_t>((v * 255 + 31) / 63); };
    for (int i = 0; i < kColours; ++i) p[i] = {widen(six[i].r), widen(six[i].g), widen(six[i].b)};
    return p;
  }();
  return pal;
}

GraphicsSurface::GraphicsSurface()
    : pixels_(static_cast<std::size_t>(kWidth) * kHeight, 0), palette_(defaultPalette()) {}

// Points outside the surface read as colour 0, which lets capture copy a region that hangs over
// the edge.
std::uint8_t GraphicsSurface::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0;
  return pixels_[static_cast<std::size_t>(y) * kWidth + x];
}

// Clips to the surface, so the callers need no range checks of their own. Exclusive-or twice with
// one colour restores the pixel: 12 ^ 10 is 6, and 6 ^ 10 is 12 again. Copy mode stores the colour
// unmasked, so callers reduce it to 0-15 first. They also advance generation_, which plot leaves
// alone.
void GraphicsSurface::plot(int x, int y, std::uint8_t colour, WriteMode mode) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  std::uint8_t& p = pixels_[static_cast<std::size_t>(y) * kWidth + x];
  p = mode == WriteMode::Xor ? static_cast<std::uint8_t>((p ^ colour) & 15) : colour;
}

// The new generation is what tells presentGraphics that there is something to show; it advances
// even when the point is clipped.
void GraphicsSurface::putPixel(int x, int y, int colour) {
  plot(x, y, static_cast<std::uint8_t>(colour & 15), mode_);
  ++generation_;
}

namespace {

// Lines with a coordinate beyond this are clipped before drawing. Below it the differences stay
// under 65535, so the int arithmetic in line cannot overflow and the walk over invisible pixels
// stays short.
constexpr long kDirectLimit = 32767;

// Cuts the line (x1,y1)-(x2,y2) to the rectangle [lo, hi] in both axes (Liang-Barsky), for
// lines whose ends lie very far outside the surface. False when nothing of it is inside.
bool clipFarLine(double& x1, double& y1, double& x2, double& y2, double loX, double loY, double hiX, double hiY) {
  // t0 and t1 are the fractions of the line where the part inside begins and ends. Each edge with
  // negative p is one the line enters through and can raise t0; positive p can lower t1. For x
  // from -100000 to 100000 and loX -2, t is -99998 / -200000, so t0 becomes 0.49999.
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - loX, hiX - x1, y1 - loY, hiY - y1};
  for (int i = 0; i < 4; ++i) {
    // The line runs parallel to this edge: it is either wholly outside it or not limited by it,
    // and dividing by p must be avoided.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  const double nx1 = x1 + t0 * dx, ny1 = y1 + t0 * dy, nx2 = x1 + t1 * dx, ny2 = y1 + t1 * dy;
  x1 = nx1, y1 = ny1, x2 = nx2, y2 = ny2;
  return true;
}

}  // namespace

void GraphicsSurface::line(int x1, int y1, int x2, int y2, int colour) {
  ++generation_;
  const auto c = static_cast<std::uint8_t>(colour & 15);
  if (std::max(std::max(std::labs(x1), std::labs(x2)), std::max(std::labs(y1), std::labs(y2))) > kDirectLimit) {
    double fx1 = x1, fy1 = y1, fx2 = x2, fy2 = y2;
    // The rectangle reaches two pixels past each border, so ends cut there are still off the
    // surface after rounding.
    if (!clipFarLine(fx1, fy1, fx2, fy2, -2, -2, kWidth + 1, kHeight + 1)) return;
    x1 = static_cast<int>(std::lround(fx1)), y1 = static_cast<int>(std::lround(fy1));
    x2 = static_cast<int>(std::lround(fx2)), y2 = static_cast<int>(std::lround(fy2));
  }
  // Bresenham: every pixel of the line once, both ends included.
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  // For (0,0)-(3,1) err starts at 2 and the points are (0,0), (1,0), (2,1), (3,1). Both tests
  // below use the e2 taken before either step, so one round can move diagonally.
  int err = dx + dy;
  for (;;) {
    plot(x1, y1, c, mode_);
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void GraphicsSurface::circle(int cx, int cy, int radius, int colour) {
  ++generation_;
  const auto c = static_cast<std::uint8_t>(colour & 15);
  // A negative radius draws nothing, and the upper bound limits the point list. Radius 0 gives
  // eight equal points, which shrink to one.
  if (radius < 0 || radius > 4 * kWidth) return;
  // Midpoint circle; the eight symmetric points meet at the octant borders, so the points are
  // collected first and each is drawn once (which matters in exclusive-or mode).
  std::vector<std::pair<int, int>> points;
  int x = radius, y = 0, err = 1 - radius;
  while (x >= y) {
    const std::pair<int, int> octants[8] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
    for (const auto& [ox, oy] : octants) points.emplace_back(cx + ox, cy + oy);
    ++y;
    // A negative err keeps x; otherwise x moves inwards by one. Radius 3 yields (3,0), (3,1),
    // (2,2) and their mirror images.
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
  // std::unique drops only neighbouring duplicates, so the sort has to come first.
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  for (const auto& [px, py] : points) plot(px, py, c, mode_);
}

void GraphicsSurface::bar(int x1, int y1, int x2, int y2, int colour) {
  ++generation_;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Clipping can leave an empty range: x from -20 to -5 becomes 0 to -5, and the fill count is
  // then held at 0. The fill overwrites whatever mode_ says.
  x1 = std::max(x1, 0), y1 = std::max(y1, 0);
  x2 = std::min(x2, kWidth - 1), y2 = std::min(y2, kHeight - 1);
  const auto c = static_cast<std::uint8_t>(colour & 15);
  for (int y = y1; y <= y2; ++y)
    std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * kWidth + x1, std::max(0, x2 - x1 + 1), c);
}

void GraphicsSurface::clear(int colour) {
  ++generation_;
  std::fill(pixels_.begin(), pixels_.end(), static_cast<std::uint8_t>(colour & 15));
}

// Only set bits are drawn, the highest bit being the leftmost pixel, so the background shows
// through. Text is copied even when mode_ is exclusive-or.
void GraphicsSurface::text(int x, int y, std::string_view cp437, int colour) {
  ++generation_;
  const BitmapFont& font = graphicsFont();
  const auto c = static_cast<std::uint8_t>(colour & 15);
  for (unsigned char ch : cp437) {
    if (x >= kWidth) break;
    const std::uint8_t* rows = font.glyph(ch);
    for (int r = 0; r < 8; ++r)
      for (int b = 0; b < 8; ++b)
        if (rows[r] & (0x80 >> b)) plot(x + b, y + r, c, WriteMode::Copy);
    x += 8;
  }
}

// Both corners belong to the region: x from 10 to 19 gives a width of 10. The size is limited to
// that of the surface.
GraphicsImage GraphicsSurface::capture(int x1, int y1, int x2, int y2) const {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  GraphicsImage img;
  img.width = std::clamp(x2 - x1 + 1, 0, kWidth);
  img.height = std::clamp(y2 - y1 + 1, 0, kHeight);
  img.pixels.resize(static_cast<std::size_t>(img.width) * img.height);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) img.pixels[static_cast<std::size_t>(y) * img.width + x] = pixel(x1 + x, y1 + y);
  return img;
}

void GraphicsSurface::putImage(int x, int y, const GraphicsImage& image, WriteMode mode) {
  ++generation_;
  // An image with fewer pixels than its size claims is not drawn, as the loops would read past its
  // end.
  if (image.pixels.size() < static_cast<std::size_t>(image.width) * image.height) return;
  for (int iy = 0; iy < image.height; ++iy)
    for (int ix = 0; ix < image.width; ++ix)
      plot(x + ix, y + iy, image.pixels[static_cast<std::size_t>(iy) * image.width + ix] & 15, mode);
}

// The index wraps, so 17 sets entry 1. A palette change alters no pixel, yet must count as a new
// generation to reach the display.
void GraphicsSurface::setPaletteEntry(int index, Rgb8 colour) {
  palette_[index & 15] = colour;
  ++generation_;
}

// ---- the program-wide graphics screen ----

namespace {

constexpr std::uint64_t kMinShowIntervalMs = 16;

struct GraphicsState {
  GraphicsSurface surface;
  std::unique_ptr<GraphicsDisplay> display;
  // open ends with closeGraphics, while used stays set from the first successful opening.
  bool open = false, used = false;
  std::uint64_t shownGeneration = 0, lastShowMs = 0;
  // What the display showed when it was closed (headless runs through an SDL window).
  std::vector<std::uint8_t> closedRgb;
  int closedWidth = 0, closedHeight = 0;
};

// Never destroyed: the exit handlers that write the headless snapshot may run after static
// destructors.
GraphicsState& state() {
  static GraphicsState* s = new GraphicsState;
  return *s;
}

// Needs a display. Recording the generation lets presentGraphics skip an unchanged picture.
void show(GraphicsState& s) {
  s.display->show(s.surface);
  s.shownGeneration = s.surface.generation();
  s.lastShowMs = backend().nowMs();
}

}  // namespace

bool Backend::openGraphicsDisplay(std::unique_ptr<GraphicsDisplay>& display, std::string& error) {
  display = makeSdlGraphicsWindow(false, error);
  return display != nullptr;
}

bool Backend::graphicsDisplayAvailable(std::string& error) { return sdlVideoAvailable(false, error); }

bool graphicsAvailable(std::string& error) { return state().open || backend().graphicsDisplayAvailable(error); }

bool openGraphics(std::string& error) {
  GraphicsState& s = state();
  if (s.open) return true;
  // This blanks the surface and restores the palette even if opening then fails. It also replaces
  // the generation counter, which show brings back in step with shownGeneration.
  s.surface = GraphicsSurface();
  std::unique_ptr<GraphicsDisplay> display;
  if (!backend().openGraphicsDisplay(display, error)) return false;
  s.display = std::move(display);
  s.open = s.used = true;
  s.closedRgb.clear();
  // A backend may report success without a display; drawing then goes to the surface alone.
  if (s.display) show(s);
  return true;
}

void closeGraphics() {
  GraphicsState& s = state();
  if (!s.open) return;
  if (s.display) {
    // The last changes may still be waiting for the show interval, so they are shown before the
    // snapshot is taken and the display released.
    show(s);
    if (backend().headless()) s.display->snapshot(s.closedRgb, s.closedWidth, s.closedHeight);
  }
  s.display.reset();
  s.open = false;
}

bool graphicsOpen() { return state().open; }
bool graphicsUsed() { return state().used; }
GraphicsSurface& graphics() { return state().surface; }

void presentGraphics(bool force) {
  GraphicsState& s = state();
  if (!s.open || !s.display || s.surface.generation() == s.shownGeneration) return;
  // An update skipped here is not lost: the generations still differ, so a later call shows it.
  // force lifts the interval but not the test for changes.
  if (!force && backend().nowMs() - s.lastShowMs < kMinShowIntervalMs) return;
  show(s);
}

void pollGraphicsInput(std::deque<InputEvent>& out) {
  GraphicsState& s = state();
  if (s.open && s.display && s.display->hasOwnInput()) s.display->poll(out);
}

bool graphicsHasOwnInput() {
  const GraphicsState& s = state();
  return s.open && s.display && s.display->hasOwnInput();
}

// The picture comes from the open display, else from the one kept at closing, else from the
// surface itself. A display that gives no snapshot also falls back to the surface.
bool writeGraphicsSnapshot(const std::string& path, std::string* error) {
  GraphicsState& s = state();
  std::string png;
  std::vector<std::uint8_t> rgb;
  int w = 0, h = 0;
  bool ok = false;
  if (s.open && s.display) {
    show(s);
    if (s.display->snapshot(rgb, w, h)) ok = encodeRgbPng(w, h, rgb.data(), png, error);
    else ok = encodeIndexedPng(GraphicsSurface::kWidth, GraphicsSurface::kHeight, s.surface.pixels(),
                               s.surface.palette(), png, error);
  } else if (!s.closedRgb.empty()) {
    ok = encodeRgbPng(s.closedWidth, s.closedHeight, s.closedRgb.data(), png, error);
  } else {
    ok = encodeIndexedPng(GraphicsSurface::kWidth, GraphicsSurface::kHeight, s.surface.pixels(), s.surface.palette(),
                          png, error);
  }
  // Nothing is written unless the encoding succeeded, so a failed one leaves an existing file
  // alone.
  return ok && writeFileAtomic(path, png, error);
}

}  // namespace zk::platform
