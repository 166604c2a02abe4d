// Sweeps that never converge end by themselves with a note and a valid rotation; the slow
// pauses and the keys typed while a rotation runs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numerics/criteria.h"
#include "numerics/geometric.h"
#include "numerics/sweep.h"
#include "numerics/sweep_progress.h"
#include "numerics_fixture.h"
#include "platform/cp437.h"
#include "platform/platform.h"

namespace zk::numerics {
namespace {

using testing::NumericsTest;
using testing::Rows;
using testing::uiRecord;
using platform::KeyCode;

// ---- the progress test ------------------------------------------------------------------

TEST(SweepProgressTest, CyclesStallAndConvergenceGoesOn) {
  // The turns are made up, so the rule is tested without a rotation. In the two-cycle the smallest
  // turn, 27.43, first comes at sweep 2, and the stall follows kStallSweeps later. A relative drop
  // of 1e-14 per sweep must not count as progress, while one of 1e-4 must. In the overshooting
  // case sweep 6 turns 0.941, sweep 7 2.796 and sweep 8 0.923, a new low that keeps it going.
  struct Case {
    const char* what;
    double (*turn)(int sweep);  // the largest turn of sweep 1, 2, ...
    int stallsAt;               // 0: not within the sweeps tried
  } cases[] = {
      {"a two-cycle of turns back and forth", [](int n) { return n % 2 ? 30.53 : -27.43; },
       2 + SweepProgress::kStallSweeps},
      {"the same turn with rounding noise", [](int n) { return 12.0 * (1.0 - 1e-14 * n); },
       1 + SweepProgress::kStallSweeps},
      {"slow linear convergence", [](int n) { return 10.0 * std::pow(0.9999, n); }, 0},
      {"convergence that overshoots now and then", [](int n) { return (n % 7 ? 1.0 : 3.0) * std::pow(0.99, n); }, 0},
      {"no end at all is cut at the sweep limit", [](int n) { return 1.0 / n; }, SweepProgress::kMaxSweeps},
  };
  for (const Case& c : cases) {
    // The object remembers earlier sweeps, so each case needs a new one.
    SweepProgress p;
    int stalled = 0;
    for (int n = 1; n <= SweepProgress::kMaxSweeps && !stalled; ++n)
      if (p.stalled(c.turn(n))) stalled = n;
    // Cases marked 0 still end at kMaxSweeps, because the limit applies to them too; the mark only
    // selects the clearer failure message.
    if (c.stallsAt == 0) EXPECT_EQ(stalled, SweepProgress::kMaxSweeps) << c.what << ": only the limit ends it";
    else EXPECT_EQ(stalled, c.stallsAt) << c.what;
  }
}

TEST(SweepProgressTest, NoteText) {
  // The expected text goes through cp so that its umlaut is compared in the encoding the note
  // uses.
  EXPECT_EQ(NoConvergenceText(135), cp("Keine Konvergenz nach 135 Durchgängen - abgebrochen."));
}

// ---- the rotations that used to run for ever ----------------------------------------------

// Variable-by-variable scalar products: what a rotation of the axes leaves unchanged.
std::vector<double> ScalarProducts(const AnalysisSet& s) {
  // Starting w at v takes each pair once and includes the squared lengths: 6 products for three
  // variables, 45 for nine.
  std::vector<double> g;
  for (int v = 1; v <= s.varCount; ++v)
    for (int w = v; w <= s.varCount; ++w) {
      double sum = 0.0;
      for (int a = 1; a <= s.axisCount; ++a) sum += s.loadings[a][v] * s.loadings[a][w];
      g.push_back(sum);
    }
  return g;
}

// The size check ends this helper before the loop could index past the shorter vector.
void ExpectSameProducts(const std::vector<double>& before, const std::vector<double>& after) {
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(after[i], before[i], 1e-12) << i;
}

TEST_F(NumericsTest, RotationsCaughtInACycleEndWithANote) {
  const Rows sample = testing::ReadCsv(testing::DataPath("holzinger9_chol.csv"), true);
  struct Case {
    const char* what;
    Rows start;
    void (*rotate)(AnalysisSet&);
    const char* answer;  // to the prompt, if the command asks
  } cases[] = {
      {"Max Korrelation, 3 x 3", {{0.0, 0.2, -0.8}, {0.1, 0.1, 0.2}, {-0.7, 0.9, 0.2}}, &MaxCorrelationRotation, ""},
      {"Max Korrelation, the sample's first loadings", sample, &MaxCorrelationRotation, ""},
      {"Wählbare Achsenzahl 3, the sample's first loadings", sample, &ChosenAxesRotation, "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once per test, not per case, so the set and the record are renewed here;
    // otherwise notes of an earlier case would still be in `messages`.
    InitAnalysisSet();
    uiRecord() = testing::UiRecord{};
    uiRecord().answers = {std::string(c.answer)};
    Load(c.start);
    // Taken after loading and before the rotation, which turns the loadings in place.
    const std::vector<double> before = ScalarProducts(set());
    c.rotate(set());
    const int sweeps = rotationState().stalledAfter;
    // A stall needs kStallSweeps sweeps without progress after at least one that set the mark,
    // hence strictly greater.
    EXPECT_GT(sweeps, SweepProgress::kStallSweeps);
    EXPECT_EQ(uiRecord().messages, std::vector<std::string>{NoConvergenceText(sweeps)});
    ExpectSameProducts(before, ScalarProducts(set()));
  }
}

// Uses the same loadings as two of the cycling cases, so the missing note is due to the criterion
// and not to the data.
TEST_F(NumericsTest, ARotationThatConvergesShowsNoNote) {
  Load(testing::ReadCsv(testing::DataPath("holzinger9_chol.csv"), true));
  VarimaxRotation(set());
  EXPECT_EQ(rotationState().stalledAfter, 0);
  EXPECT_TRUE(uiRecord().messages.empty());
}

// ---- keys while a rotation runs --------------------------------------------------------

// The headless backend with one key that the user types at a given virtual time.
class TimedKeyBackend : public platform::HeadlessBackend {
 public:
  TimedKeyBackend(std::uint64_t at, KeyCode key) : HeadlessBackend("", "", 25), at_(at), key_(key) {}
  void poll(std::deque<platform::InputEvent>& out) override {
    // Hands the key over at the first poll at or after `at_`, and only once.
    if (sent_ || nowMs() < at_) return;
    sent_ = true;
    platform::InputEvent e;
    e.key = key_;
    out.push_back(e);
  }

 private:
  std::uint64_t at_;
  KeyCode key_;
  bool sent_ = false;
};

TEST_F(NumericsTest, EscDuringTheSlowPauseStopsWithinMilliseconds) {
  // Replaces the backend of SetUp before the start time is read, so that both readings use the
  // same clock.
  platform::useBackend(std::make_unique<TimedKeyBackend>(100, 0x011B));
  Load({{0.5, 0.5, 0.1}, {0.5, 0.5, 0.2}, {0.1, 0.3, 0.6}});
  set().options.rotDelay = true;
  const std::uint64_t start = platform::nowMs();
  EXPECT_FALSE(SweepRotate(set(), PrincipalAxesCriterion()));
  // The key is due at 100 ms and may wait for the running slice of the pause to end, so one slice
  // is the longest delay allowed.
  EXPECT_LE(platform::nowMs() - start, 100u + EscapePoll::kPauseSliceMs);
}

TEST_F(NumericsTest, KeysTypedWhileARotationRunsAreDiscarded) {
  // Two keys typed ahead, and one typed while the slow rotation pauses.
  platform::useBackend(std::make_unique<TimedKeyBackend>(700, 0x1051));  // "Q"
  Load({{0.5, 0.5, 0.1}, {0.5, 0.5, 0.2}, {0.1, 0.3, 0.6}});
  // These two are waiting before the first sweep; the timed one arrives during the run.
  platform::pushKey(0x1071);
  platform::pushKey(0x1E61);
  set().options.rotDelay = true;
  PrincipalAxesRotation(set());
  // Shows that the run lasted beyond 700 ms. Without this, the empty queue below could just mean
  // that the timed key had not come yet.
  EXPECT_GT(platform::nowMs(), 700u);
  EXPECT_FALSE(platform::keyAvailable());
  EXPECT_TRUE(uiRecord().messages.empty());
}

}  // namespace
}  // namespace zk::numerics
