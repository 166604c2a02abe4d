// Communality split-off and the space-angle transforms: cyclic triangulation, Givens rotations
// into one axis, proportional and equal communalities, the CFA entry, doubling and halving.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "numerics/communality.h"
#include "numerics/rotation_frame.h"
#include "numerics_fixture.h"
#include "platform/cp437.h"

namespace zk::numerics {
namespace {

using testing::NumericsTest;
using testing::Rows;
using testing::uiRecord;
constexpr double kPi = std::numbers::pi;

// Rows are variables and columns are axes. Four of each just meets the condition of
// ProportionalCommunalities that there be at least as many axes as variables.
const Rows kFour{{0.7, 0.3, 0.2, 0.1}, {0.6, 0.4, -0.1, 0.2}, {0.5, -0.2, 0.5, 0.1}, {0.4, 0.5, 0.3, -0.3}};

TEST_F(NumericsTest, CyclicTriangulateStartsAtTheGivenVariable) {
  Load({{0.6, 0.3, -0.2}, {0.2, 0.7, 0.4}, {0.5, -0.1, 0.6}});
  const std::vector<double> lengths = Lengths();
  // The 2 is the 1-based variable that comes first in the cycle. L takes the axis before the
  // variable, so L(3, 2) is variable 2 on axis 3.
  CyclicTriangulate(set(), 2, true);
  // Order 2, 3, 1: variable 2 only on axis 1, variable 3 on axes 1 and 2.
  EXPECT_NEAR(L(2, 2), 0.0, 1e-15);
  EXPECT_NEAR(L(3, 2), 0.0, 1e-15);
  EXPECT_NEAR(L(3, 3), 0.0, 1e-15);
  // Zeros alone could also come from overwritten loadings. Unchanged lengths show that the
  // triangle was reached by turning the axes. Index 0 is not compared, since variables count from
  // 1.
  const std::vector<double> after = Lengths();
  for (int v = 1; v <= 3; ++v) EXPECT_NEAR(after[v], lengths[v], 1e-15);
}

TEST_F(NumericsTest, GivensIntoMovesAVariableOntoOneAxis) {
  Load({{0.3, 0.4, 0.5, 0.1}, {0.2, 0.2, 0.2, 0.2}});
  // Only axes 2 to 4 take part. Variable 1 has 0.4, 0.5 and 0.1 there, which gather on axis 2 as
  // the positive root of 0.42, about 0.648.
  GivensInto(set(), 1, 2, 4);
  EXPECT_EQ(L(1, 1), 0.3);  // axis positions before `from` stay
  EXPECT_NEAR(L(2, 1), std::sqrt(0.16 + 0.25 + 0.01), 1e-15);
  EXPECT_NEAR(L(3, 1), 0.0, 1e-15);
  EXPECT_NEAR(L(4, 1), 0.0, 1e-15);
}

TEST_F(NumericsTest, ProportionalAsksAgainUntilOneToEight) {
  Load(kFour);
  const Rows before = Snapshot();
  // The three answers are a number out of range, a text that is no number, and ESC. The first two
  // each bring the prompt back with the hint, so three prompts are recorded and only the first
  // lacks it.
  uiRecord().answers = {std::string("9"), std::string("x"), std::nullopt};
  ProportionalCommunalities(set());
  ASSERT_EQ(uiRecord().prompts.size(), 3u);
  const std::string hint = cp("Bitte Zahl von 1 bis 8 angeben");
  EXPECT_EQ(uiRecord().prompts[0].find(hint), std::string::npos);
  EXPECT_NE(uiRecord().prompts[1].find(hint), std::string::npos);
  EXPECT_NE(uiRecord().prompts[2].find(hint), std::string::npos);
  EXPECT_EQ(uiRecord().prompts[0], cp("Abzutrennende Faktoren\\ \\ Anzahl Variablen pro Faktor? \\"));
  EXPECT_EQ(Snapshot(), before);  // ESC in the prompt: nothing inserted, nothing turned
}

TEST_F(NumericsTest, ProportionalSplitsOffSpecificAxes) {
  struct Case {
    const char* f;
    const char* why;
  } cases[] = {{"1", "one variable per factor: t cycles 1, 2, 3, 4"},
               {"2", "two per factor: last = 3, t cycles 1, 3"}};
  for (const Case& c : cases) {
    // The case before has widened the set to eight axes, so each case starts again from an empty
    // set and the same four.
    InitAnalysisSet();
    Load(kFour);
    const std::vector<double> lengths = Lengths();
    uiRecord().answers = {std::string(c.f)};
    ProportionalCommunalities(set());
    // Four zero axes after the fourth marked one make room for the specific factors.
    EXPECT_EQ(set().axisCount, 8) << c.why;
    const std::vector<double> after = Lengths();
    for (int v = 1; v <= 4; ++v) EXPECT_NEAR(after[v], lengths[v], 1e-12) << c.why;
    EXPECT_EQ(uiRecord().tableRedraws, 1) << c.why;
    EXPECT_EQ(set().display.curAxis, set().markedAxes[3]) << c.why;
    // The redraw count is expected to be exactly 1, so the record must be emptied before the next
    // case.
    uiRecord() = testing::UiRecord{};
  }
}

TEST_F(NumericsTest, ProportionalNeedsAsManyAxesAsVariables) {
  // Three variables on two axes: the call gives up before it asks for a number, so no answer is
  // prepared.
  Load({{0.5, 0.5}, {0.3, 0.2}, {0.1, 0.9}});
  const Rows before = Snapshot();
  ProportionalCommunalities(set());
  EXPECT_TRUE(uiRecord().prompts.empty());
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(NumericsTest, EqualCommunalitiesShortenTheLeadingAxes) {
  // Principal axes with sums 2.0, 1.0 and 0.00005: p = 2, and one zero axis is inserted so that
  // axis 1 can be shortened to 1.0 against it.
  Load({{std::sqrt(2.0), 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, std::sqrt(0.00005)}});
  const std::vector<double> lengths = Lengths();
  EqualCommunalities(set());
  EXPECT_EQ(set().axisCount, 4);
  set().sumsDirty = true;
  // The sums are taken from the turned loadings before they are compared.
  UpdateSums(set().loadings);
  EXPECT_NEAR(set().axisSumSq[1], 1.0, 1e-12);
  EXPECT_NEAR(set().axisSumSq[2], 1.0, 1e-12);
  // Turning keeps the total of 2.0 + 1.0 + 0.00005. With axes 1 and 2 at 1.0 each, axes 3 and 4
  // together hold the remaining 1.00005.
  EXPECT_NEAR(set().axisSumSq[1] + set().axisSumSq[2] + set().axisSumSq[3] + set().axisSumSq[4],
              3.00005, 1e-12);
  const std::vector<double> after = Lengths();
  for (int v = 1; v <= 3; ++v) EXPECT_NEAR(after[v], lengths[v], 1e-12);
  // The inserted zero axis counts as marked too: three before, four after.
  EXPECT_EQ(set().markedAxisCount, 4);
  EXPECT_TRUE(uiRecord().warnings.empty());
}

TEST_F(NumericsTest, CfaOnlySaysItIsNotImplemented) {
  Load(kFour);
  const Rows before = Snapshot();
  CfaCommunalities(set());
  ASSERT_EQ(uiRecord().messages.size(), 1u);
  EXPECT_EQ(uiRecord().messages[0], cp("-funktion nicht implementiert.s.FAKTSTAT,Zeile 1693"));
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(NumericsTest, DoublingAndHalvingTheSpaceAngles) {
  // A direction in the plane of axes 1 and 2. The third coordinate stays 0 and is there because
  // three variables need three axes.
  auto unit = [](double degrees) {
    return std::vector<double>{std::cos(degrees * kPi / 180), std::sin(degrees * kPi / 180), 0.0};
  };
  Load({unit(0), unit(30), unit(60)});
  // Angles are doubled as seen from the first variable, which stays in place: 30° becomes 60° and
  // 60° becomes 120°, so variable 3 ends at (−0.5, 0.866, 0).
  DoubleSpaceAngles(set());
  const Rows doubled = Snapshot();
  const Rows expected{unit(0), unit(60), unit(120)};
  for (int v = 0; v < 3; ++v)
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(doubled[v][a], expected[v][a], 1e-15) << v << "," << a;
  // This works on the doubled loadings, not on a fresh load, so it has to bring back the starting
  // angles.
  HalveSpaceAngles(set());
  const Rows back = Snapshot();
  const Rows start{unit(0), unit(30), unit(60)};
  for (int v = 0; v < 3; ++v)
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(back[v][a], start[v][a], 1e-15) << v << "," << a;
}

TEST_F(NumericsTest, HalvingTheOppositeDirection) {
  // A variable opposite the first one (p = −1) halves to (0, 1).
  Load({{1.0, 0.0}, {-1.0, 0.0}});
  // Half of 180° is 90°, but two opposite directions span no plane to turn in. The expected values
  // settle the choice on the positive side of axis 2.
  HalveSpaceAngles(set());
  EXPECT_NEAR(L(1, 2), 0.0, 1e-15);
  EXPECT_NEAR(L(2, 2), 1.0, 1e-15);
  EXPECT_TRUE(uiRecord().warnings.empty());
}

TEST_F(NumericsTest, SpaceAnglesNeedAsManyAxesAsVariables) {
  Load({{1.0, 0.0}, {0.5, 0.5}, {0.2, 0.9}});
  const Rows before = Snapshot();
  DoubleSpaceAngles(set());
  HalveSpaceAngles(set());
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace zk::numerics
