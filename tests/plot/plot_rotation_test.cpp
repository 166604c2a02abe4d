// The turn of the plotted pair on leaving the plot: lengths kept, the defining formula, the
// booking of the angle, and no change without a drag.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/rotation_frame.h"
#include "plot/plot_geometry.h"
#include "plot/plot_rotation.h"
#include "tests/plot/plot_fixture.h"

namespace zk::test {
namespace {

using plot::AxisDirection;

class PlotRotation : public PlotFixture {
 protected:
  void SetUp() override {
    PlotFixture::SetUp();
    loadRows({{0.81, 0.12, -0.30},
              {-0.44, 0.67, 0.05},
              {0.05, -0.91, 0.20},
              {0.33, 0.33, 0.33},
              {0.0, 0.0, 0.9},
              {-0.72, -0.15, 0.41}});
    analysisSet().varMarks[4] = 0;  // unmarked variables turn with the frame
    BuildMarkedLists();
  }
  static double length2(int v, int a, int b) {
    const AnalysisSet& s = analysisSet();
    return s.loadings[a][v] * s.loadings[a][v] + s.loadings[b][v] * s.loadings[b][v];
  }
};

TEST_F(PlotRotation, KeepsEveryVariablesLengthAndTheThirdAxis) {
  const std::vector<AxisDirection> directions = {
      *plot::DragDirection(319, 100),  // straight up
      *plot::DragDirection(10, 239),   // half a turn
      *plot::DragDirection(401, 180),  // an uneven angle
      *plot::DragDirection(320, 400),  // nearly straight down
      *plot::DragDirection(639, 238),  // a hair above the first axis
  };
  for (const AxisDirection& d : directions) {
    SetUp();
    const AnalysisSet& s = analysisSet();
    std::vector<double> before, third;
    for (int v = 1; v <= s.varCount; ++v) {
      before.push_back(length2(v, 1, 2));
      third.push_back(s.loadings[3][v]);
    }
    ASSERT_TRUE(plot::ApplyPlotRotation(analysisSet(), 1, 2, d)) << d.cosA << "," << d.sinA;
    for (int v = 1; v <= s.varCount; ++v) {
      EXPECT_NEAR(length2(v, 1, 2), before[v - 1], 1e-12) << "variable " << v << " direction " << d.cosA;
      EXPECT_EQ(s.loadings[3][v], third[v - 1]) << v;
    }
  }
}

TEST_F(PlotRotation, FollowsTheDefiningFormula) {
  const AxisDirection d = *plot::DragDirection(401, 180);
  std::vector<std::vector<double>> before;
  for (int v = 1; v <= 6; ++v) before.push_back(variable(v));
  ASSERT_TRUE(plot::ApplyPlotRotation(analysisSet(), 1, 2, d));
  for (int v = 1; v <= 6; ++v) {
    const double x = before[v - 1][0], y = before[v - 1][1];
    const std::vector<double> now = variable(v);
    EXPECT_NEAR(now[0], x * d.cosA + y * d.sinA, 1e-15) << v;
    EXPECT_NEAR(now[1], y * d.cosA - x * d.sinA, 1e-15) << v;
  }
  EXPECT_TRUE(analysisSet().sumsDirty);
  EXPECT_TRUE(analysisSet().display.redraw);
}

TEST_F(PlotRotation, DragStraightUpHandsTheSecondAxisToTheFirst) {
  numerics::ClearStepMax();
  std::vector<std::vector<double>> before;
  for (int v = 1; v <= 6; ++v) before.push_back(variable(v));
  ASSERT_TRUE(plot::ApplyPlotRotation(analysisSet(), 1, 2, *plot::DragDirection(319, 100)));
  for (int v = 1; v <= 6; ++v) {
    EXPECT_EQ(variable(v)[0], before[v - 1][1]) << v;   // x' = y
    EXPECT_EQ(variable(v)[1], -before[v - 1][0]) << v;  // y' = -x
  }
  // p = 0, q = -1 is a turn by -90 degrees, booked like any other rotation.
  EXPECT_DOUBLE_EQ(numerics::rotationState().stepMax, -90.0);
}

TEST_F(PlotRotation, NoDragNoChange) {
  numerics::ClearStepMax();
  analysisSet().sumsDirty = false;
  std::vector<std::vector<double>> before;
  for (int v = 1; v <= 6; ++v) before.push_back(variable(v));
  EXPECT_FALSE(plot::ApplyPlotRotation(analysisSet(), 1, 2, AxisDirection{}));
  EXPECT_FALSE(plot::ApplyPlotRotation(analysisSet(), 1, 2, *plot::DragDirection(500, 239)));
  for (int v = 1; v <= 6; ++v) EXPECT_EQ(variable(v), before[v - 1]) << v;
  EXPECT_EQ(numerics::rotationState().stepMax, 0.0);
  EXPECT_FALSE(analysisSet().sumsDirty);
}

}  // namespace
}  // namespace zk::test
