// The sweep engine, the pair decision, principal axes, the iteration window and the command
// frame (ESC, key polling, pauses, sorting after the commands that sort).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "iteration/iteration_window.h"
#include "numerics/criteria.h"
#include "numerics/geometric.h"
#include "numerics/rotation_kinds.h"
#include "numerics/sweep.h"
#include "factor_start.h"
#include "numerics_fixture.h"
#include "platform/cp437.h"
#include "platform/platform.h"

namespace zk::numerics {
namespace {

using testing::NumericsTest;
using testing::Rows;
using iteration::FormatFixed;
using iteration::iterationWindowHeight;
using iteration::iterationWindowLeft;
using iteration::iterationWindowOpen;
using iteration::iterationWindowTop;
using iteration::iterationWindowWidth;
// Equals √0.5: the length of a variable loading 0.5 on each of two axes, √(0.25 + 0.25), and also
// the cosine and sine of 45°. The turn tests below expect it in both roles.
constexpr double kHalfRoot2 = 0.70710678118654752;

// Screen line `row` (1-based), columns from..to, as CP437 text.
std::string ScreenText(int row, int from, int to) {
  // Callers count rows and columns from 1, cell() from 0, hence the two subtractions. A cell packs
  // the character code in its low byte and the colour attribute in its high byte; the mask keeps
  // the character. One CP437 byte comes out per column, so expected texts must pass through cp()
  // to match.
  std::string text;
  for (int c = from; c <= to; ++c)
    text += static_cast<char>(platform::screen().cell(row - 1, c - 1) & 0xFF);
  return text;
}
// The other half of the cell that ScreenText reads: shifting out the character leaves the
// attribute.
int ScreenAttr(int row, int col) { return platform::screen().cell(row - 1, col - 1) >> 8; }

// A copy of the whole screen, attributes included, so a comparison before and after also notices a
// changed colour that ScreenText would miss.
std::vector<std::uint16_t> AllCells() {
  const platform::TextScreen& scr = platform::screen();
  return {scr.cells(), scr.cells() + scr.lines() * platform::TextScreen::kColumns};
}

// Each inner list given to Load is one variable across the axes, while L takes the axis first and
// the variable second. Both variables lie on the diagonal between the axes, so one 45° turn puts
// their whole length on axis 1 and leaves axis 2 empty.
TEST_F(NumericsTest, PrincipalAxesTurnTheDiagonalPairBy45Degrees) {
  Load({{0.5, 0.5}, {0.5, 0.5}});
  PrincipalAxesRotation(set());
  for (int v = 1; v <= 2; ++v) {
    EXPECT_NEAR(L(1, v), kHalfRoot2, 1e-12);
    EXPECT_NEAR(L(2, v), 0.0, 1e-12);
  }
  EXPECT_EQ(rotationState().iteration, 2);  // the second sweep finds nothing to turn
}

// The columns are already orthogonal and their sums of squares fall (0.81, 0.25, 0.04), so there
// is nothing to turn and nothing to reorder. The values must come back exactly equal, not merely
// close.
TEST_F(NumericsTest, PrincipalAxesOnAPrincipalMatrixNeedOneSweep) {
  Load({{0.9, 0.0, 0.0}, {0.0, 0.5, 0.0}, {0.0, 0.0, 0.2}});
  const Rows before = Snapshot();
  OpenIterationWindow(cp(" Hauptachsen "), set().options);
  ASSERT_TRUE(SweepRotate(set(), PrincipalAxesCriterion()));
  // The counters are read while the window is open, because closing it puts back the screen
  // beneath. The sweep number fills six columns from x + 13, the largest angle ten columns from x
  // + 11.
  const int x = iterationWindowLeft(), y = iterationWindowTop();
  EXPECT_EQ(ScreenText(y + 3, x + 13, x + 18), "     1");
  EXPECT_EQ(ScreenText(y + 4, x + 11, x + 20), "    0.0000");
  EXPECT_EQ(ScreenAttr(y + 3, x + 18), 0x8F);
  CloseIterationWindow();
  EXPECT_EQ(rotationState().iteration, 1);
  EXPECT_EQ(rotationState().sweepMax, 0.0);
  EXPECT_EQ(Snapshot(), before);
}

// Without axis 2 there is no pair to visit, yet the sweep still counts, so the iteration number is
// 1 rather than 0.
TEST_F(NumericsTest, OneMarkedAxisCountsOneSweepAndTurnsNothing) {
  Load({{0.5, 0.5}, {0.3, -0.2}});
  set().axisMarks[2] = 0;
  const Rows before = Snapshot();
  PrincipalAxesRotation(set());
  EXPECT_EQ(rotationState().iteration, 1);
  EXPECT_EQ(Snapshot(), before);
}

// Marked axes 1 and 3 form the pair although axis 2 lies between them. Each variable has 0.5 on
// both, so axis 3 empties into axis 1, while axis 2 is checked with exact equality because no
// arithmetic may touch it.
TEST_F(NumericsTest, AnUnmarkedAxisBetweenMarkedOnesKeepsItsValues) {
  Load({{0.5, 0.1, 0.5}, {0.5, 0.2, 0.5}});
  set().axisMarks[2] = 0;
  PrincipalAxesRotation(set());
  EXPECT_EQ(L(2, 1), 0.1);
  EXPECT_EQ(L(2, 2), 0.2);
  EXPECT_NEAR(L(1, 1), kHalfRoot2, 1e-12);
  EXPECT_NEAR(L(3, 2), 0.0, 1e-12);
}

TEST_F(NumericsTest, PrincipalAxesLeaveOrthogonalAxesWithFallingSums) {
  Load({{0.8, 0.1, 0.3, 0.0}, {0.6, -0.4, 0.2, 0.1}, {0.3, 0.7, -0.1, 0.2}, {0.5, 0.5, 0.5, 0.1},
        {0.2, 0.1, 0.9, -0.3}});
  // Taken before the rotation for the check at the end: an orthogonal turn moves loading between
  // axes but keeps each variable's length.
  const std::vector<double> lengths = Lengths();
  PrincipalAxesRotation(set());
  // Five elements for four axes, so that the index can be the axis number; element 0 stays unused.
  std::vector<double> sums(5, 0.0);
  for (int a = 1; a <= 4; ++a) {
    for (int b = a + 1; b <= 4; ++b) {
      double cross = 0.0;
      for (int v = 1; v <= 5; ++v) cross += L(a, v) * L(b, v);
      EXPECT_NEAR(cross, 0.0, 1e-9) << a << "," << b;  // turns below 1e-9 rad are left
    }
    for (int v = 1; v <= 5; ++v) sums[a] += L(a, v) * L(a, v);
  }
  for (int a = 1; a < 4; ++a) EXPECT_GE(sums[a], sums[a + 1]);
  const std::vector<double> after = Lengths();
  for (int v = 1; v <= 5; ++v) EXPECT_NEAR(after[v], lengths[v], 1e-12);
}

// The sweep polls the keyboard and takes the key out of the queue even when it does not stop. The
// rotation must run to its end, and no key may be left for whatever reads the keyboard next.
TEST_F(NumericsTest, AKeyOtherThanEscIsReadAndLost) {
  Load({{0.5, 0.5}, {0.5, 0.5}});
  platform::pushKey('a');
  PrincipalAxesRotation(set());
  EXPECT_NEAR(L(1, 1), kHalfRoot2, 1e-12);
  EXPECT_FALSE(platform::keyAvailable());
}

TEST_F(NumericsTest, EscStopsAtOnceWithoutReordering) {
  // Axis 1 is empty: a finished sweep would move it last.
  Load({{0.0, 0.5, 0.5}, {0.0, 0.5, 0.5}});
  const Rows before = Snapshot();
  // ESC as a key word: scan code 0x01 in the high byte, character 27 (0x1B) in the low one. It is
  // queued before the sweep starts, so the first poll finds it.
  platform::pushKey(0x011B);
  // False reports the abort. Axes 2 and 3 hold equal loadings that would turn by 45°, so the
  // unchanged snapshot shows that neither the turning nor the moving of the empty axis took place.
  EXPECT_FALSE(SweepRotate(set(), PrincipalAxesCriterion()));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_FALSE(platform::keyAvailable());
}

// The sums of squares are 0.01 + 0.04 = 0.05 on axis 1 and 0.81 + 0.09 = 0.90 on axis 2, so
// sorting swaps the axes. Since ESC prevents any turn, a swap can only come from the sort that
// follows the sweeps.
TEST_F(NumericsTest, CommandsThatSortStillSortAfterEsc) {
  Load({{0.1, 0.9}, {0.2, 0.3}});
  platform::pushKey(0x011B);
  VarimaxRotation(set());
  EXPECT_EQ(L(1, 1), 0.9);  // not rotated, but sorted by sums of squares
  EXPECT_EQ(L(2, 1), 0.1);
  // The first command has left its axes sorted; the second must start again from the unsorted
  // order, or its check would show nothing.
  InitAnalysisSet();
  Load({{0.1, 0.9}, {0.2, 0.3}});
  platform::pushKey(0x011B);
  OktomaxRotation(set());
  EXPECT_EQ(L(1, 1), 0.1);  // Oktomax does not sort
}

TEST_F(NumericsTest, RotDelayPausesHalfASecondPerOuterStep) {
  Load({{0.5, 0.5, 0.1}, {0.5, 0.5, 0.2}, {0.1, 0.3, 0.6}});
  set().options.rotDelay = true;
  const std::uint64_t start = platform::nowMs();
  PrincipalAxesRotation(set());
  const int sweeps = rotationState().iteration;
  // Three marked axes give two outer steps per sweep, one for each first axis of a pair, and each
  // step waits 500 ms; three sweeps would take 3000 ms. The equality is exact, so nothing but
  // these pauses may advance the platform's clock.
  EXPECT_EQ(platform::nowMs() - start, 500u * 2u * static_cast<unsigned>(sweeps));
}

// The pair (X, Y) is a direction and the turn is its angle. For the first case the squared length
// is 1e-66, under the limit of 1e-64; for (1, 1e-10) the angle is about 1e-10 rad, under the limit
// of 1e-9.
TEST_F(NumericsTest, TryRotatePairThresholds) {
  Load({{1.0, 0.0}});
  struct Case {
    double X, Y;
    bool turns;
    const char* why;
  } cases[] = {
      {1e-33, 0.0, false, "squared length below 1e-64"},
      {1.0, 1e-10, false, "a turn below 1e-9 rad"},
      {1.0, 1e-8, true, "a turn above 1e-9 rad"},
      {-1.0, 1e-10, false, "the left half-plane is flipped first: still no turn"},
      {0.0, 1.0, true, "a quarter turn"},
      {INFINITY, 1.0, false, "an overflowed sum has no direction"},
      {NAN, 0.0, false, "nor has a NaN"},
  };
  // The cases share one set without reloading, so a turn made by one stays for the next. Only the
  // returned decision is checked here; the resulting loadings are checked below on fresh sets.
  for (const Case& c : cases) EXPECT_EQ(TryRotatePair(set(), 1, 2, c.X, c.Y), c.turns) << c.why;
  // The flip keeps the turn within ±90°: (−1, −1) turns by +45°.
  InitAnalysisSet();
  Load({{1.0, 0.0}});
  // Clearing first makes stepMax hold the angle of the single turn that follows, in degrees.
  ClearStepMax();
  ASSERT_TRUE(TryRotatePair(set(), 1, 2, -1.0, -1.0));
  EXPECT_NEAR(rotationState().stepMax, 45.0, 1e-12);
  EXPECT_NEAR(L(2, 1), kHalfRoot2, 1e-15);
  // A direction whose squared length overflows is still turned by as a unit pair.
  InitAnalysisSet();
  Load({{1.0, 0.0}});
  ClearStepMax();
  // The square of 1e200 would be 1e400, beyond the largest double of about 1.8e308. The components
  // themselves are finite, so unlike the INFINITY case above the direction is still known: 45°.
  ASSERT_TRUE(TryRotatePair(set(), 1, 2, 1e200, 1e200));
  EXPECT_NEAR(rotationState().stepMax, 45.0, 1e-12);
  EXPECT_NEAR(L(1, 1), kHalfRoot2, 1e-15);
  EXPECT_NEAR(L(2, 1), kHalfRoot2, 1e-15);
}

// The sweeps leave out the pairs found still whose axes have not turned since: they end with the
// bits and the sweep count of visiting every pair, for criteria of every kind (with positions in
// their sums too), on a matrix whose strong axes settle sweeps before the weak ones.
TEST_F(NumericsTest, SweepsThatLeaveOutStillPairsGiveTheBitsOfVisitingEvery) {
  struct Case {
    Criterion (*make)();
    const char* name;
  } cases[] = {{&VarimaxCriterion, "Varimax"},
               {&QuartimaxCriterion, "Quartimax"},
               {&PrincipalAxesCriterion, "principal axes"},
               {&DiagonalCriterion, "Diagonale"}};
  for (const Case& c : cases) {
    const Criterion criterion = c.make();
    InitAnalysisSet();
    Load(testing::FactorStart(24, 4));
    // The engine's result and sweep count are kept before the set is loaded again with the same
    // start matrix for the plain loop.
    ASSERT_TRUE(SweepRotate(set(), criterion));
    const Rows swept = Snapshot();
    const int sweeps = rotationState().iteration;
    // Every pair of every sweep, in the engine's order, until a sweep turns none.
    InitAnalysisSet();
    Load(testing::FactorStart(24, 4));
    AnalysisSet& s = set();
    MarkedCoordinates coords(s);
    const int n = s.markedAxisCount;
    int visited = 0;
    for (bool changed = true; changed; ++visited) {
      changed = false;
      // For four axes the order is (3,4), (2,4), (2,3), (1,4), (1,3), (1,2). It must match the
      // engine's, because each turn changes the loadings that later pairs see and another order
      // would give other bits.
      for (int j = n - 1; j >= 1; --j)
        for (int k = n; k > j; --k) {
          // The criterion receives the positions j and k among the marked axes, since some sums
          // depend on them, while the coordinates and the turn use the axis numbers found at those
          // positions.
          const Complex d = criterion.direction(criterion.sum(coords.pair(s.markedAxes[j], s.markedAxes[k]), j, k), j, k);
          if (TryRotatePair(s, s.markedAxes[j], s.markedAxes[k], d.x, d.y)) changed = true;
        }
    }
    // A finished SweepRotate also moves empty axes to the end, so the plain loop has to do the
    // same before the two results can be compared.
    MoveEmptyAxesLast(s);
    // The last sweep, which turns nothing, is counted on both sides. Requiring more than three
    // sweeps ensures that the matrix gives settled pairs a chance to be left out.
    EXPECT_EQ(sweeps, visited) << c.name;
    EXPECT_GT(sweeps, 3) << c.name;
    EXPECT_EQ(swept, Snapshot()) << c.name;
  }
}

// Sums that overflow (loadings typed in as 1e200) give directions of inf or NaN: such a pair is
// left alone, so the sweeps end and no loading becomes NaN.
TEST_F(NumericsTest, OverflowingSumsTurnNothing) {
  struct Case {
    RotationKind kind;
    const char* answer;
  } cases[] = {{RotationKind::PrincipalAxes, nullptr}, {RotationKind::Varimax, nullptr},
               {RotationKind::Quartimax, nullptr},     {RotationKind::Oktomax, nullptr},
               {RotationKind::ChosenAxes, "3"}};
  for (const Case& c : cases) {
    InitAnalysisSet();
    Load({{1e200, 0.5}, {0.3, 1e200}, {0.2, 0.1}});
    // The command with a chosen number of axes asks for it, so its answer has to be waiting before
    // the command runs; the others ask nothing.
    if (c.answer) testing::uiRecord().answers = {std::string(c.answer)};
    RunRotation(set(), c.kind);
    // Only NaN is ruled out; the check says nothing about the size of the remaining values.
    for (const auto& row : Snapshot())
      for (double x : row) EXPECT_FALSE(std::isnan(x)) << rotationKind(c.kind).menuEntry;
  }
}

TEST_F(NumericsTest, IterationWindowLayoutAndRestore) {
  Load({{1.0}});
  set().options.rotKaiser = true;
  const std::vector<std::uint16_t> before = AllCells();
  // A cursor position chosen in advance, so that closing the window can be shown to restore the
  // cursor as well as the cells.
  platform::screen().setCursor(3, 4);
  OpenIterationWindow(cp(" Hauptachsen "), set().options);
  // At column 30 and 27 wide, the frame covers columns 30 to 56, hence x + 26 for its right edge.
  // Line y + 2 is kept for the second line of a title.
  const int x = iterationWindowLeft(), y = iterationWindowTop();
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 10);
  EXPECT_EQ(iterationWindowWidth(), 27);
  EXPECT_EQ(iterationWindowHeight(), 11);
  EXPECT_EQ(ScreenText(y, x, x + 26), cp("╔═════════════════════════╗"));
  EXPECT_EQ(ScreenText(y + 1, x, x + 26), cp("║ Hauptachsen             ║"));
  EXPECT_EQ(ScreenText(y + 3, x, x + 12), cp("║ Iteration :"));
  EXPECT_EQ(ScreenText(y + 6, x, x + 2), cp("╟──"));
  EXPECT_EQ(ScreenText(y + 7, x, x + 18), cp("║ (√) Kaiser-Norm. "));
  EXPECT_EQ(ScreenText(y + 8, x, x + 20), cp("║ (-) Rel.Länge (Cov)"));
  EXPECT_EQ(ScreenText(y + 10, x, x + 1), cp("╚═"));
  EXPECT_EQ(ScreenAttr(y + 1, x + 3), 0x30);
  ShowIteration(12345);
  EXPECT_EQ(ScreenText(y + 3, x + 13, x + 18), " 12345");
  // ShowAngles takes its numbers from the rotation state, so they are set there first. sweepMax
  // goes to the upper angle line and stepMax to the lower, each right-aligned in ten columns with
  // four decimals and its sign.
  rotationState().sweepMax = -12.5;
  rotationState().stepMax = 0.25;
  ShowAngles();
  EXPECT_EQ(ScreenText(y + 4, x + 11, x + 20), "  -12.5000");
  EXPECT_EQ(ScreenText(y + 5, x + 11, x + 20), "    0.2500");
  CloseIterationWindow();
  EXPECT_EQ(AllCells(), before);
  EXPECT_EQ(platform::screen().cursorRow(), 3);
  EXPECT_EQ(platform::screen().cursorCol(), 4);
}

TEST_F(NumericsTest, IterationWindowMovesLeftToFitAndSplitsATwoLineTitle) {
  // The backslash, doubled only for the C++ literal, splits the title into two lines. The longer
  // part has 25 characters, exactly the inner width, so the window keeps its usual place and size.
  OpenIterationWindow(cp(" Gleiche Kommunalitäten :\\ Suche Hauptachsen"), set().options);
  EXPECT_EQ(iterationWindowLeft(), 30);
  const int x = iterationWindowLeft(), y = iterationWindowTop();
  EXPECT_EQ(ScreenText(y + 1, x + 1, x + 25), cp(" Gleiche Kommunalitäten :"));
  EXPECT_EQ(ScreenText(y + 2, x + 1, x + 18), cp(" Suche Hauptachsen"));
  EXPECT_EQ(ScreenText(y + 3, x + 1, x + 10), cp(" Iteration"));
  CloseIterationWindow();
  const std::string wide(60, 'W');
  OpenIterationWindow(wide, set().options);
  // Sixty characters and two frame columns make 62; starting at 81 − 62 = 19, the window ends
  // exactly in column 80.
  EXPECT_EQ(iterationWindowLeft(), 81 - 62);
  CloseIterationWindow();
}

// The whole screen with the window open, its counters written: one golden per case, the lines
// of the window in UTF-8 and every other line blank.
TEST_F(NumericsTest, IterationWindowGoldens) {
  struct Case {
    const char* what;
    const char* title;  // UTF-8
    bool kaiser, sdLength;
    int column;                      // of the frame's left edge; its top is on line 10
    std::vector<std::string> lines;  // the window, UTF-8, from its top down
  } cases[] = {
      {"one-line title, Kaiser weights", " Hauptachsen ", true, false, 30,
       {"╔═════════════════════════╗",
        "║ Hauptachsen             ║",
        "║                         ║",
        "║ Iteration :    42       ║",
        "║   max. α   -12.5000     ║",
        "║   akt. α     0.2500     ║",
        "╟─────────────────────────╢",
        "║ (√) Kaiser-Norm.        ║",
        "║ (-) Rel.Länge (Cov)     ║",
        "║       Abbruch: ESC      ║",
        "╚═════════════════════════╝"}},
      {"two-line title, SD weights", " Gleiche Kommunalitäten :\\ Suche Hauptachsen", false, true, 30,
       {"╔═════════════════════════╗",
        "║ Gleiche Kommunalitäten :║",
        "║ Suche Hauptachsen       ║",
        "║ Iteration :    42       ║",
        "║   max. α   -12.5000     ║",
        "║   akt. α     0.2500     ║",
        "╟─────────────────────────╢",
        "║ (-) Kaiser-Norm.        ║",
        "║ (√) Rel.Länge (Cov)     ║",
        "║       Abbruch: ESC      ║",
        "╚═════════════════════════╝"}},
      {"a wide title moves the window left", " Zwei Blöcke/Hauptachsen und noch viel mehr Titel dazu ", false, false,
       24,
       {"╔═══════════════════════════════════════════════════════╗",
        "║ Zwei Blöcke/Hauptachsen und noch viel mehr Titel dazu ║",
        "║                                                       ║",
        "║ Iteration :    42                                     ║",
        "║   max. α   -12.5000                                   ║",
        "║   akt. α     0.2500                                   ║",
        "╟───────────────────────────────────────────────────────╢",
        "║ (-) Kaiser-Norm.                                      ║",
        "║ (-) Rel.Länge (Cov)                                   ║",
        "║       Abbruch: ESC                                    ║",
        "╚═══════════════════════════════════════════════════════╝"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Blanks with attribute 0x07 over the whole screen, so that every line outside the window is
    // empty after its trailing spaces are cut.
    platform::screen().fill(0x0720);
    set().options.rotKaiser = c.kaiser;
    set().options.rotSdLength = c.sdLength;
    OpenIterationWindow(cp(c.title), set().options);
    ShowIteration(42);
    rotationState().sweepMax = -12.5;
    rotationState().stepMax = 0.25;
    ShowAngles();
    for (int line = 1; line <= platform::screen().lines(); ++line) {
      const std::size_t k = static_cast<std::size_t>(line - 10);
      const std::string want =
          line >= 10 && k < c.lines.size() ? std::string(static_cast<std::size_t>(c.column - 1), ' ') + c.lines[k] : "";
      // Converted to UTF-8 to compare with the goldens as written in the source. Trailing blanks
      // are cut because the expected lines end at the frame's right edge.
      std::string got = toUtf8(ScreenText(line, 1, 80));
      while (!got.empty() && got.back() == ' ') got.pop_back();
      EXPECT_EQ(got, want) << "line " << line;
    }
    CloseIterationWindow();
  }
}

TEST_F(NumericsTest, NothingMarkedMeansNoWindowAndNoChange) {
  Load({{0.5, 0.5}, {0.5, 0.5}});
  set().varMarks.fill(0);
  const std::vector<std::uint16_t> before = AllCells();
  const Rows rows = Snapshot();
  // One snapshot serves all commands, since none may change anything. The empty prompt list at the
  // end shows that even the command that asks for a number of axes gives up before asking.
  for (const RotationKindInfo& info : rotationKinds()) {
    RunRotation(set(), info.kind);
    EXPECT_EQ(Snapshot(), rows) << info.menuEntry;
    EXPECT_FALSE(iterationWindowOpen());
  }
  EXPECT_EQ(AllCells(), before);
  EXPECT_TRUE(testing::uiRecord().prompts.empty());
  EXPECT_TRUE(testing::uiRecord().messages.empty());
}

// The cases cover a negative zero, a small negative value that rounds to -0.0000 and keeps its
// sign, -179.99996 rounding to -180.0000, and 1234567 in a width of 6, which must widen to seven
// characters instead of being cut.
TEST(IterationWindow, FormatFixedWritesAsPrintfDoes) {
  struct Case {
    double value;
    int width, decimals;
  } cases[] = {{0.0, 10, 4},      {-0.0, 10, 4},   {-0.00001, 10, 4}, {12.34567, 10, 4},
               {-179.99996, 10, 4}, {180.0, 10, 4}, {0.1, 8, 4},       {1e-300, 10, 4},
               {7.0, 6, 0},       {12345.0, 6, 0}, {1234567.0, 6, 0}, {0.7853981, 8, 4}};
  for (const Case& c : cases) {
    char want[64];
    std::snprintf(want, sizeof want, "%*.*f", c.width, c.decimals, c.value);
    EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), want) << c.value;
  }
}

TEST(RotationKinds, TableRows) {
  // Every command but Hand has a body; the sorting ones are exactly these four.
  int sorting = 0;
  for (const RotationKindInfo& info : rotationKinds()) {
    EXPECT_EQ(info.body == nullptr, info.kind == RotationKind::Hand) << info.menuEntry;
    // Comparing addresses shows that the lookup returns the table's own row, and that no two rows
    // share a kind: the later one would be looked up as the earlier.
    EXPECT_EQ(&rotationKind(info.kind), &info);
    if (info.sortAfter) ++sorting;
    if (info.frame == RotationFrame::Window) {
      EXPECT_NE(std::string(info.title), "") << info.menuEntry;
    }
  }
  // The count together with the four named checks fixes the set exactly: a fifth sorting command
  // would fail here, an exchanged one below.
  EXPECT_EQ(sorting, 4);
  EXPECT_TRUE(rotationKind(RotationKind::Varimax).sortAfter);
  EXPECT_TRUE(rotationKind(RotationKind::Quartimax).sortAfter);
  EXPECT_TRUE(rotationKind(RotationKind::AntiVarimax).sortAfter);
  EXPECT_TRUE(rotationKind(RotationKind::EqualLoadingSums).sortAfter);
  EXPECT_EQ(titleText(rotationKind(RotationKind::AntiVarimax)), cp(" Varianz-Minimum "));
  EXPECT_EQ(menuEntryText(rotationKind(RotationKind::ChosenAxes)), cp("Wählbare Achsenzahl"));
}

}  // namespace
}  // namespace zk::numerics
