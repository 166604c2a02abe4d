// The graphics surface: lines with both ends and exclusive-or drawing that undoes itself,
// circles, bars, text from the 8 x 8 font, captured images, far-off lines, and the PNG of the
// surface read back with libpng.
#include <gtest/gtest.h>

#include "platform/bitmap_font.h"
#include "platform/graphics.h"
#include "platform/png_writer.h"
#include "tests/viewer/picture_check.h"

namespace zk::platform {
namespace {

// Draws on a fresh surface in each test and judges the result by reading pixels back. The tests
// rely on a new surface being filled with colour 0 and on a write mode staying in force until it
// is changed, so the order of drawing and mode calls matters. Counting scans the whole surface, so
// a stray pixel far from the figure is caught too. The last test sends the pixels and palette
// through the PNG encoder and a separate decoder.
int count(const GraphicsSurface& g, int colour) {
  int n = 0;
  for (int y = 0; y < GraphicsSurface::kHeight; ++y)
    for (int x = 0; x < GraphicsSurface::kWidth; ++x) n += g.pixel(x, y) == colour;
  return n;
}

TEST(GraphicsSurface, LinesIncludeBothEndsAndTouchEachPixelOnce) {
  struct Case {
    // The expected count is the longer of the two distances plus one: from (20, 10) to (0, 0) that
    // is 20 + 1 = 21.
    int x1, y1, x2, y2, pixels;
  } cases[] = {
      {10, 10, 10, 10, 1}, {0, 0, 9, 0, 10}, {5, 0, 5, 19, 20}, {0, 0, 9, 9, 10}, {20, 10, 0, 0, 21}, {120, 100, 220, 100, 101},
  };
  for (const auto& c : cases) {
    GraphicsSurface g;
    g.line(c.x1, c.y1, c.x2, c.y2, 3);
    EXPECT_EQ(count(g, 3), c.pixels) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    EXPECT_EQ(g.pixel(c.x1, c.y1), 3);
    EXPECT_EQ(g.pixel(c.x2, c.y2), 3);
    // A pixel visited twice in this pass would go from 3 to 0 and back to 3, and the count of
    // zeros would fall short.
    g.setWriteMode(WriteMode::Xor);
    g.line(c.x1, c.y1, c.x2, c.y2, 3);
    EXPECT_EQ(count(g, 0), GraphicsSurface::kWidth * GraphicsSurface::kHeight);
  }
}

TEST(GraphicsSurface, ExclusiveOrMixesWithWhatIsThere) {
  GraphicsSurface g;
  g.line(0, 5, 100, 5, 7);  // an axis in colour 7
  g.setWriteMode(WriteMode::Xor);
  g.line(50, 0, 50, 10, 2);  // a vector crossing it
  // 7 ^ 2 is 5 at the crossing; the second drawing gives 5 ^ 2 = 7, so the axis comes back whole.
  EXPECT_EQ(g.pixel(50, 5), 7 ^ 2);
  EXPECT_EQ(g.pixel(50, 4), 2);
  g.line(50, 0, 50, 10, 2);
  EXPECT_EQ(g.pixel(50, 5), 7);
  EXPECT_EQ(g.pixel(50, 4), 0);
}

TEST(GraphicsSurface, CirclesInExclusiveOrUndoThemselves) {
  GraphicsSurface g;
  g.setWriteMode(WriteMode::Xor);
  // Radius 0 puts all mirrored points on one pixel, which must be toggled an odd number of times
  // to show 9.
  for (int r : {0, 1, 5, 100}) {
    g.circle(320, 240, r, 9);
    EXPECT_EQ(g.pixel(320 + r, 240), 9) << r;
    EXPECT_EQ(g.pixel(320, 240 - r), 9) << r;
    g.circle(320, 240, r, 9);
    EXPECT_EQ(count(g, 0), GraphicsSurface::kWidth * GraphicsSurface::kHeight) << r;
  }
}

TEST(GraphicsSurface, FarOffLinesAreCutToTheSurface) {
  GraphicsSurface g;
  // The ends lie 4000000000 apart, more than a 32-bit int can hold.
  g.line(-2000000000, 240, 2000000000, 240, 4);  // would take for ever pixel by pixel
  EXPECT_EQ(count(g, 4), GraphicsSurface::kWidth);
  g.line(-50, -50, -10, -10, 5);
  EXPECT_EQ(count(g, 5), 0);
}

TEST(GraphicsSurface, BarsTextAndImages) {
  GraphicsSurface g;
  g.bar(639, 479, 630, 470, 6);  // corners in either order, clipped
  g.bar(600, 470, 700, 500, 6);
  EXPECT_EQ(g.pixel(639, 479), 6);
  EXPECT_EQ(g.pixel(600, 470), 6);
  g.text(0, 0, "A", 15);
  const std::uint8_t* glyph = graphicsFont().glyph('A');
  for (int r = 0; r < 8; ++r)
    for (int b = 0; b < 8; ++b) EXPECT_EQ(g.pixel(b, r), (glyph[r] & (0x80 >> b)) ? 15 : 0);
  // Both corners belong to the capture, so 0 to 7 gives 8 columns.
  const GraphicsImage img = g.capture(0, 0, 7, 7);
  ASSERT_EQ(img.width, 8);
  g.putImage(100, 100, img, WriteMode::Xor);
  g.putImage(100, 100, img, WriteMode::Xor);
  EXPECT_EQ(g.pixel(100 + 3, 100 + 3), 0);
  g.putImage(100, 100, img, WriteMode::Copy);
  EXPECT_EQ(g.capture(100, 100, 107, 107).pixels, img.pixels);
}

TEST(GraphicsSurface, PngHoldsThePixelsAndThePalette) {
  GraphicsSurface g;
  // Sixteen bars of 40 columns fill the width of 640; column c * 40 + 20 samples the inside of bar
  // c.
  for (int c = 0; c < 16; ++c) g.bar(c * 40, 0, c * 40 + 39, 479, c);
  std::string png, error;
  ASSERT_TRUE(encodeIndexedPng(GraphicsSurface::kWidth, GraphicsSurface::kHeight, g.pixels(), g.palette(), png, &error))
      << error;
  const test::Picture p = test::readPngBytes(png);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(p.height, 480);
  for (int c = 0; c < 16; ++c) EXPECT_EQ(p.colourAt(c * 40 + 20, 240), c);
  // The VGA palette: colour 5 magenta, 7 light grey, 8 dark grey.
  const auto& pal = GraphicsSurface::defaultPalette();
  EXPECT_EQ(pal[5], (Rgb8{170, 0, 170}));
  EXPECT_EQ(pal[7], (Rgb8{170, 170, 170}));
  EXPECT_EQ(pal[8], (Rgb8{85, 85, 85}));
  EXPECT_EQ(pal[15], (Rgb8{255, 255, 255}));
}

}  // namespace
}  // namespace zk::platform
