// Marks, sorting, deleting, swapping and marking variables on the live set.
#include <gtest/gtest.h>

#include <cmath>

#include "matrix/axis_ops.h"
#include "matrix/mark_commands.h"
#include "matrix/sort_items.h"
#include "matrix/variable_ops.h"
#include "tests/matrix/matrix_fixture.h"

namespace zk {
namespace {

using test::MatrixFixture;
using Names = std::vector<std::string>;

class SetOps : public MatrixFixture {};

// ---- sorting ----------------------------------------------------------------------------

struct SortCase {
  const char* what;
  // One digit per choice: 1 marked or 2 all; 1 ascending or 2 descending; 1 with or 2 without
  // regard to the sign; 1 axes or 2 variables; 1 sorted ones moved to the front or 2 kept among
  // their own slots.
  const char* choices;
  const char* marksBefore;
  Names order;             // names after the sort
  const char* marksAfter;  // the marks moved with their variables
};

TEST_F(SetOps, SortVariablesByCursorAxis) {
  // For 12122 the marked keys 0.3, -0.8, 0.5 and 0.1 sit in slots 1, 3, 4 and 5. Sorted they are
  // 0.5, 0.3, 0.1, -0.8 and go back into the same slots, giving V4, V2, V1, V5, V3 with V2
  // untouched in slot 2.
  const SortCase cases[] = {
      // V2 is unmarked; the cursor axis holds 0.3, 0.9, -0.8, 0.5, 0.1.
      {"markiert, fallend, lassen: the marked rows reorder among their own slots", "12122", "10111",
       {"V4", "V2", "V1", "V5", "V3"}, "10111"},
      {"Umsetzen: the sorted marked rows first, the unmarked after them", "12121", "10111",
       {"V4", "V1", "V5", "V3", "V2"}, "11110"},
      {"nicht beachten: by absolute value", "12222", "10111", {"V3", "V2", "V4", "V1", "V5"}, "10111"},
      {"steigend", "11122", "10111", {"V3", "V2", "V5", "V1", "V4"}, "10111"},
      {"ganz: every row, marked or not", "22122", "10111", {"V2", "V4", "V1", "V5", "V3"}, "01111"},
      {"ganz with Umsetzen is the same as ganz", "22121", "10111", {"V2", "V4", "V1", "V5", "V3"}, "01111"},
      {"two unmarked rows keep their places with lassen", "12122", "01110", {"V1", "V2", "V4", "V3", "V5"}, "01110"},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The second column is the variable's number and serves as a tag: it plays no part in the sort
    // on axis 1 but shows whether whole rows were moved.
    loadRows({{0.3, 1.0}, {0.9, 2.0}, {-0.8, 3.0}, {0.5, 4.0}, {0.1, 5.0}});
    setMarks(analysisSet().varMarks, c.marksBefore);
    SortByChoices(c.choices);
    EXPECT_EQ(names(), c.order);
    EXPECT_EQ(varMarks(), c.marksAfter);
    // Every loading moved with its variable: axis 2 holds the variable's number.
    for (int v = 1; v <= 5; ++v) EXPECT_EQ(analysisSet().loadings[2][v], std::stod(names()[v - 1].substr(1)));
    EXPECT_EQ(analysisSet().varLabels[1].str(), "L" + names()[0].substr(1));
  }
}

TEST_F(SetOps, SortIgnoringTheSignDescending) {
  loadRows({{0.3}, {-0.8}, {0.5}});
  // Only the comparison uses absolute values, 0.8, 0.5 and 0.3; the loadings themselves keep their
  // signs.
  SortByChoices("12222");
  EXPECT_EQ(axis(1), (std::vector<double>{-0.8, 0.5, 0.3}));
}

TEST_F(SetOps, SortAxesByCursorVariable) {
  loadRows({{0.2, -0.7, 0.6, 0.1}, {1.0, 2.0, 3.0, 4.0}});
  setMarks(analysisSet().axisMarks, "1101");
  analysisSet().display.curVar = 1;
  // The marked values 0.2, -0.7 and 0.1 are sorted to 0.2, 0.1, -0.7 and put into slots 1, 2 and
  // 4; the 0.6 of axis 3 stays between them.
  SortByChoices("12112");  // markiert, fallend, in Achsen, lassen: unmarked axis 3 stays put
  EXPECT_EQ(variable(1), (std::vector<double>{0.2, 0.1, 0.6, -0.7}));
  EXPECT_EQ(axisMarks(), "1101");
  // Works on the order left by the first sort. The second variable's values travel with the
  // columns, so 1, 4, 2, 3 names the original axis in each place.
  SortByChoices("12111");  // Umsetzen: marked axes 1, 2, 4 sorted first, axis 3 after them
  EXPECT_EQ(variable(1), (std::vector<double>{0.2, 0.1, -0.7, 0.6}));
  EXPECT_EQ(variable(2), (std::vector<double>{1.0, 4.0, 2.0, 3.0}));
  EXPECT_EQ(axisMarks(), "1110");
  EXPECT_TRUE(analysisSet().sumsDirty);
  // The marked lists follow the moved marks.
  const AnalysisSet& s = analysisSet();
  // The marks stood on axes 1, 2 and 4 before the sort, so a list that was not rebuilt would still
  // end in 4. The assertion keeps the indexing below within the filled part.
  ASSERT_EQ(s.markedAxisCount, 3);
  EXPECT_EQ((std::vector<int>{s.markedAxes[1], s.markedAxes[2], s.markedAxes[3]}), (std::vector<int>{1, 2, 3}));
}

TEST_F(SetOps, SortSetsTheKaiserFactorsDirtyAndRebuildsTheVariableList) {
  loadRows({{0.3, 0.4}, {0.9, 0.1}, {-0.8, 0.2}});
  AnalysisSet& s = analysisSet();
  setMarks(s.varMarks, "101");
  s.options.showKaiser = true;
  UpdateSums(s.loadings);
  // The flag must be clear here, or finding it set after the sort would prove nothing.
  ASSERT_FALSE(s.normDirty);
  SortByChoices("12121");  // Umsetzen: V1, V3 first, V2 after them
  EXPECT_EQ(names(), (Names{"V1", "V3", "V2"}));
  EXPECT_TRUE(s.normDirty);
  ASSERT_EQ(s.markedVarCount, 2);
  // Before the sort the second marked variable was number 3; V3 now stands in row 2, and the list
  // has to name the row.
  EXPECT_EQ(s.markedVars[2], 2);
}

TEST_F(SetOps, SortInCumulativeModeUsesTheSumOfSquaresUpToTheCursorAxis) {
  // Cumulative keys on axis 2: V1 0.01 + 0.64, V2 0.49 + 0.04, V3 0.25 + 0.25.
  loadRows({{0.1, 0.8}, {0.7, -0.2}, {0.5, 0.5}});
  AnalysisSet& s = analysisSet();
  s.display.valueMode = 4;
  s.display.curAxis = 2;
  // The ascending keys are 0.50 for V3, 0.53 for V2 and 0.65 for V1. By the plain loadings of axis
  // 2 the order would be V2, V3, V1, so the test does tell the two kinds of key apart.
  SortByChoices("11122");
  EXPECT_EQ(names(), (Names{"V3", "V2", "V1"}));
}

// ---- marks -------------------------------------------------------------------------------

struct RegionCase {
  MarkRegion region;
  // Marks belong to whole rows and columns, not to cells, so a region clears the variables and
  // axes it spans. LowerLeft spans variables 2 to 4 and axes 1 to 3, cursor row and column
  // included, and leaves 1000 and 0001.
  const char* vars;  // after unmarking, cursor on variable 2 and axis 3 of 4 × 4
  const char* axes;
};

TEST_F(SetOps, SetMarksUnmarksEachRegionAroundTheCursor) {
  const RegionCase cases[] = {
      {MarkRegion::LowerLeft, "1000", "0001"}, {MarkRegion::Below, "1000", "1111"},
      {MarkRegion::LowerRight, "1000", "1100"}, {MarkRegion::Left, "1111", "0001"},
      {MarkRegion::Cursor, "1011", "1101"},    {MarkRegion::Right, "1111", "1100"},
      {MarkRegion::UpperLeft, "0011", "0001"}, {MarkRegion::Above, "0011", "1111"},
      {MarkRegion::UpperRight, "0011", "1100"}, {MarkRegion::Rows, "0000", "1111"},
      {MarkRegion::Columns, "1111", "0000"},   {MarkRegion::All, "0000", "0000"},
  };
  for (const RegionCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.region));
    // Reloaded for each region, so that all marks are set again before the next unmarking.
    loadRows({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}});
    analysisSet().display.curVar = 2;
    analysisSet().display.curAxis = 3;
    SetMarks(c.region, MarkAction::Unmark);
    EXPECT_EQ(varMarks(), c.vars);
    EXPECT_EQ(axisMarks(), c.axes);
    // The count is compared with the number of ones in the expected string, so marks and marked
    // count must change together.
    EXPECT_EQ(analysisSet().markedVarCount, static_cast<int>(std::count(c.vars, c.vars + 4, '1')));
  }
}

