// "Faktor-Scores" through the real sub-analysis frame: the five stages come one after another
// one level deeper, each on a reset display with rows named after the marked axes, and the
// parent comes back exactly. The main loop is a stand-in that records what it is shown.
#include <gtest/gtest.h>

#include "matrix/sub_analysis.h"
#include "matrix/score_stages_view.h"
#include "output/factor_scores.h"
#include "tests/output/export_fixture.h"

namespace zk::test {
namespace {

struct Shown {
  std::string title;
  int varCount = 0, axisCount = 0;
  std::string firstRowName;
  int colWidth = 0, valueMode = 0;
  std::vector<double> cells;  // slot by slot
};
std::vector<Shown>& shown() {
  static std::vector<Shown> s;
  return s;
}

// Stands in for the main loop: applies a due reset as the loop does, then records the set.
void recordingLoop(int, int, LoadingMatrix& loadings) {
  AnalysisSet& s = analysisSet();
  if (s.resetPending) ResetDisplay();
  Shown r{s.title.str(), s.varCount, s.axisCount, s.varNames[1].str(), s.display.colWidth, s.display.valueMode, {}};
  for (int a = 1; a <= s.axisCount; ++a)
    for (int v = 1; v <= s.varCount; ++v) r.cells.push_back(loadings[a][v]);
  shown().push_back(r);
}

bool viewInFrame(Matrix& sub, int size, std::string_view title) {
  return RunSubAnalysis(sub, size, size, title, RowNaming::MarkedAxes);
}

class FactorScoresDisplay : public ExportFixture {
 protected:
  void SetUp() override {
    ExportFixture::SetUp();
    shown().clear();
    RegisterMainMenuLoop(recordingLoop);
  }
  void TearDown() override {
    RegisterMainMenuLoop(nullptr);
    ExportFixture::TearDown();
  }
};

TEST_F(FactorScoresDisplay, FiveStagesOneLevelDeeperAndTheParentBack) {
  loadRows({{0.8, 0.1, 0.2}, {0.7, -0.3, 0.1}, {0.2, 0.9, 0.0}, {0.1, 0.4, 0.8}, {0.3, 0.3, 0.3}});
  AnalysisSet& s = analysisSet();
  s.axisMarks[2] = 0;  // the stages are 2 × 2, on axes 1 and 3
  s.varMarks[5] = 0;
  s.display.decimals = 3;
  s.display.colWidth = 9;
  s.display.valueMode = 4;
  s.title = "Varimax";
  BuildMarkedLists();
  const auto namesBefore = s.varNames;
  const auto varMarksBefore = s.varMarks, axisMarksBefore = s.axisMarks;
  const int stackDepth = s.markStack.depth();

  FactorScores(s.loadings, viewInFrame);

  ASSERT_EQ(shown().size(), 5u);
  const char* titles[] = {"Lmbd1", "Lmbd-r", "Lmbd-d", "e-mat", "inv"};
  for (int i = 0; i < 5; ++i) {
    const Shown& st = shown()[static_cast<std::size_t>(i)];
    EXPECT_EQ(st.title, titles[i]);
    EXPECT_EQ(st.varCount, 2);
    EXPECT_EQ(st.axisCount, 2);
    EXPECT_EQ(st.firstRowName, "Fakt1");
    EXPECT_EQ(st.colWidth, 8) << "each stage starts on the default display";
    EXPECT_EQ(st.valueMode, 1);
  }
  // Λ over variables 1..4 on axes 1 and 3; its inverse undoes it.
  const double l11 = 0.64 + 0.49 + 0.04 + 0.01, l13 = 0.16 + 0.07 + 0.0 + 0.08, l33 = 0.04 + 0.01 + 0.0 + 0.64;
  EXPECT_NEAR(shown()[0].cells[0], l11, 1e-15);
  EXPECT_NEAR(shown()[0].cells[1], l13, 1e-15);
  EXPECT_NEAR(shown()[0].cells[3], l33, 1e-15);
  const std::vector<double>& inv = shown()[4].cells;
  const double det = l11 * l33 - l13 * l13;
  EXPECT_NEAR(inv[0], l33 / det, 1e-12);
  EXPECT_NEAR(inv[1], -l13 / det, 1e-12);
  EXPECT_NEAR(inv[3], l11 / det, 1e-12);

  EXPECT_EQ(s.varCount, 5);
  EXPECT_EQ(s.axisCount, 3);
  EXPECT_EQ(s.title.str(), "Varimax");
  EXPECT_EQ(s.varNames, namesBefore);
  EXPECT_EQ(s.varMarks, varMarksBefore);
  EXPECT_EQ(s.axisMarks, axisMarksBefore);
  EXPECT_EQ(s.display.colWidth, 9);
  EXPECT_EQ(s.display.valueMode, 4);
  EXPECT_FALSE(s.resetPending);
  EXPECT_EQ(s.markStack.depth(), stackDepth);
  EXPECT_EQ(s.markedAxisCount, 2);
  EXPECT_EQ(s.loadings[3][4], 0.8) << "the parent's loadings are untouched";
}

TEST_F(FactorScoresDisplay, FewerVariablesThanAxesIsRefused) {
  loadRows({{0.8, 0.1, 0.2}, {0.7, -0.3, 0.1}, {0.2, 0.9, 0.0}});
  analysisSet().varMarks[3] = 0;
  FactorScores(analysisSet().loadings, viewInFrame);
  EXPECT_TRUE(shown().empty());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], cp("Dies geht z.Zt. nur, wenn Vzahl>=FZahl ist."));
}

TEST_F(FactorScoresDisplay, NothingMarkedShowsNothing) {
  loadRows({{0.8, 0.1}, {0.7, -0.3}});
  analysisSet().axisMarks[1] = analysisSet().axisMarks[2] = 0;
  FactorScores(analysisSet().loadings, viewInFrame);
  EXPECT_TRUE(shown().empty());
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace zk::test
