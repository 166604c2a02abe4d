// Undo and redo of every kind of step, bit for bit; the merge of repeated hand keys; the
// history of a sub-analysis and of a new load; the memory cap; the axis frame that keeps the
// live matrix a rotation of the first loadings.
#include <gtest/gtest.h>

#include "dataset/run_state.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <random>

#include "dataset/axis_frame.h"
#include "dataset/history.h"
#include "dataset/journal.h"
#include "dataset/marked_criteria.h"
#include "matrix/axis_ops.h"
#include "matrix/matrix_view.h"
#include "matrix/sort_items.h"
#include "matrix/step_words.h"
#include "matrix/sub_analysis.h"
#include "matrix/undo_keys.h"
#include "matrix/value_edit.h"
#include "matrix/variable_ops.h"
#include "matrix/view_commands.h"
#include "matrix/view_keys.h"
#include "numerics/rotation_frame.h"
#include "numerics/rotation_kinds.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "plot/plot_rotation.h"
#include "tests/matrix/matrix_fixture.h"

namespace zk {
namespace {

using namespace viewkey;

// Everything a step restores, and the frame, compared bit for bit.
struct Snapshot {
  int varCount = 0, axisCount = 0;
  std::vector<double> loadings, t;
  std::vector<std::string> names, labels;
  std::vector<double> stdDevs, normFactors;
  std::string varMarks, axisMarks;
  int curAxis = 0, curVar = 0;
  std::vector<int> origin;
  bool representable = false;

  static Snapshot take() {
    const AnalysisSet& s = analysisSet();
    Snapshot n;
    n.varCount = s.varCount;
    n.axisCount = s.axisCount;
    for (int a = 1; a <= s.axisCount; ++a)
      for (int v = 1; v <= s.varCount; ++v) n.loadings.push_back(s.loadings[a][v]);
    for (int v = 1; v <= s.varCount; ++v) {
      n.names.push_back(s.varNames[v].str());
      n.labels.push_back(s.varLabels[v].str());
      n.stdDevs.push_back(s.stdDevs[v]);
      n.normFactors.push_back(s.normFactors[v]);
      n.varMarks += static_cast<char>('0' + s.varMarks[v]);
    }
    for (int a = 1; a <= s.axisCount; ++a) n.axisMarks += static_cast<char>('0' + s.axisMarks[a]);
    n.curAxis = s.display.curAxis;
    n.curVar = s.display.curVar;
    n.t = axisFrame().t;
    n.origin = axisFrame().origin;
    n.representable = axisFrame().representable;
    return n;
  }
  static bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
  }
  bool operator==(const Snapshot& o) const {
    return varCount == o.varCount && axisCount == o.axisCount && sameBits(loadings, o.loadings) &&
           sameBits(t, o.t) && names == o.names && labels == o.labels && sameBits(stdDevs, o.stdDevs) &&
           sameBits(normFactors, o.normFactors) && varMarks == o.varMarks && axisMarks == o.axisMarks &&
           curAxis == o.curAxis && curVar == o.curVar && origin == o.origin && representable == o.representable;
  }
};

class History : public test::MatrixFixture {
 protected:
  void SetUp() override {
    MatrixFixture::SetUp();
    loadRows({{0.7, 0.2, 0.1, 0.05}, {0.6, 0.3, -0.2, 0.1}, {0.1, 0.8, 0.3, -0.1},
              {0.2, 0.7, 0.4, 0.2}, {-0.3, 0.1, 0.75, 0.3}, {0.4, -0.2, 0.5, 0.6}});
    StartHistory("Geladen");
  }
  void TearDown() override {
    ClearHistory();
    MatrixFixture::TearDown();
  }

 public:
  char key(KeyCode k) { return MatrixViewKey(analysisSet().loadings, k, false); }
  // A command run as one step, as the menus run theirs.
  void step(const std::function<void()>& command) {
    const StepScope scope("Test");
    command();
  }
  void nextSecond() { platform::delayMs(2000); }

