// Drawing of the loadings plot; see plot_picture.h. Where the points lie is plot_geometry.cpp,
// the texts are plot_labels.cpp.
#include "plot/plot_picture.h"

#include <cmath>
#include <string>

#include "platform/bitmap_font.h"
#include "plot/plot_labels.h"

namespace zk::plot {

namespace {

using platform::GraphicsImage;
using platform::GraphicsSurface;
using platform::WriteMode;

constexpr int kCoordinateColumn = 60, kLabelColumn = 10, kStatusRow = 29, kCoordinateAttribute = 0x23;
constexpr int kTickStep = 20, kTickCount = 10;

int Round(double v) { return static_cast<int>(std::lround(v)); }

// One axis through the centre along (ex, ey) with its ticks along (nx, ny), in copy mode.
void DrawAxisWithTicks(GraphicsSurface& g, double ex, double ey, double nx, double ny, int colour) {
  g.line(Round(kCrossX - kRadius * ex), Round(kCrossY - kRadius * ey), Round(kCrossX + kRadius * ex),
         Round(kCrossY + kRadius * ey), colour);
  // 21 ticks from -10 to 10; 10 steps of 20 pixels reach kRadius, so the outermost ticks sit on
  // the ends of the axis. The remainder test holds for negative i and 0 too: -10, -5, 0, 5 and 10
  // get the long ticks.
  for (int i = -kTickCount; i <= kTickCount; ++i) {
    const double cx = kCrossX + kTickStep * i * ex, cy = kCrossY + kTickStep * i * ey;
    const int reach = i % 5 == 0 ? 5 : 2;
    g.line(Round(cx - reach * nx), Round(cy - reach * ny), Round(cx + reach * nx), Round(cy + reach * ny), colour);
  }
}

// Adds the pixels drawn on `layer` to the image as `colour` (exclusive or), each once.
void AddLayer(GraphicsImage& image, const GraphicsSurface& layer, int colour) {
  // Source and image share one index, so the layer must have the same width and height as the
  // image. A pixel where a line and its ticks overlap is still one non-zero entry and is combined
  // once; drawn twice in exclusive or, it would vanish.
  const std::uint8_t* src = layer.pixels();
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    if (src[i] != 0) image.pixels[i] = static_cast<std::uint8_t>(image.pixels[i] ^ colour);
}

}  // namespace

// Only the mark value 1 counts as marked; every other value takes the unmarked colour.
int PointColour(const AnalysisSet& s, int var) { return s.varMarks[var] == 1 ? kMarkedPointColour : kUnmarkedColour; }
int LabelColour(const AnalysisSet& s, int var) { return s.varMarks[var] == 1 ? kTextColour : kUnmarkedColour; }

void DrawPicture(GraphicsSurface& g, const PlotFrame& frame) {
  g.clear(0);
  g.setWriteMode(WriteMode::Copy);
  const std::string sx = ScaleText(frame.scaleX), sy = ScaleText(frame.scaleY);
  g.text(525, 248, sx, kTextColour);
  g.text(100, 248, "-" + sx, kTextColour);
  g.text(323, 39, sy, kTextColour);
  g.text(323, 439, "-" + sy, kTextColour);
  g.line(0, 460, GraphicsSurface::kWidth - 1, 460, kTextColour);
  g.line(0, 458, GraphicsSurface::kWidth - 1, 458, kTextColour);
  const std::string blocks(5, '\xDC');  // ▄
  g.text(10, 10, LegendText(frame.axisX), kTextColour);
  g.text(100, 10, blocks, kFirstAxisColour);
  g.text(10, 25, LegendText(frame.axisY), kTextColour);
  g.text(100, 25, blocks, kSecondAxisColour);
}

void DrawPoints(GraphicsSurface& g, const AnalysisSet& s, const PlotFrame& frame) {
  g.setWriteMode(WriteMode::Copy);
  // Variables count from 1, and points, marks and names share that index; entry 0 of points is not
  // drawn.
  for (int v = 1; v <= frame.count; ++v) {
    const PlotPoint& p = frame.points[static_cast<std::size_t>(v)];
    g.bar(p.px - 1, p.py - 1, p.px + 1, p.py + 1, PointColour(s, v));
  }
}

GraphicsImage AxisCrossImage(AxisDirection d) {
  GraphicsImage image;
  image.width = GraphicsSurface::kWidth;
  image.height = GraphicsSurface::kHeight;
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
  GraphicsSurface layer;
  // With cosA = 1 and sinA = 0 the first axis runs along (1, 0) with upright ticks, the second
  // along (0, 1) with level ones.
  const double c = d.cosA, s = d.sinA;
  // Screen y grows downwards: the first axis runs along (c, −s), the second along (s, c).
  DrawAxisWithTicks(layer, c, -s, s, c, 1);
  AddLayer(image, layer, kFirstAxisColour);
  // The layer must be blank before each next part, or the first axis would be added again in the
  // second colour. Where parts of different colours cross, the colours combine: 3 and 1 give 2.
  layer.clear(0);
  DrawAxisWithTicks(layer, s, c, c, -s, 1);
  AddLayer(image, layer, kSecondAxisColour);
  layer.clear(0);
  // The radii come out as 200, 141 (from 141.4) and 68. The circles share one layer because they
  // share one colour.
  for (double f : {1.0, 0.707, 0.34}) layer.circle(kCrossX, kCrossY, Round(kRadius * f), 1);
  AddLayer(image, layer, kCircleColour);
  return image;
}

void XorImage(GraphicsSurface& g, const GraphicsImage& image) { g.putImage(0, 0, image, WriteMode::Xor); }

void DrawCellText(GraphicsSurface& g, int column, int row, std::string_view cp437, int attribute) {
  // Without this return, an empty text would give the bar a right edge one pixel left of its left
  // edge.
  if (cp437.empty()) return;
  // Column 60, row 29 starts at pixel (480, 464) and fills the last 16 of the screen's 480 lines.
  const int x0 = column * 8, y0 = row * 16;
  // The low four bits are the foreground, the next four the background: 0x23 gives 3 on 2, and a
  // plain colour such as 15 gives 15 on 0.
  const int fg = attribute & 15, bg = (attribute >> 4) & 15;
  g.bar(x0, y0, x0 + 8 * static_cast<int>(cp437.size()) - 1, y0 + 15, bg);
  const platform::BitmapFont& font = platform::windowTextFont();
  // The glyph pixels must replace the background even if the caller is in exclusive-or mode, so
  // the mode is kept here and put back at the end.
  const WriteMode mode = g.writeMode();
  g.setWriteMode(WriteMode::Copy);
  int x = x0;
  // Unsigned, so that CP437 codes above 127 do not become negative glyph numbers.
  for (unsigned char ch : cp437) {
    const std::uint8_t* rows = font.glyph(ch);
    // The second bound keeps a taller font inside the 16-line cell. Bit 0x80 is the leftmost pixel
    // of a glyph row.
    for (int r = 0; r < font.height && r < 16; ++r)
      for (int b = 0; b < 8; ++b)
        if (rows[r] & (0x80 >> b)) g.putPixel(x + b, y0 + r, fg);
    x += 8;
  }
  g.setWriteMode(mode);
}

void ShowCoordinates(GraphicsSurface& g, PlotCoordinates c) {
  DrawCellText(g, kCoordinateColumn, kStatusRow, CoordinateText(c), kCoordinateAttribute);
}

void ShowPointLabel(GraphicsSurface& g, const AnalysisSet& s, int var) {
  DrawCellText(g, kLabelColumn, kStatusRow, StatusLabel(s, var), LabelColour(s, var));
}

void ShowDragNote(GraphicsSurface& g, std::string_view cp437) {
  std::string text(cp437);
  // The padding overwrites what a longer earlier note left. 48 columns from column 10 end at 57,
  // short of the coordinates at column 60.
  text.resize(kDragNoteWidth, ' ');
  DrawCellText(g, kLabelColumn, kStatusRow, text, kCoordinateAttribute);
}

// The empty note is padded to 48 blanks before it reaches DrawCellText, so the early return for
// empty text does not apply; the cells keep background 2.
void ClearDragNote(GraphicsSurface& g) { ShowDragNote(g, ""); }

void WriteCaptionBeside(GraphicsSurface& g, const AnalysisSet& s, const PlotFrame& frame, int var) {
  const PlotPoint& p = frame.points[static_cast<std::size_t>(var)];
  g.text(p.px + 2, p.py - 8, PointCaption(s, var), LabelColour(s, var));
}

void WriteCaptionAt(GraphicsSurface& g, const AnalysisSet& s, const PlotFrame& frame, int var, int x, int y) {
  const PlotPoint& p = frame.points[static_cast<std::size_t>(var)];
  const std::string caption = PointCaption(s, var);
  const WriteMode mode = g.writeMode();
  g.setWriteMode(WriteMode::Copy);
  // Left of the point the caption ends at x: four characters released at x = 200 start at 168. The
  // line starts 2 pixels from the centre, just outside the 3 x 3 square, and aims 4 pixels below
  // the top of the text. A release straight above or below the point takes the other branch.
  if (x < p.px) {
    g.line(p.px - 2, p.py, x + 2, y + 4, kTextColour);
    g.text(x - 8 * static_cast<int>(caption.size()), y, caption, LabelColour(s, var));
  } else {
    g.line(p.px + 2, p.py, x, y + 4, kTextColour);
    g.text(x, y, caption, LabelColour(s, var));
  }
  g.setWriteMode(mode);
}

void XorPointHighlight(GraphicsSurface& g, const PlotPoint& p) {
  GraphicsImage square;
  // 7 x 7 pixels, hence the 49 entries, centred on the point and so 2 pixels wider than its square
  // on each side. Exclusive or with 15 turns colour 14 into 1, and a second call turns it back.
  square.width = square.height = 7;
  square.pixels.assign(49, kTextColour);
  g.putImage(p.px - 3, p.py - 3, square, WriteMode::Xor);
}

void XorDragMark(GraphicsSurface& g, int x, int y) {
  // A second call with the same x and y takes the mark away, so the caller must keep the position
  // until then. The surface's own mode is restored afterwards.
  const WriteMode mode = g.writeMode();
  g.setWriteMode(WriteMode::Xor);
  g.circle(x, y, 5, kTextColour);
  g.setWriteMode(mode);
}

void XorRubberBand(GraphicsSurface& g, int x, int y) {
  const WriteMode mode = g.writeMode();
  g.setWriteMode(WriteMode::Xor);
  // To move the band, call with the old end first, which erases it, and then with the new one.
  g.line(kCrossX, kCrossY, x, y, kTextColour);
  g.setWriteMode(mode);
}

}  // namespace zk::plot
