// The scree plot; see scree_plot.h.
#include "plot/scree_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/cp437.h"
#include "platform/platform.h"
#include "platform/files.h"
#include "platform/png_writer.h"
#include "tui/file_questions.h"
#include "tui/menu_text.h"
#include "tui/key_input.h"
#include "tui/messages.h"
#include "tui/stacks.h"

namespace zk::plot {

namespace {

using platform::GraphicsSurface;

// The square of a point reaches this many pixels to each side of its centre.
constexpr int kPointHalf = 2;
// Phases 0 to 5 of each ten are drawn and 6 to 9 left blank.
constexpr int kDash = 6, kDashPeriod = 10;

// The smallest step of 1, 2 or 5 times a power of ten that labels the scale in at most 10 ticks.
double niceStep(double top) {
  // top must be above zero for the logarithm; BuildScreeFrame never passes less than 1. For top =
  // 7.3, raw is 0.73 and power 0.1, so 0.1, 0.2 and 0.5 are too small and the step becomes 1.
  const double raw = top / 10.0;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= raw) return m * power;
  // Reached only when rounding in log10 or pow leaves power a trace too small for raw.
  return 10.0 * power;
}

// A line of dashes: kDash pixels drawn in every kDashPeriod along the longer extent.
void dashedLine(GraphicsSurface& g, int x1, int y1, int x2, int y2, int colour, int& phase) {
  // One step per pixel of the longer extent leaves no holes inside a dash. phase belongs to the
  // caller and runs on from segment to segment, so a curve of many short pieces keeps an even
  // pattern instead of starting a new dash at every joint.
  const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  for (int t = 0; t <= steps; ++t, ++phase) {
    if (phase % kDashPeriod >= kDash) continue;
    // A segment of length zero still passes once through the loop; the test avoids 0 / 0 for it.
    const double f = steps == 0 ? 0.0 : static_cast<double>(t) / steps;
    g.putPixel(static_cast<int>(std::lround(x1 + f * (x2 - x1))), static_cast<int>(std::lround(y1 + f * (y2 - y1))),
               colour);
  }
}

// One decimal is enough below 1, because a scale reaching at least 1 never gets a step finer than
// 0.1.
std::string valueLabel(double v, double step) {
  char text[16];
  std::snprintf(text, sizeof text, step < 1.0 ? "%.1f" : "%.0f", v);
  return text;
}

void drawAxes(GraphicsSurface& g, const ScreeFrame& f) {
  using F = ScreeFrame;
  g.line(F::kLeft, F::kTop, F::kLeft, F::kBottom, kScreeAxisColour);
  g.line(F::kLeft, F::kBottom, F::kRight, F::kBottom, kScreeAxisColour);
  // yMax is a multiple of yStep only up to floating-point error. Rounding keeps the top tick where
  // a plain cast could turn 6.9999 into 6.
  const int ticks = static_cast<int>(std::lround(f.yMax / f.yStep));
  for (int t = 0; t <= ticks; ++t) {
    const double v = t * f.yStep;
    const int y = f.y(v);
    g.line(F::kLeft - 4, y, F::kLeft, y, kScreeAxisColour);
    const std::string label = valueLabel(v, f.yStep);
    // Right-aligned at 8 pixels per character, ending 8 pixels left of the axis: "0.5" starts at
    // 72 - 8 - 24 = 40 and ends at 64.
    g.text(F::kLeft - 8 - 8 * static_cast<int>(label.size()), y - 4, label, kScreeTextColour);
  }
  // Every component gets a tick, but the numbers are thinned out so that they don't run into each
  // other. With 30 components the labels are 1, 5, 10 and so on to 30.
  const int every = f.count <= 20 ? 1 : f.count <= 50 ? 5 : f.count <= 100 ? 10 : 20;
  for (int k = 1; k <= f.count; ++k) {
    const int x = f.x(k);
    g.line(x, F::kBottom, x, F::kBottom + 3, kScreeAxisColour);
    if (k % every != 0 && k != 1) continue;
    const std::string label = std::to_string(k);
    g.text(x - 4 * static_cast<int>(label.size()), F::kBottom + 8, label, kScreeTextColour);
  }
  g.text(F::kLeft - 56, F::kTop - 20, "Eigenwert", kScreeTextColour);
  g.text((F::kLeft + F::kRight) / 2 - 40, F::kBottom + 24, "Komponente", kScreeTextColour);
  g.text(F::kLeft + 200, 12, "Screeplot", kScreeTextColour);
}

void drawLegend(GraphicsSurface& g, bool curve, double percentile) {
  const int x = ScreeFrame::kRight - 200, y = ScreeFrame::kTop;
  g.line(x, y + 4, x + 20, y + 4, kScreeLineColour);
  g.text(x + 28, y, cp("Eigenwerte"), kScreeTextColour);
  // Starting at phase 0 makes the sample in the legend begin with a full dash.
  int phase = 0;
  dashedLine(g, x, y + 16, x + 20, y + 16, kScreeOneColour, phase);
  g.text(x + 28, y + 12, cp("Eigenwert 1"), kScreeTextColour);
  if (!curve) return;
  phase = 0;
  dashedLine(g, x, y + 28, x + 20, y + 28, kScreeCurveColour, phase);
  char text[48];
  // %g drops needless zeros, so 95 appears as "95" and 97.5 keeps its decimal.
  std::snprintf(text, sizeof text, "Zufall %g%%", percentile);
  g.text(x + 28, y + 24, cp(text), kScreeTextColour);
}

}  // namespace

