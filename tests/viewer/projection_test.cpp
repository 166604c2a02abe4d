// The viewer's geometry: the pixel mapping of both panels, the spinning projection, the depth
// order and the spin's turn of 179 frames.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "viewer/projection.h"

namespace zk::viewer {
namespace {

// Checks the steps from coordinates to the spinning picture: pixel mapping, projection, depth
// order and frame advance. Levels are built with axes and vectors numbered from 1, since index 0
// is kept for vector 0. The projection reads the level's spinAngle and writes its results back
// into the level, so a test must recompute after setting a new angle.
ViewLevel levelWith(const std::vector<std::array<double, 3>>& vectors) {
  Grid g{};
  Names names;
  for (std::size_t v = 0; v < vectors.size(); ++v)
    for (int a = 0; a < 3; ++a) g[a + 1][v + 1] = vectors[v][a];
  ViewLevel level;
  InitViewLevel(level, g, static_cast<int>(vectors.size()), names);
  return level;
}

TEST(Projection, PanelsMapAxisUnitsToPixels) {
  struct Case {
    const char* why;
    double x, y;
    Pixel still, spin;
  } cases[] = {
      {"origin", 0, 0, {120, 100}, {370, 100}},
      {"unit along x ends 100 pixels right", 1, 0, {220, 100}, {470, 100}},
      {"unit along y ends at the top", 0, 1, {120, 0}, {370, 0}},
      {"negative quadrant", -0.5, -0.25, {70, 125}, {320, 125}},
      {"halves round away from zero", 0.005, -0.005, {121, 101}, {371, 101}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // One unit is 100 pixels and y grows upwards: y = -0.25 lands on row 100 + 25 = 125. The
    // spinning panel is the same mapping moved 250 pixels right.
    EXPECT_EQ(StillPixel(c.x, c.y), c.still);
    EXPECT_EQ(SpinPixel(c.x, c.y), c.spin);
  }
  // Converting NaN or a huge double to int is undefined in C++, so fixed results are required
  // here.
  EXPECT_EQ(RoundPixel(NAN), 0);
  EXPECT_EQ(RoundPixel(1e300), 1000000);
}

TEST(Projection, SpinTurnsAboutTheHorizontalAxis) {
  ViewLevel level = levelWith({{0.3, 0.4, 0.5}, {0, 0, 0}, {0, 0, 0}});
  level.spinAngle = 0;
  ComputeSpinProjection(level);
  EXPECT_DOUBLE_EQ(level.spinA[1], 0.3);
  EXPECT_DOUBLE_EQ(level.spinB[1], 0.4);
  EXPECT_DOUBLE_EQ(level.spinD[1], 0.5);
  level.spinAngle = std::numbers::pi / 2;  // 90 degrees: -z shows vertically
  ComputeSpinProjection(level);
  EXPECT_DOUBLE_EQ(level.spinA[1], 0.3);
  EXPECT_NEAR(level.spinB[1], -0.5, 1e-15);
  EXPECT_NEAR(level.spinD[1], 0.4, 1e-15);
  // Vector 0 (all ones) is projected too.
  EXPECT_NEAR(level.spinB[0], -1, 1e-15);
}

TEST(Projection, DrawOrderByDepthKeepsEqualDepthsInTheirOrder) {
  Row depth{};
  depth[1] = 0.5, depth[2] = -0.2, depth[3] = 0.5, depth[4] = -0.2;
  Order order{};
  // The depths in this order are 0.5, 0.5, -0.2, -0.2; the smaller ones come first and each equal
  // pair keeps its sequence, giving 4, 2, 3, 1.
  order[1] = 3, order[2] = 1, order[3] = 4, order[4] = 2;  // the previous order
  SortByDepth(depth, order, 4);
  EXPECT_EQ(order[1], 4);
  EXPECT_EQ(order[2], 2);
  EXPECT_EQ(order[3], 3);
  EXPECT_EQ(order[4], 1);
}

TEST(Projection, OneTurnLasts179FramesFrom0To356Degrees) {
  ViewLevel level = levelWith({{1, 0, 0}});
  for (int frame = 1; frame <= 178; ++frame) AdvanceSpin(level);
  EXPECT_EQ(level.frameCount, 178);
  EXPECT_NEAR(level.spinAngle * 180 / std::numbers::pi, 356, 1e-9);
  // The 179th step resets the angle to exactly 0, so rounding errors do not build up from turn to
  // turn.
  AdvanceSpin(level);
  EXPECT_EQ(level.frameCount, 0);
  EXPECT_EQ(level.spinAngle, 0);
}

}  // namespace
}  // namespace zk::viewer
