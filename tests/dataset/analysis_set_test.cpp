/*
 * Checks the bookkeeping around a loading matrix: sums of squares, Kaiser factors, marks,
 * sub-analysis and closing. The tests work on the one set that analysisSet() returns, so each
 * starts with loadFixture to wipe what the previous one left. A test then changes marks or options
 * directly, calls the update functions and reads the results back from the same set. Axes and
 * variables count from 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "dataset/analysis_set.h"

namespace zk {
namespace {

// A loaded set of v variables and a axes with loadings value(a, v).
void loadFixture(int vars, int axes, double (*value)(int, int)) {
  InitAnalysisSet();
  AnalysisSet& s = analysisSet();
  s.varCount = vars;
  s.axisCount = axes;
  ASSERT_TRUE(AllocMatrix(s.loadings, axes, vars));
  for (int a = 1; a <= axes; ++a)
    for (int v = 1; v <= vars; ++v) s.loadings[a][v] = value(a, v);
  for (int v = 1; v <= vars; ++v) {
    s.varNames[v] = "V" + std::to_string(v);
    s.varLabels[v] = "Label " + std::to_string(v);
    // Deviations are 2, 3, 4, ..., so a weight or a moved entry can be traced to its variable.
    s.stdDevs[v] = 1.0 + v;
  }
  s.loaded = true;
  ResetDisplay();
}

// Gives a different loading for each axis and variable used here, e.g. 0.21 for axis 2, variable
// 1, so swapped indices show up.
double simple(int a, int v) { return 0.1 * a + 0.01 * v; }

TEST(AnalysisSet, CumulativeSumsSkipUnmarkedAxes) {
  loadFixture(2, 3, simple);
  AnalysisSet& s = analysisSet();
  s.axisMarks[2] = 0;
  BuildMarkedLists();
  UpdateSums(s.loadings);
  // Worked out apart from UpdateSums: 0.0265, 0.0925 and 0.1985 for axes 1 to 3. Unmarked axis 2
  // keeps its own sum but adds nothing to the running one, which stays 0.0265 there and reaches
  // 0.225 at axis 3.
  auto lqs = [&](int a) { return std::pow(simple(a, 1), 2) + std::pow(simple(a, 2), 2); };
  EXPECT_DOUBLE_EQ(s.axisSumSq[2], lqs(2));
  EXPECT_DOUBLE_EQ(s.axisSumSqCum[2], lqs(1));
  EXPECT_DOUBLE_EQ(s.axisSumSqCum[3], lqs(1) + lqs(3));
}

TEST(AnalysisSet, SumsUseOnlyMarkedVariablesAndTheWeights) {
  loadFixture(2, 1, simple);
  AnalysisSet& s = analysisSet();
  s.varMarks[2] = 0;
  s.options.showSdLength = true;
  // Marks and options are plain fields that were just written without BuildMarkedLists, so the
  // sums have to be flagged as stale by hand.
  s.sumsDirty = true;
  UpdateSums(s.loadings);
  // 0.11 times the deviation 2.0 is 0.22, squared 0.0484; variable 2 is unmarked and stays out.
  EXPECT_DOUBLE_EQ(s.axisSumSq[1], std::pow(simple(1, 1) * 2.0, 2));
}

TEST(AnalysisSet, NormFactorsEdgeCases) {
  // Variable 2 has zero loadings on the marked axis: its factor is 0, not a division error.
  loadFixture(2, 2, [](int a, int v) { return v == 2 && a == 1 ? 0.0 : (a == 1 ? 0.5 : 0.3); });
  AnalysisSet& s = analysisSet();
  s.axisMarks[2] = 0;
  s.options.showKaiser = true;
  BuildMarkedLists();
  EXPECT_TRUE(s.normDirty);
  UpdateNormFactors(s.loadings);
  // 1 / sqrt(0.5²) = 2; had unmarked axis 2 counted, it would be 1 / sqrt(0.34), about 1.71.
  EXPECT_DOUBLE_EQ(s.normFactors[1], 2.0);
  EXPECT_EQ(s.normFactors[2], 0.0);
  EXPECT_FALSE(s.normDirty);
  // New factors make the sums stale, so factors have to be updated before sums.
  EXPECT_TRUE(s.sumsDirty);

  // No marked axis at all: every factor stays 0.
  s.axisMarks[1] = 0;
  EXPECT_FALSE(BuildMarkedLists());
  UpdateNormFactors(s.loadings);
  EXPECT_EQ(s.normFactors[1], 0.0);
  EXPECT_EQ(DisplayValue(s.loadings, 1, 1), 0.0);
}

TEST(AnalysisSet, MarkStack) {
  loadFixture(3, 3, simple);
  AnalysisSet& s = analysisSet();
  PopMarks();  // empty stack: nothing changes
  EXPECT_EQ(s.varMarks[1], 1);
  s.varMarks[1] = 0;
  ASSERT_TRUE(PushMarks());
  s.varMarks[2] = 0;
  s.axisMarks[3] = 0;
  ASSERT_TRUE(PushMarks());
  // Overwrites both mark arrays, so the values checked below can only come from the stack.
  s.varMarks.fill(1);
  s.axisMarks.fill(1);
  PopMarks();  // restores the second push
  EXPECT_EQ(s.varMarks[1], 0);
  EXPECT_EQ(s.varMarks[2], 0);
  EXPECT_EQ(s.axisMarks[3], 0);
  PopMarks();
  EXPECT_EQ(s.varMarks[2], 1);
  EXPECT_EQ(s.axisMarks[3], 1);
  EXPECT_TRUE(s.markStack.empty());
}

TEST(AnalysisSet, ResetKeepsFileMarksOnce) {
  loadFixture(2, 2, simple);
  AnalysisSet& s = analysisSet();
  s.varMarks[1] = 0;
  // False is the value that protects the marks: the next ResetDisplay leaves them alone and sets
  // the flag to true, and the one after marks variable 1 again.
  s.keepMarksOnce = false;  // as after reading a system file
  ResetDisplay();
  EXPECT_EQ(s.varMarks[1], 0);
  EXPECT_TRUE(s.keepMarksOnce);
  ResetDisplay();
  EXPECT_EQ(s.varMarks[1], 1);
}

TEST(AnalysisSet, SubAnalysisRestoresTheParentExactly) {
  loadFixture(4, 3, simple);
  AnalysisSet& s = analysisSet();
  s.varMarks[2] = 0;
  s.axisMarks[1] = 0;
  s.display.curVar = 3;
  s.display.curAxis = 2;
  s.display.colWidth = 7;
  s.options.showKaiser = true;
  ASSERT_TRUE(BuildMarkedLists());
  // Copies, not references, because the sub-analysis overwrites these very arrays in the same
  // object.
  struct {
    VarArray<VarName> varNames;
    VarArray<VarLabel> varLabels;
    MarkArray varMarks, axisMarks;
    VarArray<double> stdDevs;
  } before{s.varNames, s.varLabels, s.varMarks, s.axisMarks, s.stdDevs};

  std::unique_ptr<SubAnalysisSave> save;
  ASSERT_TRUE(EnterSubAnalysis(save, 3, 3));
  EXPECT_EQ(s.varCount, 3);
  EXPECT_EQ(s.varNames[2], VarName("V3"));  // the marked variables 1, 3, 4 in order
  // Place 3 now holds the parent's variable 4, whose deviation is 1.0 + 4.
  EXPECT_EQ(s.stdDevs[3], 5.0);
  EXPECT_EQ(s.display.curVar, 1);
  EXPECT_FALSE(s.options.showKaiser);
  // Whatever the sub-analysis does...
  s.varNames[1] = "X";
  s.varMarks.fill(0);
  s.axisMarks.fill(0);
  s.varCount = 1;
  s.display.curVar = 1;

  LeaveSubAnalysis(save);
  EXPECT_FALSE(save);
  EXPECT_EQ(s.varCount, 4);
  EXPECT_EQ(s.axisCount, 3);
  EXPECT_EQ(s.varNames, before.varNames);
  EXPECT_EQ(s.varLabels, before.varLabels);
  EXPECT_EQ(s.varMarks, before.varMarks);
  EXPECT_EQ(s.axisMarks, before.axisMarks);
  EXPECT_EQ(s.stdDevs, before.stdDevs);
  EXPECT_EQ(s.display.curVar, 3);
  EXPECT_EQ(s.display.curAxis, 2);
  EXPECT_EQ(s.display.colWidth, 7);
  EXPECT_TRUE(s.options.showKaiser);
}

TEST(AnalysisSet, CloseDataSetFreesEverything) {
  loadFixture(2, 2, simple);
  AnalysisSet& s = analysisSet();
  s.description = "Basis";
  CloseDataSet();
  EXPECT_FALSE(s.loaded);
  EXPECT_EQ(s.varCount, 0);
  EXPECT_EQ(s.loadings.allocatedCount(), 0);
  EXPECT_TRUE(s.fileBase.empty());
  EXPECT_EQ(s.description, std::string_view("Basis"));
  EXPECT_TRUE(s.resetPending);
}

// A column heading belongs to its axis's vector: it moves when an axis is inserted before it,
// is cut to the column width, and is gone when the set is closed.
TEST(AnalysisSet, AxisHeadingsFollowTheirAxes) {
  loadFixture(2, 2, simple);
  AnalysisSet& s = analysisSet();
  s.axisNames.push_back({s.loadings[2], "Zufall Mittel"});
  EXPECT_EQ(AxisHeading(s, 1, 8), "1");
  EXPECT_EQ(AxisHeading(s, 2, 16), "Zufall Mittel");
  // Width 8 leaves room for seven characters, the last one here being the space.
  EXPECT_EQ(AxisHeading(s, 2, 8), "Zufall ");
  // The new axis goes in after the cursor axis, so the old axis 2 becomes axis 3.
  s.display.curAxis = 1;
  ASSERT_TRUE(InsertAxis());
  EXPECT_EQ(AxisHeading(s, 1, 8), "1");
  EXPECT_EQ(AxisHeading(s, 2, 8), "2");
  EXPECT_EQ(AxisHeading(s, 3, 16), "Zufall Mittel");
  CloseDataSet();
  EXPECT_TRUE(s.axisNames.empty());
}

}  // namespace
}  // namespace zk