 protected:
  using MatrixFixture::SetUp;
};

struct StepCase {
  const char* what;
  std::function<void(History&)> run;
  bool staysRotation;  // the live matrix is still L0·T afterwards
};

TEST_F(History, EveryKindOfStepIsUndoneAndRedoneBitForBit) {
  const std::vector<StepCase> cases = {
      {"Varimax", [](History& h) { h.step([] {
         DescribeStep(RotationStepInfo("Varimax"));
         numerics::RunRotation(analysisSet(), numerics::RotationKind::Varimax);
       }); }, true},
      {"hand key *", [](History& h) { h.key('*'); }, true},
      {"plot drag", [](History& h) { h.step([] {
         plot::ApplyPlotRotation(analysisSet(), 1, 2, plot::AxisDirection{std::cos(0.3), std::sin(0.3)});
       }); }, true},
      {"value edit", [](History& h) { h.step([] { StoreMirrored(0.5); }); }, false},
      {"insert axis", [](History& h) { h.step([] { AxisCommand('E'); }); }, false},
      {"delete axis", [](History& h) { h.step([] { AxisCommand('L'); }); }, false},
      {"delete variable", [](History& h) { h.key(make(key::scan::kDel, '.')); }, true},
      {"swap variables", [](History& h) { h.key(make(key::scan::kDown, '2')); }, true},
      {"swap axes", [](History& h) { h.key(make(key::scan::kRight, '6')); }, true},
      {"reverse axis", [](History& h) { h.key(kShiftTab); }, true},
      {"sort variables", [](History& h) { h.step([] { SortByChoices("22122"); }); }, true},
      {"sort axes", [](History& h) { h.step([] { SortByChoices("22112"); }); }, true},
      {"mark key", [](History& h) { h.key('a'); }, true},
      {"name and label", [](History& h) { h.step([] {
         analysisSet().varNames[2] = "NEU";
         analysisSet().varLabels[2] = "neues Label";
       }); }, true},
      {"marking variable", [](History& h) { h.step([] { InsertMarkingVariable("M1", "Achse 1", false); }); }, false},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    AnalysisSet& s = analysisSet();
    s.display.curVar = 2;
    s.display.curAxis = 2;
    // A turn first, so that T is not the identity and every case moves something in it.
    key('*');
    nextSecond();
    const Snapshot before = Snapshot::take();
    const int stepsBefore = UndoCount();
    c.run(*this);
    const Snapshot after = Snapshot::take();
    ASSERT_FALSE(after == before);
    EXPECT_EQ(UndoCount(), stepsBefore + 1);
    EXPECT_EQ(axisFrame().representable, c.staysRotation);
    if (c.staysRotation) {
      EXPECT_LE(FrameDeviation(), 1e-12);
    }

    std::string message;
    ASSERT_TRUE(UndoStep(message));
    EXPECT_EQ(message.rfind(cp("Rückgängig: "), 0), 0u) << message;
    EXPECT_TRUE(Snapshot::take() == before);
    ASSERT_TRUE(RedoStep(message));
    EXPECT_EQ(message.rfind("Wiederholt: ", 0), 0u) << message;
    EXPECT_TRUE(Snapshot::take() == after);
    TearDown();
  }
}

TEST_F(History, RepeatedHandKeysWithinASecondMergeIntoOneStep) {
  key('*');
  key('*');
  EXPECT_EQ(UndoCount(), 1);
  EXPECT_EQ(journal().back().text, cp("Handrotation Achsen 1/2 um +20°"));
  nextSecond();
  key('*');
  EXPECT_EQ(UndoCount(), 2);
  key('_');  // another key: a step of its own
  EXPECT_EQ(UndoCount(), 3);
  EXPECT_EQ(journal().back().text, cp("Handrotation Achsen 1/2 um -10°"));

  // Undoing the merged step turns both presses back.
  std::string message;
  UndoStep(message);
  UndoStep(message);
  const Snapshot afterFirst = Snapshot::take();
  UndoStep(message);
  EXPECT_NEAR(analysisSet().loadings[1][1], 0.7, 1e-15);
  EXPECT_FALSE(Snapshot::take() == afterFirst);
  EXPECT_EQ(message, cp("Rückgängig: Handrotation Achsen 1/2 um +20°"));
}

TEST_F(History, UndoWithAnEmptyHistorySaysSoAndChangesNothing) {
  const Snapshot before = Snapshot::take();
  key(make(44, kUndoChar));
  EXPECT_TRUE(Snapshot::take() == before);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), cp("Nichts rückgängig zu machen."));
  key(make(21, kRedoChar));
  EXPECT_EQ(messages.back(), "Nichts zu wiederholen.");
}

