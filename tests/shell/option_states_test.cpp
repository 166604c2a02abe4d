/*
 * Checks the conversion between option settings and strings of the digits 1 and 2, one per choice.
 * The Apply functions write to the shared analysis set, so the tests that use it start with
 * InitAnalysisSet.
 */
#include <gtest/gtest.h>

#include "dataset/analysis_set.h"
#include "shell/option_states.h"

namespace zk {
namespace {

// A leading 1 means mode 1 and "21" means mode 3, whatever follows. The third digit decides only
// after "22": 1 gives mode 2, 2 gives mode 4.
TEST(OptionStates, ValueModeBothWays) {
  for (int mode = 1; mode <= 4; ++mode) EXPECT_EQ(ValueModeFromState(ValueModeState(mode)), mode);
  struct Case {
    const char* state;
    int mode;
  } cases[] = {{"121", 1}, {"122", 1}, {"212", 3}, {"211", 3}, {"221", 2}, {"222", 4}};
  for (const auto& c : cases) EXPECT_EQ(ValueModeFromState(c.state), c.mode) << c.state;
}

TEST(OptionStates, RotationOptions) {
  InitAnalysisSet();
  AnalysisSet& s = analysisSet();
  EXPECT_EQ(RotationOptionsState(), "111");
  s.sumsDirty = false;
  // The second argument is the state before the choice; equal strings must not trigger a
  // recalculation.
  ApplyRotationOptions("111", "111");  // unchanged: nothing dirty
  EXPECT_FALSE(s.sumsDirty);
  ApplyRotationOptions("222", "111");
  EXPECT_TRUE(s.options.rotSdLength);
  EXPECT_TRUE(s.options.rotKaiser);
  EXPECT_TRUE(s.options.rotDelay);
  EXPECT_TRUE(s.sumsDirty);
  EXPECT_TRUE(s.normDirty);
  EXPECT_EQ(RotationOptionsState(), "222");
}

TEST(OptionStates, DisplayOverviewSetsTheNarrowColumns) {
  InitAnalysisSet();
  AnalysisSet& s = analysisSet();
  EXPECT_EQ(DisplayOptionsState(), "111111");
  ApplyDisplayOptions("112222", "111111");
  EXPECT_TRUE(s.display.symbolMode);
  EXPECT_EQ(s.display.colWidth, 2);
  EXPECT_EQ(s.display.decimals, 0);
  EXPECT_EQ(s.display.valueMode, 4);
  ApplyDisplayOptions("111111", "112222");  // numbers again: the width stays
  EXPECT_FALSE(s.display.symbolMode);
  EXPECT_EQ(s.display.colWidth, 2);
}

TEST(OptionStates, RawDataOptions) {
  InitAnalysisSet();
  EXPECT_EQ(RawDataOptionsState(), "21");  // debug off shows "nein", correlations
  // The debug digit runs the other way: 1 switches it on.
  ApplyRawDataOptions("12");
  EXPECT_TRUE(analysisSet().options.rawDebug);
  EXPECT_TRUE(analysisSet().options.rawCovariance);
}

}  // namespace
}  // namespace zk
