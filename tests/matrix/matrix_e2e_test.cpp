// The matrix view and the derived matrices in the real program, headless: the sample pair is
// loaded, then keys mark, sort, insert, delete and edit through the view and the menus, or
// open a sub-analysis and leave it again; the final screen shows the result.
#include <gtest/gtest.h>

#include "tests/e2e/run_program.h"

namespace zk::e2e {
namespace {

// One key line: plain characters with the filler ".", extended keys as "·" (0xFA) + scan code.
std::string keyLine(std::initializer_list<std::string> tokens) {
  std::string line = ":";
  for (const auto& t : tokens) line += t;
  return line + "\n";
}
const std::string kEnter = "\r.", kEsc = "^[", kDown = "\xFAP", kF8 = "\xFA" "B";
// The reader's "Rohdaten sind eingelesen" and the info box, each closed with Enter.
const std::string kPastStart = kEnter + kEnter;

// A scratch folder holding the sample pair.
std::string sampleDir(const std::string& name) {
  const std::string dir = scratchDir(name);
  copySample(dir);
  return dir;
}

RunResult runOnSample(const std::string& name, const std::string& keys) {
  RunOptions o;
  o.workDir = sampleDir(name);
  o.keys = keys;
  return runProgram(programPath("zelkoran"), {",HOLZ9"}, o);
}

TEST(MatrixViewProgram, MarkSortInsertDeleteAndEdit) {
  // In the view: unmark x2, sort the marked rows by axis 1 (descending, unmarked rows stay),
  // insert an axis at axis 1 from the axis menu, delete x2 from the variable menu, and enter
  // 0.5 into the new axis for the row now under the cursor (x3).
  const RunResult r = runOnSample("edit", keyLine({kPastStart, kEsc, kDown, "v.", "^S", kEnter, "^A", "E.", "^V", "L.",
                                                   kF8, "0.", "..", "5.", kEnter, kEsc}));
  EXPECT_EQ(r.exitCode, 0);
  const auto lines = r.screenLines();
  ASSERT_EQ(lines.size(), 25u) << r.screen;
  const char* expected[] = {
      "Faktor:        1       2       3       4       5       6       7       8       9",
      "      x1     .      1.00     .       .       .       .       .       .       .  ",
      "      x3    0.50    0.44    0.22    0.87     .       .       .       .       .  ",
      "      x9     .      0.39    0.09    0.16    0.07    0.11   -0.02    0.31    0.22",
      "      x4     .      0.37    0.04   -0.02    0.93     .       .       .       .  ",
      "      x6     .      0.36    0.09    0.02    0.61    0.30    0.63     .       .  ",
      "      x5     .      0.29    0.05   -0.07    0.67    0.68     .       .       .  ",
      "      x8     .      0.22    0.03    0.09    0.03    0.09    0.04    0.48    0.84",
      "      x7     .      0.07   -0.10    0.07    0.17   -0.03    0.02    0.98     .  ",
  };
  EXPECT_EQ(lines[1], expected[0]) << r.screen;
  for (int row = 1; row <= 8; ++row) EXPECT_EQ(lines[3 + row], expected[row]) << r.screen;
  EXPECT_EQ(lines[12], std::string(80, ' '));  // eight variables left
  EXPECT_EQ(lines[0].substr(0, 3), "(1)");
}

TEST(MatrixViewProgram, SubAnalysisOfCorrelationsAndBack) {
  // Umgebung, Subanalyse..., R: the correlations reproduced by all nine axes at level 2.
  const RunResult inside = runOnSample("inside", keyLine({kPastStart, "u.", "s.", "r."}));
  const auto in = inside.screenLines();
  ASSERT_EQ(in.size(), 25u) << inside.screen;
  EXPECT_EQ(in[0].substr(0, 3), "(2)") << inside.screen;
  EXPECT_EQ(in[4], "      x1    1.00    0.30    0.44    0.37    0.29    0.36    0.07    0.22    0.39");
  EXPECT_NE(in[24].find("Anzeige :Korrelationen"), std::string::npos) << in[24];

  // Umgebung, Quit Subanalyse: the parent's loadings at level 1 again.
  const RunResult back = runOnSample("back", keyLine({kPastStart, "u.", "s.", "r.", "u.", "q.", kEsc}));
  const auto out = back.screenLines();
  ASSERT_EQ(out.size(), 25u) << back.screen;
  EXPECT_EQ(out[0].substr(0, 3), "(1)") << back.screen;
  EXPECT_EQ(out[5].substr(0, 24), "      x2    0.30    0.95") << back.screen;
  EXPECT_NE(out[24].find("Anzeige :Faktorladungen"), std::string::npos) << out[24];
}

}  // namespace
}  // namespace zk::e2e