TEST_F(History, AHandKeyWithNothingMarkedIsNoStepAndNoNote) {
  setMarks(analysisSet().varMarks, "000000");
  messages.clear();
  key('*');
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_TRUE(messages.empty()) << messages.front();
  setMarks(analysisSet().varMarks, "111111");
  key('*');
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind(cp("Handrotation Achsen 1/2 um +10°   Varimax "), 0), 0u) << messages[0];
}

TEST_F(History, ANewStepDropsTheRedoneSteps) {
  key('*');
  std::string message;
  UndoStep(message);
  EXPECT_EQ(RedoCount(), 1);
  nextSecond();
  key('+');
  EXPECT_EQ(RedoCount(), 0);
  EXPECT_FALSE(RedoStep(message));
}

TEST_F(History, TheJournalListsStepsWithCriteriaAndMarksUndoneOnes) {
  key('*');
  nextSecond();
  step([] { StoreMirrored(0.5); });
  std::string message;
  UndoStep(message);
  const std::vector<JournalEntry>& j = journal();
  ASSERT_EQ(j.size(), 4u);  // the load, the turn, the edit, the end of the rotation
  EXPECT_EQ(j[0].text, "Geladen");
  EXPECT_TRUE(j[1].rotation);
  EXPECT_GT(j[1].after.varimax, 0.0);
  EXPECT_NE(j[1].before.varimax, j[1].after.varimax);
  EXPECT_EQ(j[2].text, cp("Wert V1/F1 0.65 → 0.50"));  // the old value as the table shows it
  EXPECT_TRUE(j[2].undone);
  EXPECT_EQ(j[3].text, "nicht mehr als Rotation darstellbar");
  EXPECT_NE(JournalText().find(cp("[rückgängig gemacht]")), std::string::npos);
  EXPECT_TRUE(axisFrame().representable);  // the undo brought the rotation back
  step([] { StoreMirrored(0.555); });  // a typed value keeps the digits typed
  EXPECT_EQ(journal()[4].text, cp("Wert V1/F1 0.65 → 0.555"));
}

// The redraw after a command recomputes the Kaiser factors of the changed rows; inside the
// menu's step that is no step of its own, so Ctrl+Z undoes the command itself.
TEST_F(History, KaiserFactorsRecomputedAtTheRedrawAreNoStepOfTheirOwn) {
  std::string message;
  {
    const StepScope menu("Menü Matrix");
    step([] { StoreMirrored(0.5); });
    UpdateSums(analysisSet().loadings);  // the redraw
    ASSERT_TRUE(UndoStep(message));
  }
  EXPECT_EQ(message, cp("Rückgängig: Wert V1/F1 0.70 → 0.50"));
  EXPECT_EQ(analysisSet().loadings[1][1], 0.7);
  EXPECT_EQ(UndoCount(), 0);
}

// A menu opened from the view that changes the set without a step of its own (a failed load
// resets the marks and the cursor) books the change under the menu's name.
TEST_F(History, AChangeMadeInAMenuOfTheViewIsNamedAfterTheMenu) {
  const MatrixViewMenus saved = matrixViewMenus();
  MatrixViewMenus m = saved;
  m.umgebung = [](int, int, LoadingMatrix&) -> char {
    analysisSet().varMarks[1] = 0;
    return 27;
  };
  RegisterMatrixViewMenus(m);
  key(make(22, 21));  // Ctrl+U
  RegisterMatrixViewMenus(saved);
  std::string message;
  ASSERT_TRUE(UndoStep(message));
  EXPECT_EQ(message, cp("Rückgängig: Menü Umgebung"));
  EXPECT_EQ(analysisSet().varMarks[1], 1);
}

