// The scree plot's scale and picture: the value scale chosen from the largest value, the
// eigenvalue points, the line at 1 and the percentile curve only when one is given.
#include <gtest/gtest.h>

#include "plot/scree_plot.h"

namespace zk::plot {
namespace {

using platform::GraphicsSurface;

TEST(ScreePlot, ScaleFromTheLargestValue) {
  const struct {
    std::vector<double> values;
    double yMax, yStep;
  } cases[] = {
      {{3.216, 1.64, 0.24}, 3.5, 0.5},  // the Holzinger eigenvalues
      {{0.9, 0.1}, 1.0, 0.1},           // all below 1: the line at 1 still fits
      {{42.0, 3.0, 1.0}, 45.0, 5.0},    // one dominant component
  };
  for (const auto& c : cases) {
    const ScreeFrame f = BuildScreeFrame(c.values, {});
    EXPECT_DOUBLE_EQ(f.yMax, c.yMax) << c.values[0];
    EXPECT_DOUBLE_EQ(f.yStep, c.yStep) << c.values[0];
    EXPECT_EQ(f.y(0.0), ScreeFrame::kBottom);
    EXPECT_EQ(f.y(f.yMax), ScreeFrame::kTop);
  }
  const ScreeFrame f = BuildScreeFrame({1.0, 0.5, 0.2}, {});
  EXPECT_EQ(f.x(1), ScreeFrame::kLeft);
  EXPECT_EQ(f.x(3), ScreeFrame::kRight);
}

int CountColour(const GraphicsSurface& g, int colour) {
  int n = 0;
  for (int y = 0; y < GraphicsSurface::kHeight; ++y)
    for (int x = 0; x < GraphicsSurface::kWidth; ++x) n += g.pixel(x, y) == colour;
  return n;
}

TEST(ScreePlot, PointsLineAtOneAndTheCurve) {
  const std::vector<double> values = {3.2, 1.6, 1.4, 0.7, 0.5};
  GraphicsSurface g;
  DrawScreePlot(g, values, {}, 95.0);
  const ScreeFrame f = BuildScreeFrame(values, {});
  for (int k = 1; k <= 5; ++k)
    EXPECT_EQ(g.pixel(f.x(k), f.y(values[static_cast<std::size_t>(k - 1)])), kScreePointColour) << k;
  EXPECT_EQ(g.pixel(ScreeFrame::kLeft + 1, f.y(1.0)), kScreeOneColour);
  EXPECT_EQ(CountColour(g, kScreeCurveColour), 0) << "no curve without a parallel analysis";

  DrawScreePlot(g, values, {1.3, 1.2, 1.1, 1.05, 1.0}, 95.0);
  EXPECT_GT(CountColour(g, kScreeCurveColour), 100);
}

}  // namespace
}  // namespace zk::plot