int ScreeFrame::x(int k) const {
  // A single component stands in the middle at 340; the formula below would divide by zero for it.
  if (count <= 1) return (kLeft + kRight) / 2;
  // The first component falls on kLeft and the last on kRight. With 5 components the spacing is
  // 536 / 4 = 134, so k = 2 lies at 206.
  return kLeft + static_cast<int>(std::lround(static_cast<double>(k - 1) * (kRight - kLeft) / (count - 1)));
}

int ScreeFrame::y(double value) const {
  // Values outside the scale are drawn on its edge; a slightly negative eigenvalue therefore lies
  // on the base line. With yMax = 8 the value 1 is 46 pixels up, at y = 370.
  const double clamped = std::clamp(value, 0.0, yMax);
  return kBottom - static_cast<int>(std::lround(clamped / yMax * (kBottom - kTop)));
}

ScreeFrame BuildScreeFrame(const std::vector<double>& eigenvalues, const std::vector<double>& curve) {
  ScreeFrame f;
  f.count = static_cast<int>(eigenvalues.size());
  // Starting from 1 keeps the line at eigenvalue 1 inside the picture even when all values are
  // smaller, and gives niceStep a positive argument when both vectors are empty.
  double top = 1.0;
  for (double v : eigenvalues) top = std::max(top, v);
  for (double v : curve) top = std::max(top, v);
  f.yStep = niceStep(top);
  // The small deduction stops a quotient such as 7.0000000001 from adding an empty step at the
  // top. For top = 3.2 the step is 0.5, 6.4 rounds up to 7 and yMax is 3.5.
  f.yMax = std::ceil(top / f.yStep - 1e-9) * f.yStep;
  return f;
}

