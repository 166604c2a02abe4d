// The resets of the run's state: what a load or a closed set ends (EndDataSet), what the end of
// a sub-analysis ends (EndLevel), and the whole start-up state (ResetRunState).
#include <gtest/gtest.h>

#include "dataset/history.h"
#include "tests/run_state_fixture.h"
#include "tests/test_data_set.h"

namespace zk {
namespace {

class RunStateResets : public test::RunStateTest {
 protected:
  // A loaded set with a source, a started history with one step, a sub-analysis level open with
  // a model at level 2 and an oblique solution at level 3, and changed settings.
  void SetUp() override {
    RunStateTest::SetUp();
    ASSERT_TRUE(test::LoadTestRows({{0.7, 0.2}, {0.6, 0.3}, {0.1, 0.8}}));
    RunState& run = runState();
    run.source.kind = SourceKind::Table;
    run.source.path = "a.csv";
    StartHistory(run, "Geladen");
    BeginStep(run, "Wert");
    run.set->loadings[1][1] = 0.5;
    EndStep(run);
    PushHistoryLevel(run);
    run.contexts.models.push_back(ModelContext{2, 3, {}, {}, "Fit A"});
    ObliqueContext oblique;
    oblique.level = 3;
    oblique.k = 2;
    oblique.phi = {1, 0, 0, 1};
    run.contexts.obliques.push_back(oblique);
    run.contexts.lastFitText = "Fit A";
    run.oblique.gamma = 0.5;
  }
};

TEST_F(RunStateResets, TheEndOfALevelDropsItsHistoryAndTheContextsOfItAndDeeper) {
  RunState& run = runState();
  EndLevel(run, 3);
  EXPECT_EQ(run.contexts.models.size(), 1u);  // level 2 still runs
  EXPECT_TRUE(run.contexts.obliques.empty());
  EXPECT_EQ(HistoryLevels(run), 1);
  EXPECT_EQ(UndoCount(run), 1);               // the top level's step is kept
  EndLevel(run, 2);
  EXPECT_TRUE(run.contexts.models.empty());
  EXPECT_EQ(run.contexts.lastFitText, "Fit A");  // the data set's last fit stays with it
  EXPECT_EQ(run.source.path, "a.csv");
  EXPECT_FALSE(run.journal.empty());
}

TEST_F(RunStateResets, TheEndOfADataSetEndsWhatItCarriedButNotTheSettings) {
  RunState& run = runState();
  EndDataSet(run);
  EXPECT_EQ(run.source.kind, SourceKind::None);
  EXPECT_TRUE(run.source.path.empty());
  EXPECT_TRUE(run.journal.empty());
  EXPECT_FALSE(run.frame.active);
  EXPECT_EQ(HistoryLevels(run), 1);
  EXPECT_EQ(UndoCount(run), 0);
  EXPECT_TRUE(run.contexts.models.empty());
  EXPECT_TRUE(run.contexts.obliques.empty());
  EXPECT_TRUE(run.contexts.lastFitText.empty());
  EXPECT_EQ(run.oblique.gamma, 0.5);  // the run's settings outlive the data set
}

TEST_F(RunStateResets, ClosingTheSetEndsItToo) {
  RunState& run = runState();
  CloseDataSet(run);
  EXPECT_FALSE(run.set->loaded);
  EXPECT_EQ(run.set->caseCount, 0);
  EXPECT_TRUE(run.contexts.lastFitText.empty());
  EXPECT_TRUE(run.journal.empty());
}

TEST_F(RunStateResets, TheWholeResetGivesTheStartUpState) {
  ResetRunState();
  RunState& run = runState();
  EXPECT_FALSE(run.set->loaded);
  EXPECT_EQ(run.set->frame, &run.frame);  // the fresh live set is followed by the run's frame
  EXPECT_EQ(run.oblique.gamma, 0.0);
  EXPECT_TRUE(run.contexts.lastFitText.empty());
  EXPECT_EQ(HistoryLevels(run), 1);
  EXPECT_EQ(run.frame.suspended, 0);
}

}  // namespace
}  // namespace zk