// The criterion values are what the rotations maximise: after Varimax (Quartimax) a small turn
// of any pair of marked axes, either way, does not raise the raw Varimax (Quartimax) value.
TEST_F(History, VarimaxAndQuartimaxLeaveTheirCriterionAtAMaximum) {
  struct Case {
    numerics::RotationKind kind;
    double CriterionValues::*value;
  } cases[] = {{numerics::RotationKind::Varimax, &CriterionValues::varimax},
               {numerics::RotationKind::Quartimax, &CriterionValues::quartimax}};
  for (const Case& c : cases) {
    SetUp();
    AnalysisSet& s = analysisSet();
    const double start = LiveCriteria().*c.value;
    numerics::RunRotation(s, c.kind);
    const double best = LiveCriteria().*c.value;
    EXPECT_GE(best, start);
    for (int a = 1; a <= 4; ++a)
      for (int b = a + 1; b <= 4; ++b)
        for (const double deg : {0.5, -0.5}) {
          const double rad = deg * std::numbers::pi / 180.0;
          numerics::ApplyPlaneRotation(s, a, b, std::cos(rad), std::sin(rad));
          EXPECT_LE(LiveCriteria().*c.value, best + 1e-12) << a << "/" << b << " " << deg;
          numerics::ApplyPlaneRotation(s, a, b, std::cos(rad), -std::sin(rad));
        }
    // Signs and the order of the variables do not matter.
    ReverseAxis();
    SwapVariables(1, 4);
    EXPECT_NEAR(LiveCriteria().*c.value, best, 1e-12);
    TearDown();
  }
}

// A sub-analysis run by the frame of the derived matrices: its own history, dropped at the end.
void subAnalysisLoop(int, int, LoadingMatrix& loadings) {
  EXPECT_EQ(HistoryLevels(), 2);
  EXPECT_EQ(UndoCount(), 0);
  MatrixViewKey(loadings, '*', false);
  EXPECT_EQ(UndoCount(), 1);
  std::string message;
  UndoStep(message);
  UndoStep(message);  // the parent's step is not reached from here
  EXPECT_EQ(message, cp("Nichts rückgängig zu machen."));
  MatrixViewKey(loadings, '*', false);
}

TEST_F(History, ASubAnalysisHasItsOwnHistoryDroppedWhenItEnds) {
  key('*');
  const Snapshot parent = Snapshot::take();
  RegisterMainMenuLoop(subAnalysisLoop);
  {
    const StepScope menu("Menü");
    RunDerivedMatrix(DerivedKind::Standard);
  }
  RegisterMainMenuLoop(nullptr);
  EXPECT_EQ(HistoryLevels(), 1);
  EXPECT_EQ(UndoCount(), 1);
  EXPECT_TRUE(Snapshot::take() == parent);
  EXPECT_EQ(journal().back().level, 2);  // the sub-analysis' turn is in the journal
  std::string message;
  ASSERT_TRUE(UndoStep(message));
  EXPECT_EQ(UndoCount(), 0);
}

// A sub-analysis that does nothing: the journal still says that it was opened.
void idleSubAnalysisLoop(int, int, LoadingMatrix&) {}

TEST_F(History, TheJournalNamesEachSubAnalysisAndNoKeyMergesAcrossIt) {
  key('*');
  RegisterMainMenuLoop(idleSubAnalysisLoop);
  {
    const StepScope menu("Menü");
    RunDerivedMatrix(DerivedKind::Standard);
  }
  RegisterMainMenuLoop(nullptr);
  const JournalEntry& opened = journal().back();
  EXPECT_EQ(opened.level, 2);
  EXPECT_EQ(opened.text.rfind(cp("Subanalyse: Kompon."), 0), 0u) << opened.text;
  // The same key again within the second: a step of its own after the sub-analysis.
  key('*');
  EXPECT_EQ(UndoCount(), 2);
  EXPECT_EQ(journal().back().text, cp("Handrotation Achsen 1/2 um +10°"));
}

