// The viewer's plane rotation and criterion rotations: the defining formulas on small cases,
// the invariants of every orthogonal turn (lengths and angles kept, vector 0 turned too), the
// thresholds that leave a pair alone, and Esc and the common keys during a sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/viewer/rotation_fixture.h"

namespace zk::viewer {
namespace {

using test::expectSameGeometry;
using test::levelOf;
using test::ScriptedUi;

// Runs the rotations on small levels and compares each result with a copy taken beforehand or with
// values worked out by hand. The methods turn level.work in place, where the first index is the
// axis and the second the vector. Those that take a RotationUi return true when they finish by
// themselves and false when Esc ends them. The scripted keyboard decides at which key check a
// sweep is interrupted, and its counters show what was redrawn.
constexpr double kDeg = std::numbers::pi / 180;

TEST(RotatePlane, KeepsLengthsAndAnglesAndTurnsVectorZero) {
  const double angles[] = {0, 30, 90, -45, 180, 1e-9};
  for (double degrees : angles) {
    SCOPED_TRACE(degrees);
    ViewLevel level = levelOf({{0.6, 0.8, 0.1}, {-0.3, 0.2, 0.9}, {0.5, -0.5, 0.5}});
    const ViewLevel before = level;
    RotatePlane(level, 1, 3, std::cos(degrees * kDeg), std::sin(degrees * kDeg));
    expectSameGeometry(before, level);
    // Turning axes 1 and 3 must not write to row 2 at all, hence exact equality.
    EXPECT_EQ(level.work[2], before.work[2]);  // the third axis of the space is untouched
  }
  ViewLevel level = levelOf({{0.6, 0.8}});
  // With x = co = 0.6 and y = si = 0.8, x' = 0.36 + 0.64 = 1 and y' = 0.48 - 0.48 = 0.
  RotatePlane(level, 1, 2, 0.6, 0.8);  // x' = co x + si y, y' = co y - si x
  EXPECT_NEAR(level.work[1][1], 1.0, 1e-15);
  EXPECT_NEAR(level.work[2][1], 0.0, 1e-15);
  EXPECT_NEAR(level.work[1][0], 1.4, 1e-15);  // vector 0 = (1, 1)
  EXPECT_NEAR(level.work[2][0], -0.2, 1e-15);
}

TEST(RotatePlane, ByDegreesTurnsTheShownPlane) {
  ViewLevel level = levelOf({{1, 0, 0}});
  level.axisX = 1, level.axisY = 2;
  // The axes turn by the angle, so a fixed vector appears to move the other way: (1, 0) becomes
  // (0, -1) at +90 degrees.
  RotateByDegrees(level, 90);
  EXPECT_NEAR(level.work[1][1], 0, 1e-15);
  EXPECT_NEAR(level.work[2][1], -1, 1e-15);
  RotateByDegrees(level, -90);
  EXPECT_NEAR(level.work[1][1], 1, 1e-15);
}

TEST(PrincipalAxes, ASingleVectorAtFortyFiveDegreesIsNotTurned) {
  // A = 0 is not above 0.001, although B = 0.98.
  ViewLevel level = levelOf({{0.7, 0.7}});
  const ViewLevel before = level;
  ScriptedUi ui;
  EXPECT_TRUE(PrincipalAxes(level, ui));
  EXPECT_EQ(level.work, before.work);
}

TEST(PrincipalAxes, LeavesNoCrossProductAndTheLargerSumFirst) {
  ViewLevel level = levelOf({{0.2, 0.7, 0.1}, {0.3, 0.6, -0.2}, {0.5, -0.1, 0.6}, {0.1, 0.4, 0.4}});
  const ViewLevel before = level;
  ScriptedUi ui;
  EXPECT_TRUE(PrincipalAxes(level, ui));
  expectSameGeometry(before, level);
  // Four vectors make n equal to 4, but they have no coordinates on axis 4, so only the pairs
  // among axes 1 to 3 are looked at.
  for (int j = 1; j <= 2; ++j)
    for (int i = j + 1; i <= 3; ++i) {
      double a = 0, b = 0;
      for (int v = 1; v <= level.n; ++v) {
        a += level.work[j][v] * level.work[j][v] - level.work[i][v] * level.work[i][v];
        b += 2 * level.work[j][v] * level.work[i][v];
      }
      // A pair is left alone as soon as one of the two values is within its threshold, so only
      // both being above it would mean an unfinished pair.
      EXPECT_FALSE(std::fabs(b) > 0.0001 && std::fabs(a) > 0.001) << j << "," << i;
      // A positive difference means that the lower-numbered axis carries the larger sum of
      // squares.
      EXPECT_GT(a, 0) << j << "," << i;
    }
  EXPECT_GT(ui.pictures, 0);  // redrawn after each sweep that turned
}

// The raw criteria the two rotations raise.
double quartimaxValue(const ViewLevel& l) {
  // Turns keep each vector's sum of squares, so the sum of fourth powers grows as a vector gathers
  // on one axis: (0.7, 0.7) gives 0.4802, the same length on a single axis 0.9604.
  double s = 0;
  for (int a = 1; a <= l.n; ++a)
    for (int v = 1; v <= l.n; ++v) s += std::pow(l.work[a][v], 4);
  return s;
}

// Sums over the axes the variance of the squared coordinates. For n = 2, squares 1 and 0 give 1/2
// - 1/4 = 0.25, while 0.5 and 0.5 give 0.5/2 - 1/4 = 0.
double varimaxValue(const ViewLevel& l) {
  double s = 0;
  for (int a = 1; a <= l.n; ++a) {
    double sum2 = 0, sum4 = 0;
    for (int v = 1; v <= l.n; ++v) {
      sum2 += l.work[a][v] * l.work[a][v];
      sum4 += std::pow(l.work[a][v], 4);
    }
    s += sum4 / l.n - sum2 * sum2 / (l.n * l.n);
  }
  return s;
}

TEST(CriterionRotations, QuartimaxAndVarimaxRaiseTheirCriterionAndKeepTheGeometry) {
  const std::vector<std::vector<double>> vectors = {{0.7, 0.4, 0.1}, {0.6, 0.5, -0.2}, {0.3, 0.7, 0.3}, {0.5, -0.3, 0.6}};
  {
    ViewLevel level = levelOf(vectors);
    const ViewLevel before = level;
    ScriptedUi ui;
    EXPECT_TRUE(Quartimax(level, ui));
    expectSameGeometry(before, level);
    EXPECT_GT(quartimaxValue(level), quartimaxValue(before));
  }
  {
    ViewLevel level = levelOf(vectors);
    const ViewLevel before = level;
    ScriptedUi ui;
    EXPECT_TRUE(Varimax(level, ui));
    expectSameGeometry(before, level);
    EXPECT_GT(varimaxValue(level), varimaxValue(before));
  }
}

TEST(CriterionRotations, VarimaxWithoutContributingVectorsDoesNotTurn) {
  ViewLevel level = levelOf({{0.7, 0.4}, {0.2, 0.9}});
  // With every code zero no vector adds to the sums, and the coordinates must stay exactly as they
  // were.
  for (auto& s : level.selection) s.code = kZero;
  const ViewLevel before = level;
  ScriptedUi ui;
  EXPECT_TRUE(Varimax(level, ui));
  EXPECT_EQ(level.work, before.work);
}

TEST(CriterionRotations, EscDuringASweepKeepsTheTurnsMadeSoFar) {
  ViewLevel level = levelOf({{0.7, 0.4, 0.1}, {0.6, 0.5, -0.2}, {0.3, 0.7, 0.3}});
  const ViewLevel before = level;
  ScriptedUi ui;
  ui.keys = {kEscKey};  // waiting after the first pair
  EXPECT_FALSE(Varimax(level, ui));
  // The first pair is turned before the key is looked at, so stopping leaves a changed but valid
  // orthogonal result, not the starting position.
  EXPECT_NE(level.work, before.work);
  expectSameGeometry(before, level);
  ViewLevel finished = before;
  ScriptedUi quiet;
  Varimax(finished, quiet);
  EXPECT_NE(level.work, finished.work);  // stopped early
}

TEST(CriterionRotations, OtherKeysDuringASweepGoToTheCommonKeys) {
  ViewLevel level = levelOf({{0.7, 0.4, 0.1}, {0.6, 0.5, -0.2}, {0.3, 0.7, 0.3}});
  ScriptedUi ui;
  // The first two key checks find nothing, so both keys arrive in the middle of the sweep; they
  // are handed on in order and the sweep still runs to its end.
  ui.keyChecksBeforeKeys = 2;
  ui.keys = {'+', 0x5200};
  EXPECT_TRUE(Quartimax(level, ui));
  EXPECT_EQ(ui.commonKeys, (std::vector<KeyCode>{'+', 0x5200}));
}

TEST(PairStep, TheMarksLevelDecidesWhatIsShown) {
  struct Case {
    int marksLevel, from, j, i;
    int marks, rowRedraws;
  } cases[] = {
      {0, 1, 1, 2, 0, 0},  // nothing
      {1, 1, 1, 2, 1, 0},  // the x/y marks only
      {2, 1, 1, 2, 1, 1},  // adjacent pair at the start of the range
      {2, 1, 2, 3, 1, 0},  // adjacent, but not at the start
      {3, 1, 2, 3, 1, 1},  // every adjacent pair
      {3, 1, 1, 3, 1, 0},  // not adjacent
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.marksLevel << " pair " << c.j << "," << c.i);
    ViewLevel level = levelOf({{1, 0, 0}});
    level.tableMarksLevel = c.marksLevel;
    ScriptedUi ui;
    // The start of the range is passed separately from the pair, because level 2 redraws rows only
    // when j is that start and i the next axis. A row redraw brings a redraw of the spinning panel
    // with it.
    EXPECT_TRUE(PairStep(level, ui, c.from, c.j, c.i));
    EXPECT_EQ(ui.marks, c.marks);
    EXPECT_EQ(ui.rowRedraws, c.rowRedraws);
    EXPECT_EQ(ui.spins, c.rowRedraws);
  }
}

TEST(MaximumXAxis, PutsTheWeightedSumOnTheFirstAxis) {
  ViewLevel level = levelOf({{0.6, 0.2}, {0.4, 0.5}});
  const ViewLevel before = level;
  ScriptedUi ui;
  EXPECT_TRUE(MaximumXAxis(level, ui));
  expectSameGeometry(before, level);
  // The sum of the vectors is (1.0, 0.7), and its whole length of about 1.22 must lie on axis 1.
  // On axis 2 only the sum vanishes; the single vectors may keep opposite coordinates there.
  EXPECT_NEAR(level.work[1][1] + level.work[1][2], std::hypot(1.0, 0.7), 1e-12);
  EXPECT_NEAR(level.work[2][1] + level.work[2][2], 0, 1e-12);
}

TEST(Centroid, TwoEqualVectorsEndOnTheFirstAxis) {
  ViewLevel level = levelOf({{0.6, 0.6}, {0.6, 0.6}});
  Centroid(level);
  // Each vector has length 0.6 times the square root of 2, about 0.8485, and points along the
  // centroid.
  EXPECT_NEAR(level.work[1][1], 0.8485, 5e-5);
  EXPECT_NEAR(level.work[1][2], 0.8485, 5e-5);
  EXPECT_NEAR(level.work[2][1], 0, 1e-12);
}

TEST(Centroid, AMinusVectorCountsAgainstTheCentroid) {
  ViewLevel level = levelOf({{1, 0}, {0, 1}});
  level.selection = {{1, kPlus}, {2, kMinus}};
  Centroid(level);
  // Axis 1 runs along (1, -1) / sqrt 2.
  EXPECT_NEAR(level.work[1][1], std::sqrt(0.5), 1e-12);
  // The signed sum is (1, -1), so the second vector lies against the new axis and gets a negative
  // coordinate.
  EXPECT_NEAR(level.work[1][2], -std::sqrt(0.5), 1e-12);
}

TEST(Triangular, EachListedVectorTakesTheNextAxisAndTheRangeNarrows) {
  ViewLevel level = levelOf({{0.3, 0.5, 0.6}, {0.7, -0.2, 0.4}, {0.1, 0.8, -0.3}});
  // Vector 2 takes axis 1 and vector 3 axis 2, in list order and not by number; vector 1 has code
  // zero and takes none.
  level.selection = {{2, kPlus}, {3, kMinus}, {1, kZero}};
  const ViewLevel before = level;
  Triangular(level);
  expectSameGeometry(before, level);
  EXPECT_NEAR(level.work[2][2], 0, 1e-12);
  EXPECT_NEAR(level.work[3][2], 0, 1e-12);
  EXPECT_GT(level.work[1][2], 0);
  EXPECT_NEAR(level.work[3][3], 0, 1e-12);  // the second in the plane of axes 1 and 2
  EXPECT_LT(level.work[2][3], 0);           // negated: "-" puts it on the negative side
  // Two axes are used up, so the range now starts at 3, and later methods that work on the range
  // leave the placed vectors' axes alone.
  EXPECT_EQ(level.rangeFrom, 3);
}

}  // namespace
}  // namespace zk::viewer
