// The rotation framework: complex steps, the guarded root, the plane rotation with its angle
// booking, the weights, the two axis reorderings and the inserted axis.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "numerics/pair_sums.h"
#include "numerics/rotation_frame.h"
#include "numerics_fixture.h"
#include "platform/cp437.h"

namespace zk::numerics {
namespace {

using testing::NumericsTest;
using testing::Rows;
using testing::uiRecord;
// Checks the low-level steps of the rotations by comparing each result with numbers worked out by
// hand. The plain arithmetic helpers run on tables of cases whose text says what each case is for.
// The tests on an analysis set fill it with Load, one row per variable and one column per axis,
// then change marks, weights or options, call one routine and read the set back. They share the
// set, the largest booked angle and the record of warnings, so marks changed after loading are
// followed by BuildMarkedLists where the marked lists matter, and ClearStepMax comes before an
// angle is measured.
constexpr double kPi = std::numbers::pi;

// The arguments are x, then y, the reverse of std::atan2, and the result lies in [0, 2π). For (0,
// -1) std::atan2 would give −π/2, while 3π/2 is wanted here.
TEST(PolarAngle, Quadrants) {
  struct Case {
    double x, y, angle;
    const char* why;
  } cases[] = {
      {0, 0, 0, "the origin"},
      {1, 0, 0, "positive real axis"},
      {-1, 0, kPi, "negative real axis"},
      {0, 1, kPi / 2, "positive imaginary axis"},
      {0, -1, 3 * kPi / 2, "negative imaginary axis"},
      {1, 1, kPi / 4, "first quadrant"},
      {-1, 1, 3 * kPi / 4, "second quadrant"},
      {-1, -1, 5 * kPi / 4, "third quadrant"},
      {1, -1, 7 * kPi / 4, "fourth quadrant, moved into [0, 2π)"},
  };
  for (const Case& c : cases) EXPECT_NEAR(PolarAngle(c.x, c.y), c.angle, 1e-15) << c.why;
}

// The root replaces its argument in place and has a real part of at least zero. On the negative
// real axis the sign of a zero y must not matter: std::sqrt of the complex number −4 − 0i gives
// −2i, but +2i is wanted here.
TEST(ComplexSqrt, PrincipalRoot) {
  struct Case {
    double x, y, re, im;
    const char* why;
  } cases[] = {
      {-4, 0, 0, 2, "negative real: +i·2"},
      {-4, -0.0, 0, 2, "−0 is not negative: still +i·2"},
      {4, 0, 2, 0, "positive real"},
      {0, 2, 1, 1, "i·2 → 1 + i"},
      {0, -2, 1, -1, "−i·2 → 1 − i"},
      {3, 4, 2, 1, "(2 + i)² = 3 + 4i"},
      {-3, 4, 1, 2, "(1 + 2i)² = −3 + 4i"},
      {-3, -4, 1, -2, "left half-plane, below the axis"},
      {0, 0, 0, 0, "the origin stays"},
  };
  for (const Case& c : cases) {
    double x = c.x, y = c.y;
    ComplexSqrt(x, y);
    EXPECT_NEAR(x, c.re, 1e-15) << c.why;
    EXPECT_NEAR(y, c.im, 1e-15) << c.why;
    // EXPECT_NEAR takes −0.0 for 0, so the sign bit of the real part is tested separately.
    EXPECT_FALSE(std::signbit(x)) << c.why;
  }
}

// The smaller component must not come from √(|r − x|/2): for a direction close to the real
// axis that loses half the digits (an error near 1e-8 rad, above the 1e-9 convergence test).
TEST(ComplexSqrt, SmallComponentKeepsFullPrecision) {
  // At 1e-9 the cosine already rounds to 1, so r − x would be exactly 0 and the small component
  // would vanish instead of being 5e-10.
  for (double angle : {1e-3, 1e-6, 1e-9, 1e-12, 3e-15}) {
    for (double sign : {1.0, -1.0}) {
      // z = e^{iθ} near +1 and near −1; its root is e^{iθ/2}.
      double x = std::cos(angle), y = sign * std::sin(angle);
      ComplexSqrt(x, y);
      // The check is on the ratio, since an absolute tolerance of 1e-14 would accept a plain zero
      // for the smallest angle.
      EXPECT_NEAR(y / (sign * std::sin(angle / 2)), 1.0, 1e-14) << angle;
      double u = -std::cos(angle), w = sign * std::sin(angle);
      ComplexSqrt(u, w);
      // e^{i(π ∓ θ)} has the root ±i·e^{∓iθ/2}: the real part is sin(θ/2).
      EXPECT_NEAR(u / std::sin(angle / 2), 1.0, 1e-14) << angle;
      EXPECT_NEAR(w, sign * std::cos(angle / 2), 1e-15) << angle;
    }
  }
}

// The direction of the fourth root through three half-angle steps is the direction of two nested
// principal square roots, to the last bits, all around the circle, near ±1 and at any length;
// the small component keeps its full precision as in ComplexSqrt.
TEST(RootDirection, IsTheDirectionOfNestedSquareRoots) {
  for (double length : {1e-120, 1e-3, 1.0, 7.5, 1e120}) {
    for (int step = -180; step <= 180; ++step) {
      const double angle = step * (3.141592653589793 / 180.0) + (step % 7) * 1e-13;
      const Complex w{length * std::cos(angle), length * std::sin(angle)};
      const Complex nested = ComplexSqrt(ComplexSqrt(w));
      const double r = std::hypot(nested.x, nested.y);
      const Complex d = RootDirection(w, 2);
      EXPECT_NEAR(std::hypot(d.x, d.y), 1.0, 4e-16) << angle;
      EXPECT_NEAR(d.x, nested.x / r, 4e-16) << angle << " " << length;
      EXPECT_NEAR(d.y, nested.y / r, 4e-16) << angle << " " << length;
    }
  }
  for (double angle : {1e-6, 1e-12, 3e-15}) {  // e^{i(π − θ)}: its fourth root's sine is sin((π − θ)/4)
    const Complex d = RootDirection({-std::cos(angle), std::sin(angle)}, 2);
    EXPECT_NEAR(d.y / std::sin((3.141592653589793 - angle) / 4), 1.0, 1e-15) << angle;
    const Complex small = RootDirection({std::cos(angle), std::sin(angle)}, 2);
    EXPECT_NEAR(small.y / std::sin(angle / 4), 1.0, 1e-14) << angle;
  }
  EXPECT_EQ(RootDirection({0.0, 0.0}, 2).x, 0.0);
  const Complex half = RootDirection({-4.0, -0.0}, 1);
  EXPECT_NEAR(half.y, 1.0, 1e-16) << "−0 is not negative, as in ComplexSqrt";
}

// The unnormalised vector of the fourth root points where RootDirection does, to rounding, all
// around the circle and at any length (outside [1e-30, 1e150] it is RootDirection's unit vector),
// with its length between 2|w| and 4|w|; −0 counts as positive as in ComplexSqrt.
TEST(FourthRootVector, PointsAlongTheFourthRootAtAnyLength) {
  for (double length : {1e-120, 1e-31, 2e-30, 1e-3, 1.0, 7.5, 1e149, 1e151}) {
    const bool scaled = length >= 1e-30 && length <= 1e150;
    for (int step = -180; step <= 180; ++step) {
      const double angle = step * (3.141592653589793 / 180.0) + (step % 7) * 1e-13;
      const Complex w{length * std::cos(angle), length * std::sin(angle)};
      const Complex unit = RootDirection(w, 2);
      const Complex v = FourthRootVector(w);
      const double r = std::hypot(v.x, v.y);
      if (scaled) {
        EXPECT_GE(r, 2.0 * length * (1 - 1e-15)) << angle << " " << length;
        EXPECT_LE(r, 4.0 * length * (1 + 1e-15)) << angle << " " << length;
      } else {
        EXPECT_NEAR(r, 1.0, 4e-16) << angle << " " << length;
      }
      EXPECT_NEAR(v.x / r, unit.x, 4e-16) << angle << " " << length;
      EXPECT_NEAR(v.y / r, unit.y, 4e-16) << angle << " " << length;
    }
  }
  for (double angle : {1e-6, 1e-12, 3e-15}) {  // the small component keeps its precision
    const Complex near1 = FourthRootVector({std::cos(angle), std::sin(angle)});
    EXPECT_NEAR(near1.y / std::hypot(near1.x, near1.y) / std::sin(angle / 4), 1.0, 1e-14) << angle;
    const Complex nearMinus1 = FourthRootVector({-std::cos(angle), std::sin(angle)});
    EXPECT_NEAR(nearMinus1.x / std::hypot(nearMinus1.x, nearMinus1.y) / std::cos((3.141592653589793 - angle) / 4),
                1.0, 1e-15)
        << angle;
  }
  EXPECT_EQ(FourthRootVector({0.0, 0.0}).x, 0.0);
  const Complex minusZero = FourthRootVector({-4.0, -0.0});
  EXPECT_GT(minusZero.y, 0.0) << "−0 is not negative: the root of −4 is along 1 + i";
  EXPECT_NEAR(minusZero.x, minusZero.y, 1e-15 * minusZero.y);
  EXPECT_FALSE(std::signbit(FourthRootVector({4.0, -0.0}).y));
}

// Equality is exact because small integers have no rounding: 9 − 16 = −7 and 2·3·4 = 24.
TEST(ComplexSquare, OfAPair) {
  double x = 3, y = 4;
  ComplexSquare(x, y);
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, 24);
}

// A negative argument gives zero and one warning that quotes the value. Zero and positive
// arguments add no warning, which the second count shows.
TEST_F(NumericsTest, SafeSqrtWarnsOnceAndGivesZero) {
  EXPECT_EQ(SafeSqrt(-0.25), 0.0);
  ASSERT_EQ(uiRecord().warnings.size(), 1u);
  EXPECT_EQ(uiRecord().warnings[0], cp("Negative Wurzel aus -2.5E-01 wird Null gesetzt"));
  EXPECT_EQ(SafeSqrt(0.0), 0.0);
  EXPECT_EQ(SafeSqrt(2.25), 1.5);
  EXPECT_EQ(uiRecord().warnings.size(), 1u);
}

// The rotation takes the cosine and the sine of the turn. stepMax keeps, in degrees and with its
// sign, the turn of largest magnitude since the last ClearStepMax.
TEST_F(NumericsTest, ApplyPlaneRotationBooksTheLargestAngle) {
  Load({{1, 0}, {0, 1}});
  struct Case {
    double p, q, booked;
    const char* why;
  } cases[] = {
      {-1, 0, 180, "a half turn books +180"},
      {0, -1, -90, "a quarter turn backwards books −90, not 270"},
      {std::cos(0.1), std::sin(0.1), 0.1 * 180 / kPi, "a small turn"},
      {std::cos(-0.2), std::sin(-0.2), -0.2 * 180 / kPi, "a small turn backwards"},
  };
  for (const Case& c : cases) {
    // Without this the 180 booked by the first case would hide the smaller turns after it.
    ClearStepMax();
    ApplyPlaneRotation(set(), 1, 2, c.p, c.q);
    EXPECT_NEAR(rotationState().stepMax, c.booked, 1e-12) << c.why;
  }
  // A smaller turn after a larger one leaves the larger booked, whatever its sign.
  ClearStepMax();
  // This turn is about −17.2°. The next two, about 5.7° and 11.5°, are smaller in magnitude and
  // must not replace it, although they are larger as signed numbers.
  ApplyPlaneRotation(set(), 1, 2, std::cos(-0.3), std::sin(-0.3));
  ApplyPlaneRotation(set(), 1, 2, std::cos(0.1), std::sin(0.1));
  ApplyPlaneRotation(set(), 1, 2, std::cos(0.2), std::sin(0.2));
  EXPECT_NEAR(rotationState().stepMax, -0.3 * 180 / kPi, 1e-12);
  ApplyPlaneRotation(set(), 1, 2, -1, 0);
  ApplyPlaneRotation(set(), 1, 2, std::cos(0.4), std::sin(0.4));
  EXPECT_EQ(rotationState().stepMax, 180);
}

TEST_F(NumericsTest, ApplyPlaneRotationTurnsEveryVariable) {
  Load({{1, 2}, {3, 4}, {5, 6}});
  set().varMarks[2] = 0;  // unmarked variables turn along with the frame
  // The marked lists are derived from the marks, so they are rebuilt after a mark changes.
  BuildMarkedLists();
  ApplyPlaneRotation(set(), 1, 2, 0.6, 0.8);
  // The new first axis is cosine times first minus sine times second, the new second axis sine
  // times first plus cosine times second. Variable 2 goes from (3, 4) to (−1.4, 4.8) and keeps its
  // squared length of 25. Both values need the old loadings, so neither may be computed from an
  // already changed one.
  EXPECT_NEAR(L(1, 2), 0.6 * 3 - 0.8 * 4, 1e-15);
  EXPECT_NEAR(L(2, 2), 0.8 * 3 + 0.6 * 4, 1e-15);
  EXPECT_NEAR(L(1, 3), 0.6 * 5 - 0.8 * 6, 1e-15);
}

TEST_F(NumericsTest, RotationValueWeights) {
  Load({{0.6, 0.8}});
  set().stdDevs[1] = 2.0;
  set().normFactors[1] = 0.5;
  // Both weights are set but neither option is on, so the bare loading comes back.
  EXPECT_EQ(RotationValue(set(), 1, 1), 0.6);
  set().options.rotSdLength = true;
  EXPECT_EQ(RotationValue(set(), 1, 1), 1.2);
  set().options.rotKaiser = true;
  // The weights multiply: 0.6 · 2 · 0.5 = 0.6. With the standard deviation off again, the second
  // axis gives 0.8 · 0.5 = 0.4.
  EXPECT_EQ(RotationValue(set(), 1, 1), 0.6);
  set().options.rotSdLength = false;
  EXPECT_EQ(RotationValue(set(), 2, 1), 0.4);
}

TEST_F(NumericsTest, BeginRotationTakesNormFactorsOfTheMarkedAxes) {
  Load({{3, 4, 12}, {0, 0, 1}});
  set().axisMarks[3] = 0;
  set().options.rotKaiser = true;
  ASSERT_TRUE(BeginRotation(set()));
  // The length over the marked axes is √(9 + 16) = 5, hence 1/5. Counting the unmarked loading 12
  // would give 1/13.
  EXPECT_DOUBLE_EQ(set().normFactors[1], 0.2);
  EXPECT_EQ(set().normFactors[2], 0.0);  // no length on the marked axes: drops out
  set().varMarks.fill(0);
  // With no variable marked there is nothing to rotate, and the caller learns this from the return
  // value.
  EXPECT_FALSE(BeginRotation(set()));
}

// Marks the sums as stale before updating them, so that the values belong to the current loadings.
// The result has one entry per axis, marked or not, with axis 1 at index 0.
std::vector<double> SumsAlongMarked(AnalysisSet& s) {
  s.sumsDirty = true;
  UpdateSums(s.loadings);
  std::vector<double> sums;
  for (int a = 1; a <= s.axisCount; ++a) sums.push_back(s.axisSumSq[a]);
  return sums;
}

TEST_F(NumericsTest, SortAxesBySumSqReordersOnlyMarkedSlots) {
  // Axis sums 0.01, 0.25 (unmarked), 0.09, 0.64, 0.04.
  Load({{0.1, 0.5, 0.3, 0.8, 0.2}});
  set().axisMarks[2] = 0;
  BuildMarkedLists();
  SortAxesBySumSq(set());
  const std::vector<double> sums = SumsAlongMarked(set());
  const std::vector<double> expected{0.64, 0.25, 0.09, 0.04, 0.01};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(sums[i], expected[i], 1e-15) << i;
  EXPECT_EQ(set().axisMarks[2], 0);
  EXPECT_EQ(set().axisMarks[1], 1);
}

// The first two axes both have the sum 0.09 + 0.01, so the sign of the first loading tells them
// apart after sorting.
TEST_F(NumericsTest, SortAxesBySumSqKeepsTiesInOrder) {
  Load({{0.3, -0.3, 0.5}, {0.1, 0.1, 0}});
  SortAxesBySumSq(set());
  EXPECT_EQ(L(1, 1), 0.5);
  EXPECT_EQ(L(2, 1), 0.3);  // equal sums: the earlier axis stays first
  EXPECT_EQ(L(3, 1), -0.3);
}

// An axis counts as empty when its sum is tiny, not just when it is zero: 1e-7 goes to the back,
// 0.01 does not. The others are not sorted, so 0.01 stays ahead of 0.04 in the second case.
TEST_F(NumericsTest, MoveEmptyAxesLastIsAStablePartition) {
  struct Case {
    std::vector<double> loadings, expected;
    const char* why;
  } cases[] = {
      {{std::sqrt(0.5), std::sqrt(1e-7), std::sqrt(0.3)},
       {std::sqrt(0.5), std::sqrt(0.3), std::sqrt(1e-7)},
       "sums 0.5, 1e-7, 0.3 give 0.5, 0.3, 1e-7"},
      {{0, 0.1, 0, 0.2}, {0.1, 0.2, 0, 0}, "empty axes keep their order behind"},
      {{0.2, 0.1}, {0.2, 0.1}, "nothing empty: the order stays even when unsorted"},
  };
  for (const Case& c : cases) {
    // The cases have different numbers of axes, so each starts from a fresh set.
    InitAnalysisSet();
    Load({c.loadings});
    MoveEmptyAxesLast(set());
    for (std::size_t a = 0; a < c.expected.size(); ++a)
      EXPECT_EQ(L(static_cast<int>(a) + 1, 1), c.expected[a]) << c.why;
  }
}

// The new axis has zero loadings and takes the position of curAxis; that axis and those behind it
// move up by one together with their marks.
TEST_F(NumericsTest, InsertAxisShiftsLaterAxesUp) {
  Load({{1, 2, 3}, {4, 5, 6}});
  set().axisMarks[2] = 0;
  set().display.curAxis = 2;
  ASSERT_TRUE(InsertAxis());
  EXPECT_EQ(set().axisCount, 4);
  const Rows expected{{1, 0, 2, 3}, {4, 0, 5, 6}};
  EXPECT_EQ(Snapshot(), expected);
  EXPECT_EQ(set().axisMarks[2], 1);  // the new axis is marked
  EXPECT_EQ(set().axisMarks[3], 0);  // the old axis 2 keeps its mark
  EXPECT_TRUE(set().sumsDirty);

  set().display.curAxis = 1;
  ASSERT_TRUE(InsertAxis());
  EXPECT_EQ(L(1, 1), 0.0);
  EXPECT_EQ(L(2, 1), 1.0);
  set().display.curAxis = set().axisCount + 1;  // after the last axis
  // A cursor one past the end appends. The columns of variable 2 are then 0, 4, 0, 5, 6, 0.
  ASSERT_TRUE(InsertAxis());
  EXPECT_EQ(set().axisCount, 6);
  EXPECT_EQ(L(6, 2), 0.0);
  EXPECT_EQ(L(5, 2), 6.0);
}

// The refusal must come before anything is shifted, so the count and the loadings are unchanged.
TEST_F(NumericsTest, InsertAxisStopsAt200Axes) {
  Load({std::vector<double>(200, 0.1)});
  set().display.curAxis = 1;
  EXPECT_FALSE(InsertAxis());
  EXPECT_EQ(set().axisCount, 200);
  EXPECT_EQ(L(1, 1), 0.1);
}

// The vectorised pair sums against their defining formulas, for lengths around the lane widths.
TEST(PairSums, MatchTheDefiningSums) {
  for (int m : {0, 1, 3, 4, 5, 7, 8, 9, 16, 31, 200}) {
    std::vector<double> x(m), y(m);
    for (int i = 0; i < m; ++i) {
      x[i] = std::sin(1.0 + i * 0.7);
      y[i] = std::cos(0.3 + i * 1.3) * 0.8;
    }
    std::complex<long double> s1 = 0, s2 = 0, s4 = 0, s8 = 0;
    for (int i = 0; i < m; ++i) {
      const std::complex<long double> z(x[i], y[i]);
      s1 += z;
      s2 += z * z;
      s4 += z * z * z * z;
      s8 += std::pow(z, 8);
    }
    // The sizes add up magnitudes, |x| + |y| for Σz and |z| to the same power for the others, so
    // each is an upper bound for the magnitude of its sum.
    long double r1 = 0, r2 = 0, r4 = 0, r8 = 0;
    for (int i = 0; i < m; ++i) {
      const long double a2 = static_cast<long double>(x[i]) * x[i] + static_cast<long double>(y[i]) * y[i];
      r1 += std::fabs(x[i]) + std::fabs(y[i]);
      r2 += a2;
      r4 += a2 * a2;
      r8 += a2 * a2 * a2 * a2;
    }
    // The sums can cancel to nearly zero, so their tolerance is absolute. The sizes add
    // non-negative terms and are compared relatively, which for m = 0 demands exactly zero.
    auto expectNear = [&](const TermSum& got, std::complex<long double> want, long double size,
                          const char* what) {
      EXPECT_NEAR(got.sum.x, static_cast<double>(want.real()), 1e-13) << what << " m=" << m;
      EXPECT_NEAR(got.sum.y, static_cast<double>(want.imag()), 1e-13) << what << " m=" << m;
      EXPECT_NEAR(got.size, static_cast<double>(size), 1e-14 * static_cast<double>(size)) << what << " m=" << m;
    };
    expectNear(SumZ(x.data(), y.data(), m), s1, r1, "Σz");
    expectNear(SumZ2(x.data(), y.data(), m), s2, r2, "Σz²");
    expectNear(SumZ4(x.data(), y.data(), m), s4, r4, "Σz⁴");
    expectNear(SumZ8(x.data(), y.data(), m), s8, r8, "Σz⁸");
    TermSum a, b;
    SumZ2AndZ4(x.data(), y.data(), m, a.sum, b);
    // SumZ2AndZ4 fills only the sum of its first result, so the size comes from SumZ2 before the
    // common check.
    a.size = SumZ2(x.data(), y.data(), m).size;
    expectNear(a, s2, r2, "Σz² with Σz⁴");
    expectNear(b, s4, r4, "Σz⁴ with Σz²");
    SumZAndZ2(x.data(), y.data(), m, a, b);
    expectNear(a, s1, r1, "Σz with Σz²");
    expectNear(b, s2, r2, "Σz² with Σz");

    // The turn works in place, so it gets copies and the originals remain for the formulas. From
    // 0.5 upward neighbouring doubles are more than 1e-16 apart, so there the results must be
    // identical.
    std::vector<double> u = x, w = y;
    TurnVectors(u.data(), w.data(), m, 0.6, 0.8);
    for (int i = 0; i < m; ++i) {
      EXPECT_NEAR(u[i], 0.6 * x[i] - 0.8 * y[i], 1e-16);
      EXPECT_NEAR(w[i], 0.8 * x[i] + 0.6 * y[i], 1e-16);
    }
  }
}

// Whatever the processor's vector width, the Varimax sums are those of four lanes with two blocks
// per step (lane sums added as (0 + 1) + (2 + 3) of the two blocks' sum, padding zeros included),
// and the turn is p·x − q·y, q·x + p·y on every element: the same bits on every machine.
TEST(PairSums, TheVarimaxSumsAndTheTurnHaveTheBitsOfFourLanes) {
  std::vector<int> lengths{200};
  for (int m = 0; m <= 40; ++m) lengths.push_back(m);
  for (const int m : lengths) {
    std::vector<double> x(static_cast<std::size_t>(m)), y(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) {
      x[static_cast<std::size_t>(i)] = std::sin(1.0 + i * 0.7);
      y[static_cast<std::size_t>(i)] = std::cos(0.3 + i * 1.3) * 0.8;
    }
    double sd[2][4] = {}, sc[2][4] = {}, dd[2][4] = {}, cc[2][4] = {}, dc[2][4] = {};
    for (int i = 0; i < m; i += 8)
      for (int h = 0; h < 2; ++h)
        for (int l = 0; l < 4; ++l) {
          const int at = i + 4 * h + l;
          const double a = at < m ? x[static_cast<std::size_t>(at)] : 0.0;
          const double b = at < m ? y[static_cast<std::size_t>(at)] : 0.0;
          const double d = a * a - b * b, c = a * b;
          sd[h][l] += d;
          sc[h][l] += c;
          dd[h][l] += d * d;
          cc[h][l] += c * c;
          dc[h][l] += d * c;
        }
    auto total = [](const double (&v)[2][4]) {
      return ((v[0][0] + v[1][0]) + (v[0][1] + v[1][1])) + ((v[0][2] + v[1][2]) + (v[0][3] + v[1][3]));
    };
    Complex s2;
    TermSum s4;
    SumZ2AndZ4(x.data(), y.data(), m, s2, s4);
    EXPECT_EQ(s2.x, total(sd)) << m;
    EXPECT_EQ(s2.y, 2.0 * total(sc)) << m;
    EXPECT_EQ(s4.sum.x, total(dd) - 4.0 * total(cc)) << m;
    EXPECT_EQ(s4.sum.y, 4.0 * total(dc)) << m;
    EXPECT_EQ(s4.size, total(dd) + 4.0 * total(cc)) << m;

    std::vector<double> u = x, w = y;
    const double p = 0.6, q = 0.8;
    TurnVectors(u.data(), w.data(), m, p, q);
    for (int i = 0; i < m; ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      EXPECT_EQ(u[k], p * x[k] - q * y[k]) << m << " " << i;
      EXPECT_EQ(w[k], q * x[k] + p * y[k]) << m << " " << i;
    }
  }
}

}  // namespace
}  // namespace zk::numerics
