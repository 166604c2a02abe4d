// The methods of the differentiated mode: the mark string and the selection it stands for,
// regression, three axes, tilting, search, transposition and the recombination of vectors, on
// the small cases their definitions give and with the invariants of orthogonal turns.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/viewer/rotation_fixture.h"
#include "viewer/experimental_methods.h"

namespace zk::viewer {
namespace {

using test::dot;
using test::expectSameGeometry;
using test::levelOf;
using test::ScriptedUi;

TEST(MarkString, RecordsThePlusZeroAndMinusGroups) {
  VectorMarks marks;
  marks.fill(' ');
  marks[1] = '+', marks[3] = '-', marks[4] = '0', marks[5] = '+', marks[20] = '+';
  const std::string s = MarkString(marks, 20);
  EXPECT_EQ(s, std::string("\x01\x05\x14") + "0" + "\x04" + "-" + "\x03");
  const std::vector<SelectedVector> expected = {{1, kPlus}, {5, kPlus}, {20, kPlus}, {4, kZero}, {3, kMinus}};
  EXPECT_EQ(SelectionFromMarkString(s, 20), expected);
  // Vectors beyond N are not taken; nothing marked gives an empty selection.
  EXPECT_EQ(SelectionFromMarkString(s, 4).size(), 3u);
  marks.fill(' ');
  EXPECT_TRUE(SelectionFromMarkString(MarkString(marks, 5), 5).empty());
}

TEST(Regression, ASinglePlusVectorGoesOntoTheFirstAxisInOnePass) {
  ViewLevel level = levelOf({{0.6, 0.8}});
  ScriptedUi ui;
  EXPECT_TRUE(Regression(level, ui));
  EXPECT_NEAR(level.work[1][1], 1, 1e-12);
  EXPECT_NEAR(level.work[2][1], 0, 1e-12);
  EXPECT_EQ(ui.pictures, 1);  // one pass turned, the next found nothing
}

TEST(Regression, KeepsTheGeometryAndStopsOnEsc) {
  ViewLevel level = levelOf({{0.6, 0.3, 0.2}, {0.1, 0.7, 0.4}, {0.5, -0.4, 0.6}});
  const ViewLevel before = level;
  ScriptedUi ui;
  EXPECT_TRUE(Regression(level, ui));
  expectSameGeometry(before, level, 1e-10);
  ViewLevel stopped = before;
  ScriptedUi esc;
  esc.keys = {kEscKey};
  EXPECT_FALSE(Regression(stopped, esc));
}

TEST(Regression, SwingingSelectionsStopByThemselves) {
  // With weights of both signs the cross-product matrix [[0, 1], [1, 0]] has eigenvalues 1 and
  // -1: the pass turns by 90 degrees and back for ever.
  ViewLevel level = levelOf({{std::sqrt(0.5), std::sqrt(0.5)}, {std::sqrt(0.5), -std::sqrt(0.5)}});
  level.selection = {{1, kPlus}, {2, kMinus}};
  ScriptedUi ui;
  EXPECT_TRUE(Regression(level, ui));
}

TEST(ThreeAxes, AVectorAtThirtyDegreesTurnsTheAxesByThirtyDegrees) {
  const double t = std::numbers::pi / 6;
  ViewLevel level = levelOf({{std::cos(t), std::sin(t)}, {0, 0}});
  level.selection = {{1, kPlus}};
  ScriptedUi ui;
  ui.keys = {kEscKey};
  EXPECT_FALSE(ThreeAxes(level, ui));  // Esc after the first pass
  EXPECT_NEAR(level.work[1][1], 1, 1e-12);
  EXPECT_NEAR(level.work[2][1], 0, 1e-12);
  EXPECT_EQ(ui.bells, 1);
  EXPECT_EQ(ui.tables, 2);  // the doubled matrix, then the sum
  EXPECT_EQ(level.work[1][0], 1);  // vector 0 is not turned here
}

TEST(ThreeAxes, HalvingUndoesTheDoublingOfAUnitVector) {
  const std::vector<std::vector<double>> directions = {{0.6, 0.8, 0}, {0.5, -0.5, std::sqrt(0.5)}, {0.1, 0.3, -0.9}};
  for (const auto& d : directions) {
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    ViewLevel level = levelOf({{d[0] / len, d[1] / len, d[2] / len}});
    const Grid doubled = DoubledImage(level);
    Row g{};
    for (int a = 1; a <= 3; ++a) g[a] = doubled[a][1];
    EXPECT_NEAR(g[1] * g[1] + g[2] * g[2] + g[3] * g[3], 1, 1e-12);
    const Row h = HalvedDirection(g, 1, 3);
    for (int a = 1; a <= 3; ++a) EXPECT_NEAR(h[a], level.work[a][1], 1e-12) << a;
  }
  // A sum pointing against the first axis: the next axis is taken.
  Row g{};
  g[1] = -1;
  const Row h = HalvedDirection(g, 1, 2);
  EXPECT_EQ(h[1], 0);
  EXPECT_EQ(h[2], 1);
}

TEST(ThreeAxes, ASingleAxisRangeMakesOnePassAndVectorsWithoutLengthAreHarmless) {
  ViewLevel level = levelOf({{0, 0, 0.5}, {0.3, 0.4, 0}});
  level.rangeFrom = level.rangeTo = 2;
  ScriptedUi ui;
  EXPECT_TRUE(ThreeAxes(level, ui));
  EXPECT_EQ(ui.bells, 1);
  ViewLevel zero = levelOf({{0, 0}, {0, 0}});
  ScriptedUi esc;
  esc.keys = {kEscKey};
  EXPECT_FALSE(ThreeAxes(zero, esc));
  for (int a = 1; a <= 2; ++a) EXPECT_EQ(zero.work[a][1], 0);
}

TEST(Tilting, TheBlockBecomesDiagonalWithItsSumOfSquaresAndProduct) {
  ViewLevel level = levelOf({{0.6, 0.3, 0.2}, {0.4, 0.8, 0.1}, {0.5, 0.5, 0.5}});
  // work[i][i] = 0.6, work[k][i] = 0.4, work[i][k] = 0.3, work[k][k] = 0.8 for i = 1, k = 2.
  TiltBlock(level, 1, 2);
  EXPECT_NEAR(level.work[1][1], 1.01256, 5e-6);
  EXPECT_NEAR(level.work[2][2], 0.47405, 5e-6);
  EXPECT_EQ(level.work[1][2], 0);
  EXPECT_EQ(level.work[2][1], 0);
  EXPECT_EQ(level.work[3][1], 0.2);  // everything else stays
  EXPECT_EQ(level.work[1][3], 0.5);
  ViewLevel zero = levelOf({{0, 0}, {0, 0}});
  TiltBlock(zero, 1, 2);
  EXPECT_EQ(zero.work[1][1], 0);
}

TEST(Tilting, RunsOverTheRangeWithPairSteps) {
  ViewLevel level = levelOf({{0.6, 0.3, 0.2}, {0.4, 0.8, 0.1}, {0.5, 0.5, 0.5}});
  ScriptedUi ui;
  EXPECT_TRUE(Tilting(level, ui));
  EXPECT_EQ(ui.marks, 4);  // blocks (1,2) (1,3) (2,3) for j = 1, then (2,3) for j = 2
  ScriptedUi esc;
  esc.keys = {kEscKey};
  EXPECT_FALSE(Tilting(level, esc));
}

TEST(Search, APlusVectorGoesOntoTheFirstAxisAMinusVectorOntoTheSecond) {
  const double t = 0.7;
  {
    ViewLevel level = levelOf({{std::cos(t), std::sin(t)}});
    const double phi = SearchAngle(level, 1);
    EXPECT_NEAR(phi, t, std::numbers::pi / 2880);  // the finest step is 1/16 degree
  }
  {
    ViewLevel level = levelOf({{std::cos(t), std::sin(t)}});
    level.selection = {{1, kMinus}};
    RotatePlane(level, 1, 2, std::cos(SearchAngle(level, 1)), std::sin(SearchAngle(level, 1)));
    EXPECT_NEAR(std::fabs(level.work[2][1]), 1, 1e-5);
  }
}

TEST(Search, AFlatCriterionEndsInsteadOfClimbingForEver) {
  // Two orthogonal unit "+" vectors: F is 1 at every angle (up to rounding): the climb ends.
  ViewLevel level = levelOf({{1, 0}, {0, 1}});
  EXPECT_TRUE(std::isfinite(SearchAngle(level, 1)));
  // No vector counting: F is exactly 0, nothing to find, no turn.
  level.selection = {{1, kZero}};
  EXPECT_EQ(SearchAngle(level, 1), 0);
}

TEST(Search, SweepsUntilEsc) {
  ViewLevel level = levelOf({{0.6, 0.3, 0.2}, {0.1, 0.7, 0.4}});
  const ViewLevel before = level;
  ScriptedUi ui;
  ui.keyChecksBeforeKeys = 5;
  ui.keys = {'a', 'b', kEscKey};  // a key pauses until the next one; Esc ends
  EXPECT_FALSE(Search(level, ui));
  expectSameGeometry(before, level);
  EXPECT_TRUE(ui.keys.empty());
  EXPECT_TRUE(ui.commonKeys.empty());
}

TEST(Transpose, ExchangesTheMatrixAboutItsDiagonal) {
  ViewLevel level = levelOf({{0.1, 0.2, 0.3}, {0.4, 0.5, 0.6}, {0.7, 0.8, 0.9}});
  const ViewLevel before = level;
  Transpose(level);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(level.work[i][j], before.work[j][i]);
}

TEST(Recombine, TheSumFirstThenTheListedVectorsInTriangularForm) {
  ViewLevel level = levelOf({{0.6, 0.3, 0.2}, {0.1, 0.7, 0.4}, {0.5, -0.4, 0.6}, {0.2, 0.2, 0.2}});
  level.selection = {{3, kPlus}, {4, kZero}, {1, kMinus}};
  const ViewLevel before = level;
  ASSERT_TRUE(Recombine(level, ""));
  EXPECT_EQ(level.n, 3);
  EXPECT_EQ(level.names[1], kComputedName);
  EXPECT_EQ(level.names[2], "v1");  // in increasing vector order
  EXPECT_EQ(level.names[3], "v3");
  // Vectors 2 and 3 are the listed vectors times their sign, with their angle kept.
  EXPECT_NEAR(dot(level, 2, 2), dot(before, 1, 1), 1e-12);
  EXPECT_NEAR(dot(level, 2, 3), -dot(before, 1, 3), 1e-12);
  // Vector 1 is the unit vector along (v3 - v1).
  EXPECT_NEAR(dot(level, 1, 1), 1, 1e-12);
  const double sumLength = std::sqrt(dot(before, 3, 3) + dot(before, 1, 1) - 2 * dot(before, 1, 3));
  EXPECT_NEAR(dot(level, 1, 3), (dot(before, 3, 3) - dot(before, 1, 3)) / sumLength, 1e-12);
  // Triangular: vector 1 on axis 1, vector 2 in the plane of axes 1 and 2.
  for (int a = 2; a <= kMaxVectors; ++a) EXPECT_NEAR(level.work[a][1], 0, 1e-12);
  for (int a = 3; a <= kMaxVectors; ++a) EXPECT_NEAR(level.work[a][2], 0, 1e-12);
  EXPECT_EQ(level.work[1][0], 1);
}

TEST(Recombine, NeedsAListedPlusOrMinusVector) {
  ViewLevel level = levelOf({{0.6, 0.3}, {0.1, 0.7}});
  level.selection = {{1, kZero}};
  const ViewLevel before = level;
  EXPECT_FALSE(Recombine(level, "x"));
  EXPECT_EQ(level.work, before.work);
  EXPECT_EQ(level.n, 2);
  level.selection = {{2, kPlus}};
  ASSERT_TRUE(Recombine(level, "neu"));
  EXPECT_EQ(level.names[1], "neu");
  EXPECT_EQ(level.n, 2);
}

TEST(Recombine, AtMostNineteenVectorsAreTaken) {
  std::vector<std::vector<double>> vectors;
  for (int v = 0; v < 20; ++v) {
    std::vector<double> c(20, 0.0);
    c[static_cast<std::size_t>(v)] = 1;
    vectors.push_back(c);
  }
  ViewLevel level = levelOf(vectors);
  ASSERT_TRUE(Recombine(level, "all"));
  EXPECT_EQ(level.n, 20);
  EXPECT_EQ(level.names[20], "v19");
}

}  // namespace
}  // namespace zk::viewer