TEST_F(History, ClosingOrLoadingClearsTheHistory) {
  key('*');
  ASSERT_EQ(UndoCount(), 1);
  StartHistory("Geladen: neu");
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_EQ(journal().size(), 1u);
  key('*');
  CloseDataSet();
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_FALSE(axisFrame().active);
  EXPECT_TRUE(journal().empty());
}

// 200 × 200, every column turned in each step: 100 steps fit under the cap, and a lower cap
// drops the oldest steps first.
class BigHistory : public History {
 protected:
  void SetUp() override {
    MatrixFixture::SetUp();
    std::mt19937 rng(7);
    std::normal_distribution<double> g;
    std::vector<std::vector<double>> rows(200, std::vector<double>(200));
    for (auto& r : rows)
      for (double& x : r) x = g(rng);
    loadRows(rows);
    StartHistory("Geladen");
  }
  void turnAllColumns(double degrees) {
    const StepScope scope("Alle Achsen");
    AnalysisSet& s = analysisSet();
    const double rad = degrees * std::numbers::pi / 180.0;
    for (int a = 1; a < 200; a += 2) {
      double* x = s.loadings[a];
      double* y = s.loadings[a + 1];
      for (int v = 1; v <= 200; ++v) {
        const double xv = x[v], yv = y[v];
        x[v] = std::cos(rad) * xv - std::sin(rad) * yv;
        y[v] = std::sin(rad) * xv + std::cos(rad) * yv;
      }
      FrameTurn(a, a + 1, std::cos(rad), std::sin(rad));
    }
  }
};

TEST_F(BigHistory, HundredStepsOfTheLargestMatrixStayWithinTheCap) {
  const Snapshot start = Snapshot::take();
  for (int i = 0; i < 100; ++i) turnAllColumns(1.0 + i);
  EXPECT_EQ(UndoCount(), 100);
  EXPECT_LE(HistoryBytes(), kHistoryByteCap);
  EXPECT_TRUE(axisFrame().representable);
  std::string message;
  while (UndoStep(message)) {
  }
  EXPECT_TRUE(Snapshot::take() == start);
}

TEST_F(BigHistory, ALowerCapDropsTheOldestSteps) {
  SetHistoryByteCap(std::size_t{8} << 20);
  turnAllColumns(1.0);
  EXPECT_FALSE(TakeOldestStepsDropped(runState())) << "nothing dropped yet";
  for (int i = 1; i < 20; ++i) turnAllColumns(1.0 + i);
  EXPECT_LT(UndoCount(), 20);
  EXPECT_GE(UndoCount(), 1);
  EXPECT_LE(HistoryBytes(), std::size_t{8} << 20);
  // The status line is told once, the matrix view's note says it.
  messages.clear();
  PostHistoryCapNote();
  EXPECT_EQ(tui::PostedStatusNote(), cp(" Älteste Schritte verworfen "));
  turnAllColumns(30.0);
  EXPECT_FALSE(TakeOldestStepsDropped(runState())) << "told once";
  StartHistory("Neu geladen");  // a new data set may be told again
  for (int i = 0; i < 20; ++i) turnAllColumns(1.0 + i);
  EXPECT_TRUE(TakeOldestStepsDropped(runState()));
}

// What the help promises: the largest matrix keeps at least 200 whole-matrix steps in the cap.
TEST_F(BigHistory, TheCapHoldsTwoHundredStepsOfTheLargestMatrix) {
  turnAllColumns(1.0);
  EXPECT_GE(kHistoryByteCap / HistoryBytes(), 200u) << HistoryBytes() << " bytes a step";
}

}  // namespace
}  // namespace zk
