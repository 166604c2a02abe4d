// The criterion rotations on small cases with known turns, and the properties each criterion
// promises for the pairs it has turned.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "dataset/marked_criteria.h"
#include "numerics/criteria.h"
#include "numerics/rotation_kinds.h"
#include "factor_start.h"
#include "numerics_fixture.h"

namespace zk::numerics {
namespace {

using testing::NumericsTest;
using testing::Rows;
constexpr double kHalfRoot2 = 0.70710678118654752;
constexpr double kPi = std::numbers::pi;

TEST_F(NumericsTest, QuartimaxTurnsTheCrossBy45Degrees) {
  Load({{0.5, 0.5}, {0.5, -0.5}});
  QuartimaxRotation(set());
  // Σz⁴ = −0.5: a 45° turn; then sorted (equal sums stay in order).
  EXPECT_NEAR(L(1, 1), 0.0, 1e-12);
  EXPECT_NEAR(L(2, 1), kHalfRoot2, 1e-12);
  EXPECT_NEAR(L(1, 2), kHalfRoot2, 1e-12);
  EXPECT_NEAR(L(2, 2), 0.0, 1e-12);
  EXPECT_EQ(rotationState().iteration, 2);
}

TEST_F(NumericsTest, OktomaxPutsAVariableAt10DegreesOnTheFirstAxis) {
  const double a = 10.0 * kPi / 180.0;
  Load({{std::cos(a), std::sin(a)}});
  OktomaxRotation(set());
  EXPECT_NEAR(L(1, 1), 1.0, 1e-12);
  EXPECT_NEAR(L(2, 1), 0.0, 1e-12);
}

TEST_F(NumericsTest, CasesWhereNothingTurns) {
  struct Case {
    RotationKind kind;
    Rows rows;
    const char* why;
  } cases[] = {
      {RotationKind::Varimax, {{0.3, 0.8}}, "Varimax of one variable: W′ = 0"},
      {RotationKind::FaktorVarimax, {{0.3, 0.4}, {0.3, 0.4}, {0.3, 0.4}},
       "FaktorVarimax of identical pairs: centred moment 0"},
      {RotationKind::MaxCorrelation, {{0.3, 0.4}}, "Max Korrelation of one variable"},
      {RotationKind::EqualLoadingSums, {{0.5, 0.5}, {0.5, -0.5}},
       "equal sums with Σz² = (0, 0)"},
      {RotationKind::EqualLoadingSums, {{0.5, -0.5}}, "Σz² = (0, negative): equal already"},
  };
  for (const Case& c : cases) {
    InitAnalysisSet();
    Load(c.rows);
    RunRotation(set(), c.kind);
    EXPECT_EQ(rotationState().iteration, 1) << c.why;
    // Varimax only sorts: the second axis has the larger sum and comes first.
    const Rows expected = c.kind == RotationKind::Varimax ? Rows{{0.8, 0.3}} : c.rows;
    EXPECT_EQ(Snapshot(), expected) << c.why;
  }
}

TEST_F(NumericsTest, EqualLoadingSumsTurnASingleVariableBy45Degrees) {
  Load({{1.0, 0.0}});
  EqualLoadingSumsRotation(set());
  EXPECT_NEAR(L(1, 1), kHalfRoot2, 1e-12);
  EXPECT_NEAR(L(2, 1), kHalfRoot2, 1e-12);
}

// Criterion values over all marked variables of a two-axis set.
double VarimaxValue(const Rows& rows) {
  double total = 0.0;
  for (int a = 0; a < 2; ++a) {
    double s2 = 0.0, s4 = 0.0;
    for (const auto& r : rows) {
      s2 += r[a] * r[a];
      s4 += std::pow(r[a], 4);
    }
    total += s4 - s2 * s2 / static_cast<double>(rows.size());
  }
  return total;
}

// Each criterion at its optimum: a further turn of the pair by ±δ makes it no better.
TEST_F(NumericsTest, NoSmallTurnImprovesTheRotatedPair) {
  const Rows start{{0.7, 0.2}, {0.6, 0.35}, {0.1, 0.8}, {0.25, 0.6}, {-0.3, 0.4}, {0.5, -0.1}};
  struct Case {
    RotationKind kind;
    double (*value)(const Rows&);
    double sense;  // +1 maximised, −1 minimised
  } cases[] = {
      {RotationKind::Varimax, &VarimaxValue, 1},
      {RotationKind::AntiVarimax, &VarimaxValue, -1},
      {RotationKind::Quartimax,
       [](const Rows& rows) {
         double s = 0.0;
         for (const auto& r : rows) s += std::pow(r[0], 4) + std::pow(r[1], 4);
         return s;
       },
       1},
      {RotationKind::PrincipalAxes,
       [](const Rows& rows) {
         double s = 0.0;
         for (const auto& r : rows) s += r[0] * r[0];
         return s;
       },
       1},
  };
  auto turned = [](Rows rows, double angle) {
    for (auto& r : rows) {
      const double x = r[0], y = r[1];
      r[0] = std::cos(angle) * x - std::sin(angle) * y;
      r[1] = std::sin(angle) * x + std::cos(angle) * y;
    }
    return rows;
  };
  for (const Case& c : cases) {
    InitAnalysisSet();
    Load(start);
    RunRotation(set(), c.kind);
    const Rows end = Snapshot();
    const double best = c.sense * c.value(end);
    for (double delta : {1e-4, 1e-2, 0.3})
      for (double sign : {1.0, -1.0})
        EXPECT_LE(c.sense * c.value(turned(end, sign * delta)), best + 1e-14)
            << rotationKind(c.kind).menuEntry << " δ=" << sign * delta;
  }
}

TEST_F(NumericsTest, FaktorVarimaxGivesTheSecondAxisTheLargerCentredVariance) {
  Load({{0.7, 0.2}, {0.6, 0.35}, {0.1, 0.8}, {0.25, 0.6}, {-0.3, 0.4}});
  FaktorVarimaxRotation(set());
  double mx = 0, my = 0;
  for (int v = 1; v <= 5; ++v) {
    mx += L(1, v) / 5;
    my += L(2, v) / 5;
  }
  double cxy = 0, vx = 0, vy = 0;
  for (int v = 1; v <= 5; ++v) {
    cxy += (L(1, v) - mx) * (L(2, v) - my);
    vx += std::pow(L(1, v) - mx, 2);
    vy += std::pow(L(2, v) - my, 2);
  }
  EXPECT_NEAR(cxy, 0.0, 1e-12);
  EXPECT_GT(vy, vx);
}

TEST_F(NumericsTest, EqualLoadingSumsLeaveEqualSumsAndAPositiveCrossSum) {
  Load({{0.7, 0.2}, {0.6, 0.35}, {0.1, 0.8}, {0.25, 0.6}, {-0.3, 0.4}});
  EqualLoadingSumsRotation(set());
  double s1 = 0, s2 = 0, cross = 0;
  for (int v = 1; v <= 5; ++v) {
    s1 += L(1, v) * L(1, v);
    s2 += L(2, v) * L(2, v);
    cross += L(1, v) * L(2, v);
  }
  EXPECT_NEAR(s1, s2, 1e-12);
  EXPECT_GE(cross, 0.0);
}

TEST_F(NumericsTest, MaxCorrelationMakesTheWeightedProductSumReal) {
  Load({{0.7, 0.2}, {0.6, 0.35}, {0.1, 0.8}, {0.25, 0.6}});
  MaxCorrelationRotation(set());
  double im = 0.0, re = 0.0;
  for (int i = 1; i <= 4; ++i)
    for (int k = i + 1; k <= 4; ++k) {
      const double g = L(1, i) * L(1, k) + L(2, i) * L(2, k);
      re += g * (L(1, i) * L(1, k) - L(2, i) * L(2, k));
      im += g * (L(1, i) * L(2, k) + L(2, i) * L(1, k));
    }
  EXPECT_NEAR(im, 0.0, 1e-12);
  EXPECT_GT(re, 0.0);
}

// With the square root's smaller component taken from its half-angle formula the turns of the
// weak dimensions never fall below the convergence test (about 1e-8 rad left in every sweep,
// already on this 30 × 30 factor); with the stable root the sweeps end.
TEST_F(NumericsTest, VarimaxConvergesOnManyWeakDimensions) {
  Load(testing::FactorStart(30));
  const std::vector<double> lengths = Lengths();
  VarimaxRotation(set());
  EXPECT_LT(rotationState().iteration, 25);
  const std::vector<double> after = Lengths();
  for (int v = 1; v <= 30; ++v) EXPECT_NEAR(after[v], lengths[v], 1e-12);
  QuartimaxRotation(set());
  EXPECT_LT(rotationState().iteration, 40);
}

// The raw Varimax of the 200 × 200 triangular factor of a ten-factor correlation matrix reaches
// at least the criterion Σ(Σx⁴ − (Σx²)²/n) that R's varimax(normalize = FALSE, eps = 1e-14)
// reaches on the same matrix, 107.9474594871096. Its 550 000 turns keep each variable's length:
// turns whose pair is off unit length by a rounding in the same direction each time would let
// the lengths, and with them the criterion, drift.
TEST_F(NumericsTest, VarimaxOfTwoHundredAxesReachesTheCriterionOfR) {
  Load(testing::FactorStart(200, 10));
  const std::vector<double> lengths = Lengths();
  VarimaxRotation(set());
  EXPECT_GE(CriteriaOf(set()).varimax, 107.9474594871096 - 1e-10);
  const std::vector<double> after = Lengths();
  double drift = 0.0;
  for (int v = 1; v <= 200; ++v) drift += (after[v] - lengths[v]) / lengths[v] / 200.0;
  EXPECT_LT(std::fabs(drift), 1e-14);
}

// Varimax gives no direction at once where W′ is within a slope of 3.9e-9 of the positive real
// axis; around that slope, at any length, the full decision turns exactly where it does not.
TEST_F(NumericsTest, VarimaxLeavesOutOnlyTurnsBelowTheStillAngle) {
  Load({{1.0, 0.0}});
  const Criterion varimax = VarimaxCriterion();
  int leftOut = 0;
  for (double length : {1e-20, 1e-3, 1.0, 1e6})
    for (double slope = 3.0e-9; slope <= 5.0e-9; slope += 0.05e-9)
      for (double sign : {1.0, -1.0}) {
        PairTotals t;
        t.w = {length, sign * slope * length};  // n = 0: W′ = W
        const Complex d = varimax.direction(t, 1, 2);
        const bool full = TryRotatePair(set(), 1, 2, FourthRootVector({t.w.x, -t.w.y}).x,
                                        FourthRootVector({t.w.x, -t.w.y}).y);
        if (d.x == 0.0 && d.y == 0.0) {
          ++leftOut;
          EXPECT_FALSE(full) << slope << " " << length;
        } else {
          EXPECT_EQ(TryRotatePair(set(), 1, 2, d.x, d.y), full) << slope << " " << length;
        }
      }
  EXPECT_GT(leftOut, 0);
}

TEST_F(NumericsTest, KaiserWeightsLetAnEmptyVariableDropOut) {
  // Variable 3 has no length on the marked axes: with Kaiser weights its huge loading on the
  // unmarked axis 3 changes nothing, and it contributes nothing to the criterion.
  Load({{0.5, 0.5, 0.0}, {0.5, 0.5, 0.0}, {0.0, 0.0, 5.0}});
  set().axisMarks[3] = 0;
  set().options.rotKaiser = true;
  PrincipalAxesRotation(set());
  EXPECT_NEAR(L(1, 1), kHalfRoot2, 1e-12);
  EXPECT_EQ(set().normFactors[3], 0.0);
  EXPECT_EQ(L(3, 3), 5.0);
}

}  // namespace
}  // namespace zk::numerics
