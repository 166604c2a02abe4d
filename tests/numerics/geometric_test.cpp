// The geometric and target rotations: triangular form, centroid, the position weights of the
// target criteria, the rotation with a chosen number of directions, hand rotation and the
// equalising of an axis, with the angle helpers they use.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "numerics/geometric.h"
#include "iteration/iteration_window.h"
#include "numerics/rotation_kinds.h"
#include "numerics_fixture.h"
#include "platform/cp437.h"
#include "platform/platform.h"

namespace zk::numerics {
namespace {

using testing::NumericsTest;
using testing::Rows;
using iteration::iterationWindowLeft;
using iteration::iterationWindowOpen;
using iteration::iterationWindowTop;
using testing::uiRecord;
constexpr double kPi = std::numbers::pi;

TEST_F(NumericsTest, TriangularZeroesTheBlockAboveTheDiagonal) {
  // Each inner list of Load is one variable with its loadings on the axes, while L(a, v) takes the
  // axis first, both counted from 1. Variable 4 and axis 4 are unmarked, so the triangle is built
  // from variables 1 to 3 on axes 1 to 3.
  Load({{0.6, 0.3, -0.2, 0.1}, {0.2, 0.7, 0.4, 0.0}, {0.5, -0.1, 0.6, 0.3}, {0.9, 0.9, 0.9, 0.9}});
  set().varMarks[4] = 0;
  set().axisMarks[4] = 0;
  TriangularRotation(set());
  // Marked variable i has no loading on the marked axes after the i-th.
  EXPECT_NEAR(L(2, 1), 0.0, 1e-9);
  EXPECT_NEAR(L(3, 1), 0.0, 1e-9);
  EXPECT_NEAR(L(3, 2), 0.0, 1e-9);
  EXPECT_EQ(L(4, 1), 0.1);  // the unmarked axis stays
}

TEST_F(NumericsTest, CentroidInTheLeftHalfPlaneEndsOnTheNegativeFirstAxis) {
  // The loadings add up to −0.9 on axis 1 and 0.1 on axis 2. The rotation keeps the length of this
  // sum vector, √0.82 ≈ 0.906, and must not flip it to the positive side.
  Load({{-0.5, 0.3}, {-0.4, -0.2}});
  CentroidRotation(set());
  const double sum1 = L(1, 1) + L(1, 2), sum2 = L(2, 1) + L(2, 2);
  EXPECT_NEAR(sum2, 0.0, 1e-12);
  EXPECT_NEAR(sum1, -std::sqrt(0.9 * 0.9 + 0.1 * 0.1), 1e-12);
}

TEST_F(NumericsTest, CentroidLeavesTheLaterAxesAlone) {
  // After the first pairs the later axes sum to (rounding noise around) zero: no random turns.
  Load({{0.7, 0.1, 0.2, -0.3}, {0.3, 0.6, -0.2, 0.1}, {0.2, 0.3, 0.8, 0.1}, {0.1, -0.2, 0.3, 0.9},
        {0.4, 0.4, 0.4, 0.4}});
  // The axis sums start as 1.7, 1.2, 1.5 and 1.2. Turning each later axis against the first moves
  // the whole length, √8.02 ≈ 2.83, onto axis 1.
  CentroidRotation(set());
  EXPECT_LE(rotationState().iteration, 2);
  for (int a = 2; a <= 4; ++a) {
    double sum = 0.0;
    for (int v = 1; v <= 5; ++v) sum += L(a, v);
    EXPECT_NEAR(sum, 0.0, 1e-14) << a;
  }
}

// The weight a target criterion gives position i for the pair (j, k): its sum for a single
// variable at (1, 0) at that position (z² = 1).
double WeightAt(const Criterion& c, int m, int i, int j, int k) {
  // With all other positions at zero and y zero throughout, the real part of the sum is the weight
  // of position i alone.
  std::vector<double> x(m, 0.0), y(m, 0.0);
  x[i - 1] = 1.0;
  return c.sum(PairCoordinates{x.data(), y.data(), m}, j, k).w.x;
}

// Worked simplex row for m = 4, j = 1: d runs −2, 0, 2, 4, so d·|d| gives −4, 0, 4, 16. For two
// blocks an odd m puts the extra variable into the second block. The weights are small whole
// numbers, hence the exact comparison.
TEST(TargetCriteria, PositionWeights) {
  struct Case {
    Criterion (*make)();
    int m, j, k;
    std::vector<double> weights;
    const char* why;
  } cases[] = {
      {&TwoBlocksCriterion, 5, 1, 2, {1, 1, -1, -1, -1}, "two blocks, m = 5: 1–2 against 3–5"},
      {&TwoBlocksCriterion, 4, 2, 3, {1, 1, -1, -1}, "two blocks, m = 4: halves"},
      {&SimplexCriterion, 4, 1, 2, {-4, 0, 4, 16}, "simplex j = 1: d·|d|, d = 2i − m"},
      {&SimplexCriterion, 4, 2, 4, {4, 0, -4, -16}, "simplex j = 2: reversed"},
      {&SimplexCriterion, 4, 3, 4, {1, 1, 1, 1}, "simplex j > 2: principal axes"},
      {&DiagonalCriterion, 5, 2, 4, {1, 1, 0, -1, -1}, "diagonal: ≤ j first, ≥ k second"},
      {&DiagonalCriterion, 3, 4, 5, {1, 1, 1}, "diagonal: j beyond m"},
      {&TriangularCriterion, 3, 2, 3, {0, 1, 0}, "triangular: only position j"},
  };
  for (const Case& c : cases)
    for (int i = 1; i <= c.m; ++i)
      EXPECT_EQ(WeightAt(c.make(), c.m, i, c.j, c.k), c.weights[i - 1]) << c.why << ", i=" << i;
}

TEST_F(NumericsTest, TwoBlocksDrawTheBlocksToTheirAxes) {
  Load({{0.6, 0.4}, {0.5, 0.5}, {0.3, 0.6}, {0.4, 0.7}, {0.1, 0.5}});
  TwoBlocksRotation(set());
  // Five variables split into 1–2 and 3–5. Each total is the block's squared loadings on its own
  // axis minus those on the other; only the block as a whole has to prefer its axis, not every
  // variable.
  double first = 0.0, second = 0.0;
  for (int v = 1; v <= 2; ++v) first += L(1, v) * L(1, v) - L(2, v) * L(2, v);
  for (int v = 3; v <= 5; ++v) second += L(2, v) * L(2, v) - L(1, v) * L(1, v);
  EXPECT_GT(first, 0.0);
  EXPECT_GT(second, 0.0);
}

TEST(AngleHelpers, ReduceAngle) {
  struct Case {
    double in, out;
    const char* why;
  } cases[] = {
      {1.0, 1.0, "inside one turn"},
      {2 * kPi + 0.5, 0.5, "one whole turn off"},
      {-(4 * kPi + 0.25), -0.25, "negative: reduced toward 0, sign kept"},
      {1e-17, 0.0, "below 1e-16 gives 0"},
      {0.0, 0.0, "zero"},
  };
  for (const Case& c : cases) EXPECT_NEAR(ReduceAngle(c.in), c.out, 1e-14) << c.why;
}

// The angle is multiplied by p after PolarAngle has put it into [0, 2π). The root of −i therefore
// lies at 3π/4, in the left half-plane, whereas ComplexSqrt returns the root with non-negative
// real part. The two are not interchangeable.
TEST(AngleHelpers, ComplexPower) {
  struct Case {
    double x, y, p, re, im;
    const char* why;
  } cases[] = {
      {0.6, 0.8, 2, -0.28, 0.96, "square"},
      {0, 2, 0.5, 1, 1, "square root of 2i"},
      {-1, 0, 0.5, 0, 1, "root of −1 by the angle π"},
      {0, -1, 0.5, -std::sqrt(0.5), std::sqrt(0.5), "angle 3π/2 from PolarAngle: half is 3π/4"},
      {0, 0, 3, 0, 0, "the origin stays"},
      {2, 0, -1, 0.5, 0, "negative power"},
  };
  for (const Case& c : cases) {
    double x = c.x, y = c.y;
    ComplexPower(x, y, c.p);
    EXPECT_NEAR(x, c.re, 1e-14) << c.why;
    EXPECT_NEAR(y, c.im, 1e-14) << c.why;
  }
}

TEST_F(NumericsTest, ScaledTurnThresholdsAndHalfPlane) {
  Load({{1.0, 0.0}});
  // A false return means that no turn was made: here the vector is too short to have a direction,
  // in the next call the angle is too small.
  EXPECT_FALSE(ScaledTurn(set(), 1, 2, 1e-17, 0.0, 1.0));  // no direction
  EXPECT_FALSE(ScaledTurn(set(), 1, 2, 1.0, 1e-9, 1.0));   // turn below 1e-8
  ClearStepMax();
  // arg(−1, 1) = 3π/4; with p = 1 the turn of 135° is flipped to −45°.
  ASSERT_TRUE(ScaledTurn(set(), 1, 2, -1.0, 1.0, 1.0));
  EXPECT_NEAR(rotationState().stepMax, -45.0, 1e-12);
  // stepMax keeps the largest turn since the last clearing, so the −45° from above must go before
  // a turn of equal size can be checked.
  ClearStepMax();
  ASSERT_TRUE(ScaledTurn(set(), 1, 2, 0.0, 1.0, 0.5));  // half of π/2
  EXPECT_NEAR(rotationState().stepMax, 45.0, 1e-12);
}

TEST_F(NumericsTest, ChosenAxesWithTwoDirectionsGivesPrincipalAxes) {
  const Rows start{{0.8, 0.1, 0.3}, {0.6, -0.4, 0.2}, {0.3, 0.7, -0.1}, {0.5, 0.5, 0.5}};
  Load(start);
  PrincipalAxesRotation(set());
  const Rows principal = Snapshot();
  // The second run needs the same start as the first, so the set is reset and loaded again.
  InitAnalysisSet();
  Load(start);
  uiRecord().answers = {std::string("2")};
  ChosenAxesRotation(set());
  ASSERT_EQ(uiRecord().prompts.size(), 1u);
  EXPECT_EQ(uiRecord().prompts[0], cp(" Anzahl Achsen? "));
  for (int a = 1; a <= 3; ++a) {
    // A principal axis is determined only up to its sign. The first variable's loading decides
    // whether the whole axis is compared mirrored.
    const double sign = L(a, 1) * principal[0][a - 1] < 0 ? -1.0 : 1.0;
    for (int v = 1; v <= 4; ++v) EXPECT_NEAR(sign * L(a, v), principal[v - 1][a - 1], 1e-8) << a;
  }
}

TEST_F(NumericsTest, ChosenAxesWithOneDirectionPutsTheCentroidOnTheFirstAxis) {
  for (const char* answer : {"1", "0"}) {  // 0 counts as 1
    InitAnalysisSet();
    Load({{0.8, 0.1, 0.3}, {0.6, -0.4, 0.2}, {0.3, 0.7, -0.1}, {0.5, 0.5, 0.5}});
    uiRecord().answers = {std::string(answer)};
    ChosenAxesRotation(set());
    EXPECT_LE(rotationState().iteration, 2) << answer;
    for (int a = 2; a <= 3; ++a) {
      double sum = 0.0;
      for (int v = 1; v <= 4; ++v) sum += L(a, v);
      EXPECT_NEAR(sum, 0.0, 1e-12) << answer << " axis " << a;
    }
  }
}

TEST_F(NumericsTest, ChosenAxesAsksAgainUntilANumberComes) {
  Load({{0.8, 0.1}, {0.6, -0.4}});
  const Rows before = Snapshot();
  // The answers are used up one per prompt; nullopt stands for Esc and is what ends the asking
  // here.
  uiRecord().answers = {std::string("x"), std::string(" "), std::nullopt};
  ChosenAxesRotation(set());
  EXPECT_EQ(Snapshot(), before) << "nothing turns before a number comes";
  ASSERT_EQ(uiRecord().prompts.size(), 3u);
  EXPECT_EQ(uiRecord().prompts[0], cp(" Anzahl Achsen? "));
  EXPECT_EQ(uiRecord().prompts[1], cp(" Anzahl Achsen? \\ Bitte eine Zahl angeben \\ "));
  EXPECT_EQ(uiRecord().prompts[2], uiRecord().prompts[1]);
  // A fresh record drops the three earlier prompts, so the count below covers the second run only.
  uiRecord() = testing::UiRecord{};
  uiRecord().answers = {std::string("zwei"), std::string("2,0")};
  ChosenAxesRotation(set());
  EXPECT_EQ(uiRecord().prompts.size(), 2u);
  EXPECT_NE(Snapshot(), before) << "2,0 reads as 2";
}

TEST_F(NumericsTest, ChosenAxesShowsTheSweepAngleAndStopsOnEscInThePrompt) {
  Load({{0.8, 0.1}, {0.6, -0.4}});
  const Rows before = Snapshot();
  uiRecord().answers = {std::nullopt};
  ChosenAxesRotation(set());
  EXPECT_EQ(Snapshot(), before);

  uiRecord().answers = {std::string("4")};
  // The body is run directly in a window opened by the test, so that its text is still on the
  // screen when the cells are read.
  OpenIterationWindow(cp(" Achsenzahl wählbar "), set().options);
  ChosenAxesBody(set());
  // The window position has to be fetched while the window is open. The angle field takes nine
  // columns, x + 13 to x + 21; screen cells count from 0, window coordinates from 1, and the low
  // byte of a cell is its character.
  const int x = iterationWindowLeft(), y = iterationWindowTop();
  std::string field;
  for (int c = x + 13; c <= x + 21; ++c)
    field += static_cast<char>(platform::screen().cell(y + 3 - 1, c - 1) & 0xFF);
  EXPECT_EQ(field, cp("  0.0000°"));  // the last sweep turned nothing
  CloseIterationWindow();
}

TEST_F(NumericsTest, HandRotationKeys) {
  EXPECT_EQ(HandAngleForKey('#'), 0.1);
  EXPECT_EQ(HandAngleForKey('+'), 1.0);
  EXPECT_EQ(HandAngleForKey('-'), -1.0);
  EXPECT_EQ(HandAngleForKey('*'), 10.0);
  EXPECT_EQ(HandAngleForKey('_'), -10.0);
  EXPECT_FALSE(HandAngleForKey('^'));

  Load({{1.0, 0.0, 0.5}, {0.0, 1.0, 0.5}});
  set().axisMarks[1] = 0;  // the first two marked axes are 2 and 3
  // Five steps of 0.1° add up to 0.5°. Variable 1 has 0.0 on axis 2 and 0.5 on axis 3, so axis 2
  // ends at −0.5·sin 0.5° ≈ −0.0044.
  for (int i = 0; i < 5; ++i) HandRotate(set(), *HandAngleForKey('#'));
  const double a = 0.5 * kPi / 180.0;
  EXPECT_NEAR(L(2, 1), std::cos(a) * 0.0 - std::sin(a) * 0.5, 1e-15);
  EXPECT_NEAR(L(3, 1), std::sin(a) * 0.0 + std::cos(a) * 0.5, 1e-15);
  const Rows turned = Snapshot();
  // Ten degrees forward and ten back must cancel to rounding, which leaves the 0.5° turn in place.
  HandRotate(set(), *HandAngleForKey('*'));
  HandRotate(set(), *HandAngleForKey('_'));
  const Rows back = Snapshot();
  for (int v = 0; v < 2; ++v)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(back[v][k], turned[v][k], 1e-15);
  EXPECT_FALSE(iterationWindowOpen());
}

TEST_F(NumericsTest, HandRotationNeedsTwoMarkedAxes) {
  Load({{1.0, 0.5}});
  set().axisMarks[2] = 0;
  HandRotate(set(), 10.0);
  EXPECT_EQ(L(1, 1), 1.0);
  EXPECT_EQ(L(2, 1), 0.5);
}

TEST_F(NumericsTest, EqualiseAxisLengthGivesTheFirstAxisTheSecondsLength) {
  // Orthogonal axes with sums 2.0, 1.0 and 0.5.
  Load({{std::sqrt(2.0), 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, std::sqrt(0.5)}});
  set().display.curAxis = 1;  // not the second marked axis: nothing
  EqualiseAxisLengthCommand(set());
  EXPECT_EQ(L(1, 1), std::sqrt(2.0));
  set().display.curAxis = 2;
  // Axis 1 is turned against axis 3 until its sum falls from 2.0 to 1.0. A rotation keeps the
  // total of the two, 2.5, so axis 3 ends at 1.5 and axis 2 is not needed as a partner.
  EqualiseAxisLengthCommand(set());
  double s1 = 0.0, s3 = 0.0;
  for (int v = 1; v <= 3; ++v) {
    s1 += L(1, v) * L(1, v);
    s3 += L(3, v) * L(3, v);
  }
  EXPECT_NEAR(s1, 1.0, 1e-12);
  EXPECT_NEAR(s3, 1.5, 1e-12);
  EXPECT_TRUE(uiRecord().warnings.empty());
}

TEST_F(NumericsTest, EqualiseAxisLengthRefusesATargetOutOfReach) {
  // The second axis is longer than both others together: ratio > 1.
  Load({{0.5, 0.0, 0.0}, {0.0, 2.0, 0.0}, {0.0, 0.0, 0.3}});
  set().display.curAxis = 2;
  const Rows before = Snapshot();
  // The sums of squares are 0.25, 4.0 and 0.09. Turning the orthogonal axes 1 and 3 can only give
  // axis 1 a sum between 0.09 and 0.25, never 4.0, so the loadings must stay as they are.
  EqualiseAxisLengthCommand(set());
  EXPECT_EQ(Snapshot(), before);
  ASSERT_EQ(uiRecord().warnings.size(), 1u);
  // rfind from position 0 tests the beginning of the text only; the number that follows is left
  // open.
  EXPECT_EQ(uiRecord().warnings[0].rfind(cp("Negative Wurzel aus "), 0), 0u);
}

TEST_F(NumericsTest, EqualiseAxisLengthNeedsThreeMarkedAxes) {
  Load({{0.5, 0.5}, {0.1, 0.9}});
  set().display.curAxis = 2;
  const Rows before = Snapshot();
  // The current axis is the second marked one, as the command requires, so the missing third axis
  // is the only reason that nothing turns.
  EqualiseAxisLengthCommand(set());
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace zk::numerics
