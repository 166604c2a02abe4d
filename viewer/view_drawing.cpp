// The viewer's screen; see view_drawing.h.
#include "viewer/view_drawing.h"

#include <cmath>

#include "platform/graphics.h"
#include "viewer/graphic_text.h"
#include "viewer/projection.h"

namespace zk::viewer {

namespace {

constexpr int kAxisColour = 7;
constexpr int kSumColour = 7;
constexpr int kHeaderColour = 8;
// These are StillPixel(0, 0) and SpinPixel(0, 0), for example 100 * 2.5 + 120 = 370, and must
// change together with those formulas.
constexpr Pixel kStillOrigin{120, 100}, kSpinOrigin{370, 100};

platform::GraphicsSurface& surface() { return platform::graphics(); }

void line(Pixel a, Pixel b, int colour) { surface().line(a.x, a.y, b.x, b.y, colour); }

int vectorColour(const ViewLevel& level, int v) { return ScreenColour(level.vectorColour[v]); }

// Drawn once per whole screen and not with each frame: a vector line crossing an axis in
// exclusive-or mode gives the axis pixels back when it is drawn a second time.
void drawSpinAxes() {
  surface().setWriteMode(platform::WriteMode::Copy);
  line(SpinPixel(-1, 0), SpinPixel(1, 0), kAxisColour);
  line(SpinPixel(0, -1), SpinPixel(0, 1), kAxisColour);
}

// Starting from 1..N makes vectors of equal depth come out in number order, whatever order was
// left before. spinD must already hold the current projection.
void resetDrawOrder(ViewLevel& level) {
  for (int v = 0; v <= kMaxVectors; ++v) level.drawOrder[v] = v;
  SortByDepth(level.spinD, level.drawOrder, level.n);
}

// The next frame erases by drawing these same lines again, so the stored coordinates must be
// exactly those on the screen. spinDrawn tells how many vectors have such a line.
void takeFrameAsPrevious(ViewLevel& level) {
  level.prevA = level.spinA;
  level.prevB = level.spinB;
  level.prevDrawOrder = level.drawOrder;
  level.spinDrawn = level.n;
  viewerState().lastDrawn = &level;
}

double sumOfSquares(const Grid& m, int n, int axis) {
  double s = 0;
  for (int v = 1; v <= n; ++v) s += m[axis][v] * m[axis][v];
  return s;
}

void drawTableHeader(const ViewLevel& level) {
  OutText(8, kTableTop, "kum.Lad", kHeaderColour);
  OutText(56, kTableTop, "Ladng.", kHeaderColour);
  for (int v = 1; v <= level.n; ++v) OutText(TableColumnX(v), kTableTop, level.names[v] + "      ", level.vectorColour[v]);
}

}  // namespace

// For a vector with 0.6 on axis 1 and -0.8 on axis 2, the value on axis 2 is -0.8, 0.64, -0.64 and
// 1.00 in modes 1 to 4. An unknown mode gives the coordinate.
double ModeValue(const Grid& m, int mode, int axis, int vector) {
  const double x = m[axis][vector];
  switch (mode) {
    case 2: return x * x;
    case 3: return x * std::fabs(x);
    case 4: {
      double s = 0;
      for (int k = 1; k <= axis; ++k) s += m[k][vector] * m[k][vector];
      return s;
    }
    default: return x;
  }
}

int ModeValueColour(int mode, double value) {
  const double a = std::fabs(value);
  if (mode == 4) return a > 0.8 ? 8 : a > 0.5 ? 7 : 15;
  return a > 0.707 ? 15 : a > 0.5 ? 7 : 8;
}

// The names are padded to 18 characters so that each covers the one before it; with "Anzeige:"
// they fill the 26 characters HideTable erases.
const char* ModeName(int mode) {
  switch (mode) {
    case 2: return "Ladungsquadrate   ";
    case 3: return "+- Ladungsquadrate";
    case 4: return "kum.Kommunalitaet ";
    default: return "Koordinaten/Ladung";
  }
}

void DrawStillPanel(ViewLevel& level) {
  platform::GraphicsSurface& g = surface();
  g.setWriteMode(platform::WriteMode::Copy);
  // The work matrix may have changed since the last drawing, so the old lines are found from their
  // stored end pixels. They go before the axes are drawn, as erasing in colour 0 also cuts the
  // axes.
  for (int v = 1; v <= level.stillDrawn; ++v) line(kStillOrigin, {level.stillX[v], level.stillY[v]}, 0);
  line(StillPixel(-1, 0), StillPixel(1, 0), kAxisColour);
  line(StillPixel(0, -1), StillPixel(0, 1), kAxisColour);
  for (int v = 1; v <= level.n; ++v) {
    const Pixel p = StillPixel(level.work[level.axisX][v], level.work[level.axisY][v]);
    line(kStillOrigin, p, vectorColour(level, v));
    level.stillX[v] = p.x;
    level.stillY[v] = p.y;
  }
  // Kept apart from n because n may grow before the next drawing, and a new vector has no old line
  // to erase.
  level.stillDrawn = level.n;
}

// None of these lines may be on the screen yet, since a second exclusive-or drawing would remove
// them. The projection and draw order must have been computed before.
void DrawSpinFull(ViewLevel& level) {
  platform::GraphicsSurface& g = surface();
  g.setWriteMode(platform::WriteMode::Xor);
  for (int i = 1; i <= level.n; ++i) {
    const int v = level.drawOrder[i];
    line(kSpinOrigin, SpinPixel(level.spinA[v], level.spinB[v]), vectorColour(level, v));
  }
  g.setWriteMode(platform::WriteMode::Copy);
  takeFrameAsPrevious(level);
}

void DrawSpinFrame(ViewLevel& level) {
  if (viewerState().lastDrawn != &level) resetDrawOrder(level);
  platform::GraphicsSurface& g = surface();
  g.setWriteMode(platform::WriteMode::Xor);
  for (int i = 1; i <= level.n; ++i) {
    const int v = level.drawOrder[i];
    const int colour = vectorColour(level, v);
    // A vector added since the last frame has no old line, and drawing one would leave it
    // standing. The old line vanishes only if it is drawn in the colour it was put up with.
    if (v <= level.spinDrawn) line(kSpinOrigin, SpinPixel(level.prevA[v], level.prevB[v]), colour);
    line(kSpinOrigin, SpinPixel(level.spinA[v], level.spinB[v]), colour);
  }
  g.setWriteMode(platform::WriteMode::Copy);
  takeFrameAsPrevious(level);
}

// The frame reads the projected coordinates and the draw order, so the projection has to be
// computed first.
void RedrawPicture(ViewLevel& level) {
  ComputeSpinProjection(level);
  DrawSpinFrame(level);
  DrawStillPanel(level);
}

void RedrawPictureAndTable(ViewLevel& level) {
  RedrawPicture(level);
  if (level.tableShown) ShowLoadingsTable(level);
}

void DrawTitle(const ViewLevel& level) {
  OutPlain(240, 0,
           "(Rot:x/y/z=" + RightAligned(level.axisX, 4) + RightAligned(level.axisY, 4) + RightAligned(level.axisZ, 4) +
               ")");
}

void DrawLegendEntry(const ViewLevel& level, int vector) {
  OutText(kLegendX, LegendY(vector), level.names[vector], level.vectorColour[vector]);
}

void DrawLegend(const ViewLevel& level) {
  for (int v = 1; v <= level.n; ++v) DrawLegendEntry(level, v);
}

void DrawNestingLevel() { OutPlain(600, 9, "(" + std::to_string(viewerState().nestingLevel) + ")"); }

void DrawWholeScreen(ViewLevel& level) {
  for (int keyLine = 1; keyLine <= 3; ++keyLine) DrawKeyLine(440 + 10 * keyLine, MainKeyLine(keyLine));
  // On a cleared surface there is nothing to erase, so the records of old lines and row marks are
  // emptied before the first drawing.
  level.stillDrawn = 0;
  level.spinDrawn = 0;
  level.markedRowX = level.markedRowY = 0;
  DrawStillPanel(level);
  drawSpinAxes();
  ComputeSpinProjection(level);
  DrawSpinFull(level);
  DrawTitle(level);
  // The picture just drawn still has the old angle. The next frame erases it from prevA and prevB,
  // not from the angle, so starting again at 0 leaves no stray lines.
  level.spinAngle = 0;
  level.frameCount = 0;
  ShowLoadingsTable(level);
  DrawLegend(level);
  DrawNestingLevel();
}

void DrawTableRowOf(const ViewLevel& level, const Grid& m, int axis) {
  const int y = TableRowY(axis);
  double cumulative = 0;
  for (int k = 1; k <= axis; ++k) cumulative += sumOfSquares(m, level.n, k);
  OutText(8, y, Fixed(cumulative, 5, 2), kSumColour);
  OutText(56, y, Fixed(sumOfSquares(m, level.n, axis), 5, 2), kSumColour);
  const int mode = viewerState().displayMode;
  for (int v = 1; v <= level.n; ++v) {
    const double value = ModeValue(m, mode, axis, v);
    OutText(TableColumnX(v), y, Fixed(value, 5, 2), ModeValueColour(mode, value));
  }
}

// DrawTableRowOf does not check its axis; this check also keeps rows from being drawn over a
// correlation matrix or a hidden table.
void DrawTableRow(const ViewLevel& level, int axis) {
  if (level.tableShown && axis >= 1 && axis <= level.n) DrawTableRowOf(level, level.work, axis);
}

void DrawTableOf(const ViewLevel& level, const Grid& m) {
  OutPlain(0, 0, std::string("Anzeige:") + ModeName(viewerState().displayMode));
  drawTableHeader(level);
  for (int a = 1; a <= level.n; ++a) DrawTableRowOf(level, m, a);
}

void ShowLoadingsTable(ViewLevel& level) {
  level.tableShown = true;
  DrawTableOf(level, level.work);
}

void ShowCorrelationTable(ViewLevel& level, const Grid& corr) {
  OutPlain(0, 0, "Anzeige:Korrelationsmatrix");
  for (int i = 1; i <= level.n; ++i)
    for (int j = 1; j <= level.n; ++j) {
      // Only the diagonal and the upper triangle are shown; the cells below are erased because
      // loadings may still stand there.
      if (j >= i) OutText(TableColumnX(j), TableRowY(i), Fixed(corr[i][j], 5, 2), 7);
      else EraseText(TableColumnX(j), TableRowY(i), 8);
    }
  // With this off, RedrawPictureAndTable and DrawTableRow leave the matrix on the screen alone.
  level.tableShown = false;
}

void HideTable(ViewLevel& level) {
  EraseText(0, 0, 26);
  // Row 0 is the header line at kTableTop. The erased rows reach into the legend, whose entry 20
  // lies at y = 214, and may cut long still lines, so both are drawn again below.
  for (int a = 0; a <= level.n; ++a) EraseRow(TableRowY(a));
  level.tableShown = false;
  level.markedRowX = level.markedRowY = 0;
  DrawLegend(level);
  DrawStillPanel(level);
}

void ClearPlaneMarks(ViewLevel& level) {
  // Row 0 stands for no mark, as marked axes count from 1.
  if (level.markedRowX) EraseText(0, TableRowY(level.markedRowX), 1);
  if (level.markedRowY) EraseText(0, TableRowY(level.markedRowY), 1);
  level.markedRowX = level.markedRowY = 0;
}

void MarkPlaneRows(ViewLevel& level, int rowX, int rowY) {
  // The old marks are found through markedRowX and markedRowY, so they must go before the new rows
  // are stored.
  ClearPlaneMarks(level);
  OutPlain(0, TableRowY(rowX), "x");
  OutPlain(0, TableRowY(rowY), "y");
  level.markedRowX = rowX;
  level.markedRowY = rowY;
}

void ShowLabel(std::string_view text, int colour) {
  // A shorter label would otherwise leave the end of a longer one; only 12 characters are cleared.
  ClearLabel();
  OutText(kLabelX, 0, text, colour);
}

void ClearLabel() { EraseText(kLabelX, 0, 12); }

}  // namespace zk::viewer