void DrawScreePlot(GraphicsSurface& g, const std::vector<double>& eigenvalues, const std::vector<double>& curve,
                   double percentile) {
  const ScreeFrame f = BuildScreeFrame(eigenvalues, curve);
  // In exclusive-or mode the layers would mix where they cross; in copy mode the later one covers
  // the earlier. The order below therefore puts the points above all lines of the plot.
  g.setWriteMode(platform::WriteMode::Copy);
  g.clear();
  drawAxes(g, f);
  int phase = 0;
  dashedLine(g, ScreeFrame::kLeft, f.y(1.0), ScreeFrame::kRight, f.y(1.0), kScreeOneColour, phase);
  phase = 0;
  // The curve ends with the shorter of the two vectors, since the frame has x positions for the
  // eigenvalues only. Counting from 1 also lets empty vectors pass without a segment.
  for (std::size_t k = 1; k < curve.size() && k < eigenvalues.size(); ++k)
    dashedLine(g, f.x(static_cast<int>(k)), f.y(curve[k - 1]), f.x(static_cast<int>(k) + 1), f.y(curve[k]),
               kScreeCurveColour, phase);
  for (std::size_t k = 1; k < eigenvalues.size(); ++k)
    g.line(f.x(static_cast<int>(k)), f.y(eigenvalues[k - 1]), f.x(static_cast<int>(k) + 1), f.y(eigenvalues[k]),
           kScreeLineColour);
  for (std::size_t k = 0; k < eigenvalues.size(); ++k) {
    const int x = f.x(static_cast<int>(k) + 1), y = f.y(eigenvalues[k]);
    g.bar(x - kPointHalf, y - kPointHalf, x + kPointHalf, y + kPointHalf, kScreePointColour);
  }
  drawLegend(g, !curve.empty(), percentile);
}

std::string ScreePicturePath(const std::string& pictureBase) { return pictureBase + "_scree.png"; }

namespace {

// Without a display: the picture as a PNG file beside the data, named in a message.
void writeScreePicture(const std::vector<double>& eigenvalues, const std::vector<double>& curve, double percentile,
                       const std::string& pictureBase, const std::vector<std::string>& sourceFiles,
                       const std::string& usedData) {
  // The question comes before any drawing, so a refusal ends here with nothing written.
  std::string path = ScreePicturePath(pictureBase);
  if (!tui::AskToWriteFile(path, sourceFiles)) return;
  GraphicsSurface g;
  DrawScreePlot(g, eigenvalues, curve, percentile);
  std::string png, error;
  // The file is written only if the encoding succeeded; either step leaves its reason in error for
  // the one message.
  if (!platform::encodeIndexedPng(GraphicsSurface::kWidth, GraphicsSurface::kHeight, g.pixels(), g.palette(), png,
                                  &error) ||
      !platform::writeFileAtomic(path, png, &error)) {
    tui::ShowWriteFailure(path, error);
    return;
  }
  tui::ShowText(cp(" Screeplot \\ \\ Keine Grafikanzeige: das Bild steht in \\ \"") + tui::Verbatim(path) +
                cp("\" \\ (640 × 480 Punkte, PNG). \\ ") + usedData + " \\");
}

}  // namespace

void RunScreePlot(const std::vector<double>& eigenvalues, const std::vector<double>& curve, double percentile,
                  const std::string& pictureBase, const std::vector<std::string>& sourceFiles,
                  const std::string& usedData) {
  // The text screen is saved before graphics is tried, so both ways out must pop it. Without a
  // display that happens first, and the question and message then appear over the restored screen.
  tui::PushScreen();
  std::string noDisplay;
  if (!platform::openGraphics(noDisplay)) {
    tui::PopScreen();
    writeScreePicture(eigenvalues, curve, percentile, pictureBase, sourceFiles, usedData);
    return;
  }
  tui::SaveKeyMode();
  tui::ForceNormalMode();
  DrawScreePlot(platform::graphics(), eigenvalues, curve, percentile);
  platform::presentGraphics(true);
  while (!tui::keyAvailable()) platform::waitInput(-1);
  // Takes the key that ended the wait out of the input, so that the text screen doesn't act on it.
  tui::readKeyCode();
  // The steps are undone in the reverse of the order in which they were made.
  platform::closeGraphics();
  tui::RestoreKeyMode();
  tui::PopScreen();
}

}  // namespace zk::plot
