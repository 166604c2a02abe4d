// The variance graph of the axisX-axisY plane (key G); see view_modes.h.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/graphics.h"
#include "platform/keys.h"
#include "tui/key_input.h"
#include "viewer/graphic_text.h"
#include "viewer/view_drawing.h"
#include "viewer/view_modes.h"

namespace zk::viewer {

namespace {

// Plots the sum of squared projections of vectors 1..N for every whole degree of the axisX-axisY
// plane, one pixel column per degree, and turns the plane to a direction picked with a cursor on
// the base line. The key loop draws the cursor, waits for a key, puts back the pixel and then acts
// on the key. The curve on the screen stays in the level's varianceCurve, so that a later draw can
// erase it, even after the mode has been left and reopened.
constexpr int kHelpRow = 440;
constexpr int kBaseY = 410;
constexpr int kCurveColour = 5, kCursorColour = 3, kMarkColour = 15;

// Copy mode lets a second pass in colour 0 erase a curve. The test a + 1 < size also holds for an
// empty f, where size - 1 would wrap round.
void drawCurve(const std::vector<int>& f, int colour) {
  platform::GraphicsSurface& g = platform::graphics();
  g.setWriteMode(platform::WriteMode::Copy);
  for (std::size_t a = 0; a + 1 < f.size(); ++a)
    g.line(static_cast<int>(a), kBaseY - f[a], static_cast<int>(a + 1), kBaseY - f[a + 1], colour);
}

class VarianceGraphMode {
 public:
  VarianceGraphMode(ViewLevel& level, ViewUi& ui) : level_(level), ui_(ui) {}

  void run() {
    DrawKeyLine(kHelpRow, VarianceKeyLine());
    draw();
    for (;;) {
      platform::graphics().putPixel(angle_, kBaseY, kCursorColour);
      const KeyCode key = tui::readKeyCode();
      const unsigned char c = CharOf(key);
      // Must come before handle, which may move angle_ or replace the curve that tells what the
      // cursor covered.
      restoreUnderCursor();
      if (c == key::kEsc) break;
      handle(key, c);
    }
    EraseRow(kHelpRow);
  }

 private:
  void draw() {
    OutText(370, kBaseY, "Varianzsumme Dim.:" + RightAligned(level_.axisX, 4), 7);
    // The old values are needed to erase the old curve, so this precedes the recomputation.
    if (!level_.varianceCurve.empty()) drawCurve(level_.varianceCurve, 0);
    level_.varianceCurve = VarianceCurve(level_);
    drawCurve(level_.varianceCurve, kCurveColour);
    platform::graphics().line(180, kBaseY, 180, kBaseY - 20, kMarkColour);
  }

  // What the cursor pixel covered: the curve where it runs along the base line, the 180 mark.
  void restoreUnderCursor() {
    int colour = 0;
    if (angle_ == 180) colour = kMarkColour;
    else if (angle_ < static_cast<int>(level_.varianceCurve.size()) && level_.varianceCurve[angle_] == 0)
      colour = kCurveColour;
    platform::graphics().putPixel(angle_, kBaseY, colour);
  }

  // m: the plain sum of all vectors onto the positive axisX.
  void sumOntoX() {
    double x = 0, y = 0;
    for (int v = 1; v <= level_.n; ++v) {
      x += level_.work[level_.axisX][v];
      y += level_.work[level_.axisY][v];
    }
    const double l = std::sqrt(x * x + y * y);
    // Sums 3 and 4 give l = 5, co = 0.6, si = 0.8: the new sums are 5 on axisX and 0 on axisY. A
    // zero sum has no direction and turns nothing.
    if (l > 0) RotatePlane(level_, level_.axisX, level_.axisY, x / l, y / l);
    RedrawPictureAndTable(level_);
    draw();
  }

  void handle(KeyCode key, unsigned char c) {
    if (c == 0) {
      if (ScanOf(key) == key::scan::kRight) angle_ = angle_ == 359 ? 0 : angle_ + 1;
      else if (ScanOf(key) == key::scan::kLeft) angle_ = angle_ == 0 ? 359 : angle_ - 1;
      else if (ScanOf(key) == key::scan::kIns) AddVector(level_);
      return;
    }
    if (c == key::kEnter) {
      // The direction under the cursor becomes axisX, so the old value at angle_ moves to column
      // 0.
      RotateByDegrees(level_, angle_);
      RedrawPictureAndTable(level_);
      draw();
    } else if (c == 'm' || c == 'M') {
      sumOntoX();
    } else {
      const int axisX = level_.axisX;
      HandleCommonKey(level_, ui_, key);
      // A common key may have cleared this row, as the log's error message does.
      DrawKeyLine(kHelpRow, VarianceKeyLine());
      if (level_.axisX != axisX) draw();
    }
  }

  ViewLevel& level_;
  ViewUi& ui_;
  // Degrees and pixel column at once, kept in 0..359 by wrapping at both ends.
  int angle_ = 0;
};

}  // namespace

std::vector<int> VarianceCurve(const ViewLevel& level) {
  std::vector<int> f(360);
  for (int alpha = 0; alpha < 360; ++alpha) {
    const double r = alpha * std::numbers::pi / 180, c = std::cos(r), s = std::sin(r);
    double sum = 0;
    for (int v = 1; v <= level.n; ++v) {
      // Projection onto direction alpha; a lone vector (0.6, 0.8) at 90 degrees gives p = 0.8 and
      // f = 6.
      const double p = level.work[level.axisX][v] * c + level.work[level.axisY][v] * s;
      sum += p * p;
    }
    const double scaled = 10 * sum;
    // The cap is applied before rounding so the result fits an int; an infinite or NaN sum is
    // plotted as 0.
    f[static_cast<std::size_t>(alpha)] = std::isfinite(scaled) ? static_cast<int>(std::lround(std::min(scaled, 1e6))) : 0;
  }
  return f;
}

void VarianceGraph(ViewLevel& level, ViewUi& ui) { VarianceGraphMode(level, ui).run(); }

}  // namespace zk::viewer
