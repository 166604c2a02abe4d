// The shown value of a loading under each caller's rule: weighting by standard deviation and
// Kaiser factor, the marks each rule looks at, and the value modes.
#include <gtest/gtest.h>

#include "dataset/shown_value.h"
#include "tests/run_state_fixture.h"
#include "tests/test_data_set.h"

namespace zk {
namespace {

class ShownValues : public test::RunStateTest {
 protected:
  // Two variables on three axes; variable 2 and axis 2 unmarked. Standard deviations 2 and 1,
  // norm factors 0.5 and 0.25; both weightings on.
  void SetUp() override {
    RunStateTest::SetUp();
    ASSERT_TRUE(test::LoadTestRows({{0.6, 0.8, -0.4}, {0.3, -0.5, 0.2}}));
    AnalysisSet& s = analysisSet();
    s.varMarks[2] = 0;
    s.axisMarks[2] = 0;
    s.stdDevs[1] = 2.0;
    s.normFactors[1] = 0.5;
    s.normFactors[2] = 0.25;
    s.options.showSdLength = true;
    s.options.showKaiser = true;
  }
};

TEST_F(ShownValues, EachRuleWeightsAndSumsTheCellsItNames) {
  const ShownValueRule sortRule{Cells::MarkedAxes, Cells::MarkedAxes, false, false};
  const struct {
    const char* what;
    const ShownValueRule& rule;
    int mode, a, v;
    double expected;
  } cases[] = {
      // With standard deviations alone the cells are v1: 1.2 1.6 -0.8, v2: 0.3 -0.5 0.2.
      {"table: marked cell, Kaiser", kScreenTableRule, 1, 1, 1, 0.6},
      {"table: unmarked axis, no Kaiser", kScreenTableRule, 1, 2, 1, 1.6},
      {"table: unmarked variable, no Kaiser", kScreenTableRule, 1, 1, 2, 0.3},
      {"table: square", kScreenTableRule, 2, 1, 1, 0.36},
      {"table: signed square", kScreenTableRule, 3, 3, 1, -0.16},
      {"table: sum over the marked axes 1 and 3", kScreenTableRule, 4, 3, 1, 0.36 + 0.16},
      {"table: sum mode on an unmarked axis shows the value", kScreenTableRule, 4, 2, 1, 1.6},
      {"table: sum mode in an unmarked variable shows the value", kScreenTableRule, 4, 3, 2, 0.2},
      {"text: Kaiser on a marked axis of an unmarked variable", kTextExportRule, 1, 1, 2, 0.075},
      {"text: Kaiser not on an unmarked axis", kTextExportRule, 1, 2, 1, 1.6},
      {"text: sum over every axis", kTextExportRule, 4, 3, 1, 0.36 + 2.56 + 0.16},
      {"text: sum on an unmarked axis of an unmarked variable", kTextExportRule, 4, 2, 2, 0.075 * 0.075 + 0.25},
      {"plot: Kaiser after the square", kPlotRule, 2, 1, 1, 1.44 * 0.5},
      {"plot: Kaiser on every cell", kPlotRule, 1, 2, 2, -0.125},
      {"plot: no sum mode", kPlotRule, 4, 3, 1, -0.4},
      {"sort: sum of an unmarked variable over the marked axes", sortRule, 4, 3, 2, 0.075 * 0.075 + 0.05 * 0.05},
      {"sort: unmarked axis, no Kaiser", sortRule, 1, 2, 2, -0.5},
  };
  const AnalysisSet& s = analysisSet();
  for (const auto& c : cases)
    EXPECT_NEAR(ShownValue(s, s.loadings, c.a, c.v, c.mode, c.rule), c.expected, 1e-15) << c.what;
}

TEST_F(ShownValues, TheWeightingsAreOnlyTakenWhenSwitchedOn) {
  AnalysisSet& s = analysisSet();
  EXPECT_DOUBLE_EQ(DisplayValue(s.loadings, 2, 2), -0.125);  // every cell: both factors
  s.options.showKaiser = false;
  EXPECT_DOUBLE_EQ(ShownValue(s, s.loadings, 1, 1, 1, kScreenTableRule), 1.2);
  s.options.showSdLength = false;
  EXPECT_DOUBLE_EQ(ShownValue(s, s.loadings, 1, 1, 1, kScreenTableRule), 0.6);
  EXPECT_DOUBLE_EQ(DisplayValue(s.loadings, 3, 1), -0.4);
  // The sums of squares of the table weight like the text export: Kaiser on marked axes.
  s.options.showKaiser = true;
  s.sumsDirty = true;
  s.normDirty = false;
  UpdateSums(s.loadings);
  EXPECT_DOUBLE_EQ(s.axisSumSq[1], 0.3 * 0.3);   // the marked variable only
  EXPECT_DOUBLE_EQ(s.axisSumSq[2], 0.8 * 0.8);   // unmarked axis: no Kaiser factor
}

}  // namespace
}  // namespace zk
