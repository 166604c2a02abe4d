// Numbers as the view writes and reads them, EditValue's offer and its cumulative case, and the
// walk of the matrix input mode.
#include <gtest/gtest.h>

#include "matrix/number_text.h"
#include "matrix/value_edit.h"
#include "tests/matrix/matrix_fixture.h"

namespace zk {
namespace {

using test::MatrixFixture;

// The first number is the value, the next the field width. A tiny negative value that rounds to
// zero loses its minus sign. In the exponent form the digits after the point follow from the
// width, which keeps a place for the sign: 12 gives five, 16 gives nine.
TEST(NumberText, Formats) {
  EXPECT_EQ(FormatFixed(0.52, 12, 6), "    0.520000");
  EXPECT_EQ(FormatFixed(-0.0000001, 12, 6), "    0.000000");
  EXPECT_EQ(FormatFixed(-1.5, 6, 3), "-1.500");
  EXPECT_EQ(FormatExp(1.0, 12), " 1.00000E+00");
  EXPECT_EQ(FormatExp(-0.00123, 16), "-1.230000000E-03");
  EXPECT_EQ(FormatExp(0.0, 15).size(), 15u);
}

TEST(NumberText, Reading) {
  // Point and comma both serve as the decimal sign, and outer blanks are ignored, as in the padded
  // text FormatFixed writes. Inner blanks, inf, nan, hexadecimal and overflowing numbers are
  // refused.
  struct Case {
    const char* text;
    bool ok;
    double value;
  } const cases[] = {
      {"0.52", true, 0.52}, {"  0,52  ", true, 0.52}, {"-.5", true, -0.5}, {"+2", true, 2},
      {"1e3", true, 1000}, {"    0.520000", true, 0.52},
      {"", false, 0}, {"   ", false, 0}, {"abc", false, 0}, {"1.2.3", false, 0}, {"1 2", false, 0},
      {"inf", false, 0}, {"nan", false, 0}, {"0x10", false, 0}, {"1e999", false, 0},
  };
  for (const Case& c : cases) {
    // A start value that occurs in no case, so the check below also shows that a failed reading
    // leaves the variable untouched.
    double v = -7.0;
    EXPECT_EQ(ReadNumber(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : -7.0) << c.text;
  }
}

class ValueEdit : public MatrixFixture {};

TEST_F(ValueEdit, CumulativeEntryInValueModeFour) {
  loadRows({{0.6, 0.8}});
  AnalysisSet& s = analysisSet();
  s.display.valueMode = 4;
  s.display.curAxis = 2;
  const ValueOffer offer = OfferForCursorCell();
  EXPECT_TRUE(offer.cumulative);
  // 0.36 + 0.64 = 1.0 is the running sum at axis 2. An entry of 0.52 less the 0.36 of axis 1
  // leaves 0.16, so the loading is 0.4.
  EXPECT_NEAR(offer.offered, 1.0, 1e-15);
  EXPECT_NEAR(LoadingForEntry(offer, 0.52), 0.4, 1e-15);
}

TEST_F(ValueEdit, PlainOfferOutsideTheCumulativeCase) {
  loadRows({{0.6, -0.8}});
  AnalysisSet& s = analysisSet();
  s.display.curAxis = 2;
  EXPECT_EQ(OfferForCursorCell().offered, -0.8);
  // Without the cumulative case the entry is the loading itself, sign included.
  EXPECT_EQ(LoadingForEntry(OfferForCursorCell(), -0.3), -0.3);
  s.display.valueMode = 4;
  // The mode alone is not enough: an unmarked cursor axis gets the plain offer even in mode 4.
  setMarks(s.axisMarks, "10");  // cursor axis unmarked
  EXPECT_FALSE(OfferForCursorCell().cumulative);
}

TEST_F(ValueEdit, MatrixInputWalksTheUpperTriangle) {
  loadRows({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  AnalysisSet& s = analysisSet();
  std::vector<std::pair<int, int>> visited;  // (axis, variable)
  for (;;) {
    visited.emplace_back(s.display.curAxis, s.display.curVar);
    // The value is the number of cells visited so far, so the stored numbers record the order of
    // the walk.
    StoreMirrored(static_cast<double>(visited.size()));
    const InputWalk next = AdvanceMatrixInput();
    if (next == InputWalk::Done) break;
    // Within a row the cursor step is left to the caller. At the end of a row AdvanceMatrixInput
    // sets the cursor itself, from axis 3 of variable 1 to axis 2 of variable 2.
    if (next == InputWalk::NextInRow) ++s.display.curAxis;  // the queued Right
  }
  EXPECT_EQ(visited, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {2, 2}, {3, 2}, {3, 3}}));
  // Typed 1..6 along the walk, mirrored into the lower triangle.
  EXPECT_EQ(variable(1), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(variable(2), (std::vector<double>{2, 4, 5}));
  EXPECT_EQ(variable(3), (std::vector<double>{3, 5, 6}));
}

TEST_F(ValueEdit, MirrorOnlyWhereTheElementExists) {
  loadRows({{0, 0}, {0, 0}, {0, 0}});  // 3 variables, 2 axes
  AnalysisSet& s = analysisSet();
  s.display.curVar = 3;
  s.display.curAxis = 1;
  // The mirrored cell would be axis 3 of variable 1, and there are only two axes. The value is
  // stored at the cursor alone and row 1 stays zero.
  StoreMirrored(0.5);
  EXPECT_EQ(s.loadings[1][3], 0.5);
  EXPECT_EQ(variable(1), (std::vector<double>{0, 0}));
}

}  // namespace
}  // namespace zk