TEST_F(SetOps, SetMarksMarksAndInverts) {
  loadRows({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
  setMarks(analysisSet().varMarks, "010");
  setMarks(analysisSet().axisMarks, "100");
  analysisSet().display.curVar = 2;
  analysisSet().display.curAxis = 2;
  // Variables 2 and 3 turn from 10 to 01, and axes 2 and 3 from 00 to 11. Variable 1 and axis 1
  // lie outside the region and keep their marks.
  SetMarks(MarkRegion::LowerRight, MarkAction::Invert);
  EXPECT_EQ(varMarks(), "001");
  EXPECT_EQ(axisMarks(), "111");
  // Above includes the cursor row, so variables 1 and 2 are marked and the axes are left alone.
  SetMarks(MarkRegion::Above, MarkAction::Mark);
  EXPECT_EQ(varMarks(), "111");
}

TEST_F(SetOps, MarkCodesOfTheMarkingMenu) {
  // In the two-digit codes the tens digit is the direction as on a numeric keypad and the units
  // digit the action: 1 unmark, 2 mark, 3 invert. So 71 is upper left, unmark, and 53 is cursor,
  // invert; 24 has no such action and is refused.
  struct Case {
    int code;
    bool valid;
    MarkRegion region;
    MarkAction action;
  } const cases[] = {
      {22, true, MarkRegion::Below, MarkAction::Mark},       // "gültig machen" + Down
      {195, true, MarkRegion::All, MarkAction::Invert},      // "invertieren" + "+"
      {177, true, MarkRegion::Rows, MarkAction::Unmark},     // "ungültig machen" + "-"
      {163, true, MarkRegion::Columns, MarkAction::Invert},  // "invertieren" + "I"
      {71, true, MarkRegion::UpperLeft, MarkAction::Unmark},
      {53, true, MarkRegion::Cursor, MarkAction::Invert},
      {0, false, {}, {}}, {24, false, {}, {}}, {104, false, {}, {}}, {200, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    MarkRegion region{};
    MarkAction action{};
    ASSERT_EQ(DecodeMarkCode(c.code, region, action), c.valid);
    // For a refused code only the return value is checked, not what the two outputs hold.
    if (!c.valid) continue;
    EXPECT_EQ(region, c.region);
    EXPECT_EQ(action, c.action);
  }
}

TEST_F(SetOps, MarkCharacters) {
  struct Case {
    char command;
    const char* before;
    int cursor;
    const char* after;
  } const cases[] = {
      {'!', "10010", 3, "10110"}, {'+', "10010", 3, "11111"}, {'-', "10010", 3, "00000"},
      {'<', "10010", 3, "11110"}, {'>', "10011", 3, "10000"}, {'?', "10110", 3, "10010"},
      {'M', "10010", 4, "10000"}, {'M', "10010", 3, "10110"}, {'I', "10010", 3, "01101"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.command) + " " + c.before);
    MarkArray m{};
    // Marks are counted from 1, the characters of the string from 0.
    for (int i = 0; i < 5; ++i) m[i + 1] = c.before[i] == '1';
    ASSERT_TRUE(ApplyMarkCharacter(m, 5, c.cursor, c.command));
    EXPECT_EQ(marks(m, 5), c.after);
  }
  MarkArray m{};
  // A character that is no mark command is reported with false, so a caller can treat it as
  // something else.
  EXPECT_FALSE(ApplyMarkCharacter(m, 5, 1, 'E'));
}

TEST_F(SetOps, InvertingAllMarksTwiceRestoresThem) {
  loadRows({{1, 1, 1}, {1, 1, 1}});
  setMarks(analysisSet().varMarks, "10");
  setMarks(analysisSet().axisMarks, "011");
  // Both sets are inverted in one call, and after the second call the marked axis count must be
  // back at 2 as well.
  InvertAllMarks();
  EXPECT_EQ(varMarks(), "01");
  EXPECT_EQ(axisMarks(), "100");
  InvertAllMarks();
  EXPECT_EQ(varMarks(), "10");
  EXPECT_EQ(axisMarks(), "011");
  EXPECT_EQ(analysisSet().markedAxisCount, 2);
}

// ---- axes and variables ------------------------------------------------------------------

TEST_F(SetOps, ReverseAxisNegatesTheCursorAxisOnly) {
  // The second axis has different values so that a change to the wrong column, or to both, would
  // show.
  loadRows({{0.5, 0.1}, {-0.25, 0.2}});
  analysisSet().display.curAxis = 1;
  ReverseAxis();
  EXPECT_EQ(axis(1), (std::vector<double>{-0.5, 0.25}));
  EXPECT_EQ(axis(2), (std::vector<double>{0.1, 0.2}));
}

TEST_F(SetOps, DeleteAxisMovesTheLaterAxesDown) {
  loadRows({{1, 2, 3}, {10, 20, 30}});
  setMarks(analysisSet().axisMarks, "101");
  AnalysisSet& s = analysisSet();
  s.display.curAxis = 3;
  // Removing the last column moves nothing, but the cursor stood on it and has to be clipped from
  // 3 to 2.
  ASSERT_TRUE(DeleteAxis());
  EXPECT_EQ(s.axisCount, 2);
  EXPECT_EQ(s.display.curAxis, 2);  // clipped
  s.display.curAxis = 1;
  // Now the first column goes and the old axis 2 takes its place with its value 2 and its cleared
  // mark: 101 was first cut to 10 and then to 0.
  ASSERT_TRUE(DeleteAxis());
  EXPECT_EQ(variable(1), (std::vector<double>{2}));
  EXPECT_EQ(axisMarks(), "0");
  // The places beyond the axis count are emptied and their marks cleared, so nothing of the
  // deleted axes is left behind them.
  EXPECT_TRUE(s.loadings.isEmpty(2));
  EXPECT_TRUE(s.loadings.isEmpty(3));
  EXPECT_EQ(s.axisMarks[2], 0);
  EXPECT_FALSE(DeleteAxis());  // the last axis stays
  EXPECT_EQ(s.axisCount, 1);
}

TEST_F(SetOps, DeleteVariableMovesEverythingUp) {
  loadRows({{1, 10}, {2, 20}, {3, 30}});
  AnalysisSet& s = analysisSet();
  // Distinct values for variable 3 in the side arrays; after the deletion they must be found in
  // row 2 together with its name, label and loadings.
  s.stdDevs[3] = 7.0;
  s.normFactors[3] = 0.5;
  setMarks(s.varMarks, "110");
  s.display.curVar = 2;
  ASSERT_TRUE(DeleteVariable());
  EXPECT_EQ(names(), (Names{"V1", "V3"}));
  EXPECT_EQ(s.varLabels[2].str(), "L3");
  EXPECT_EQ(varMarks(), "10");
  EXPECT_EQ(s.stdDevs[2], 7.0);
  EXPECT_EQ(s.normFactors[2], 0.5);
  EXPECT_EQ(axis(2), (std::vector<double>{10, 30}));
  s.display.curVar = 2;
  // The cursor is on the last variable, so it is clipped to 1. The next call is refused because at
  // least one variable has to remain.
  ASSERT_TRUE(DeleteVariable());
  EXPECT_EQ(s.display.curVar, 1);
  EXPECT_FALSE(DeleteVariable());
  EXPECT_EQ(s.varCount, 1);
}

TEST_F(SetOps, SwapsMoveAllEntriesTogether) {
  loadRows({{1, 10}, {2, 20}, {3, 30}});
  AnalysisSet& s = analysisSet();
  s.stdDevs[1] = 4.0;
  setMarks(s.varMarks, "100");
  // Rows 1 and 3 change places in each array. The single mark and the deviation 4.0 were in row 1
  // and must turn up in row 3.
  SwapVariables(1, 3);
  EXPECT_EQ(names(), (Names{"V3", "V2", "V1"}));
  EXPECT_EQ(varMarks(), "001");
  EXPECT_EQ(s.stdDevs[3], 4.0);
  EXPECT_EQ(axis(2), (std::vector<double>{30, 20, 10}));

  setMarks(s.varMarks, "111");
  setMarks(s.axisMarks, "01");
  // Forces UpdateSums to compute, so that the two sums below belong to the swapped rows: 14 for
  // axis 1 and 1400 for axis 2.
  s.sumsDirty = true;
  UpdateSums(s.loadings);
  const double sum1 = s.axisSumSq[1], sum2 = s.axisSumSq[2];
  SwapAxes(1, 2);
  EXPECT_EQ(axisMarks(), "10");
  EXPECT_EQ(s.axisSumSq[1], sum2);
  EXPECT_EQ(s.axisSumSq[2], sum1);
  EXPECT_EQ(s.axisSumSqCum[1], sum2);
  // Only marked axes add to the running sum. After the swap the marked axis with 1400 comes first,
  // and the unmarked second one adds nothing, so both running sums are equal.
  EXPECT_EQ(s.axisSumSqCum[2], sum2);
  EXPECT_EQ(variable(1), (std::vector<double>{30, 3}));
}

TEST_F(SetOps, MarkingVariableOnAxisThreeIsInsertedAtTheCursorRow) {
  loadRows({{0.1, 0.2, 0.3}, {0.4, 0.5, 0.6}});
  AnalysisSet& s = analysisSet();
  // A value that belongs to V2; the insertion at row 2 must carry it to row 3, while the new row
  // gets the factor 1.0.
  s.normFactors[2] = 0.25;
  s.display.curAxis = 3;
  s.display.curVar = 2;
  ASSERT_TRUE(InsertMarkingVariable("FAKT3", "von Achse 3", false));
  EXPECT_EQ(names(), (Names{"V1", "FAKT3", "V2"}));
  EXPECT_EQ(s.varLabels[2].str(), "von Achse 3");
  EXPECT_EQ(variable(2), (std::vector<double>{0.0, 0.0, 1.0}));
  EXPECT_EQ(variable(3), (std::vector<double>{0.4, 0.5, 0.6}));
  EXPECT_EQ(s.varMarks[2], 1);
  EXPECT_EQ(s.normFactors[2], 1.0);
  EXPECT_EQ(s.normFactors[3], 0.25);
  EXPECT_EQ(s.stdDevs[2], 1.0);
  EXPECT_TRUE(s.sumsDirty);
}

TEST_F(SetOps, MarkingVariableFromTheCentroidIsItsUnitVector) {
  loadRows({{1.0, 0.0, 9.0}, {0.0, 1.0, 9.0}, {5.0, 5.0, 5.0}});
  AnalysisSet& s = analysisSet();
  // The third variable and the third axis are unmarked, and their large values must not enter the
  // centroid. The marked part points along (1, 1), whose unit vector has sqrt(0.5) on both axes.
  setMarks(s.varMarks, "110");
  setMarks(s.axisMarks, "110");
  s.display.curVar = 1;
  ASSERT_TRUE(InsertMarkingVariable("C", "", true));
  const std::vector<double> row = variable(1);
  EXPECT_NEAR(row[0], std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(row[1], std::sqrt(0.5), 1e-15);
  EXPECT_EQ(row[2], 0.0);
  EXPECT_NEAR(s.stdDevs[1], std::sqrt(2.0), 1e-15);

  // A centroid of length 0 falls back to the cursor axis.
  setMarks(s.axisMarks, "001");
  // Four digits, since the insertion above has made it four variables. With none of them marked
  // the centroid has length 0.
  setMarks(s.varMarks, "0000");
  s.display.curAxis = 2;
  ASSERT_TRUE(InsertMarkingVariable("C0", "", true));
  // The 1 stands on cursor axis 2 although only axis 3 is marked: the fallback goes by the cursor,
  // not by the marks.
  EXPECT_EQ(variable(1), (std::vector<double>{0.0, 1.0, 0.0}));
  EXPECT_EQ(s.stdDevs[1], 1.0);
}

TEST_F(SetOps, NoMarkingVariableBeyondTwoHundred) {
  // Fills the set exactly to its limit. The refused insertion must leave the count at 200.
  std::vector<std::vector<double>> rows(200, std::vector<double>{0.5});
  loadRows(rows);
  EXPECT_FALSE(InsertMarkingVariable("X", "", false));
  EXPECT_EQ(analysisSet().varCount, 200);
}

}  // namespace
}  // namespace zk
