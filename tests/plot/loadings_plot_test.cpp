// The graphics mode as the user drives it: scripted keys and mouse events (pixels) against the
// picture left on the surface, the loadings after leaving, the key mode, and the failures.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dataset/history.h"
#include "dataset/journal.h"
#include "dataset/marked_criteria.h"
#include "numerics/rotation_frame.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "plot/loadings_plot.h"
#include "plot/plot_picture.h"
#include "tests/plot/plot_fixture.h"

namespace zk::test {
namespace {

class LoadingsPlot : public PlotFixture {
 protected:
  void SetUp() override {
    PlotFixture::SetUp();
    // Pixels on axes 1 and 2: V1 (420, 160), V2 (220, 190), V3 (370, 340). Left to right:
    // V2, V3, V1. V3 is unmarked.
    loadRows({{0.5, 0.4, 0.1}, {-0.5, 0.25, 0.2}, {0.25, -0.5, 0.3}});
    analysisSet().varMarks[3] = 0;
    BuildMarkedLists();
    for (int v = 1; v <= 3; ++v) before.push_back(variable(v));
  }
  void run() { plot::RunPlot(analysisSet().loadings); }
  void expectUnchanged() {
    for (int v = 1; v <= 3; ++v) EXPECT_EQ(variable(v), before[v - 1]) << v;
  }
  void expectTurnedUp(int a = 1, int b = 2) {
    for (int v = 1; v <= 3; ++v) {
      EXPECT_NEAR(variable(v)[a - 1], before[v - 1][b - 1], 1e-15) << v;
      EXPECT_NEAR(variable(v)[b - 1], -before[v - 1][a - 1], 1e-15) << v;
    }
  }
  std::vector<std::vector<double>> before;
};

TEST_F(LoadingsPlot, EscAloneDrawsThePictureAndLeavesTheLoadings) {
  backend->key(kEsc);
  run();
  EXPECT_TRUE(backend->used());
  EXPECT_EQ(backend->graphicsOpened, 1);
  EXPECT_FALSE(platform::graphicsOpen());
  expectUnchanged();
  // Points as 3 x 3 squares: marked yellow, unmarked light red.
  EXPECT_EQ(pixel(420, 160), 14);
  EXPECT_EQ(pixel(419, 159), 14);
  EXPECT_EQ(pixel(421, 161), 14);
  EXPECT_EQ(pixel(422, 162), 0);
  EXPECT_EQ(pixel(370, 340), 12);
  // The cross for (1, 0): first axis horizontal in cyan, second vertical in blue.
  EXPECT_EQ(pixel(150, 239), 3);
  EXPECT_EQ(pixel(319, 150), 1);
  EXPECT_NE(pixel(519, 239), 0);
  EXPECT_EQ(pixel(525, 239), 0);  // the axis is 200 pixels long
  // Ticks every 20 pixels: 5 to each side at every fifth, 2 elsewhere.
  EXPECT_EQ(pixel(419, 234), 3);
  EXPECT_EQ(pixel(419, 244), 3);
  EXPECT_EQ(pixel(339, 241), 3);
  EXPECT_EQ(pixel(339, 242), 0);
  EXPECT_EQ(pixel(321, 259), 1);  // ticks of the second axis
  EXPECT_EQ(pixel(322, 259), 0);
  EXPECT_EQ(pixel(324, 339), 1);
  // The circles in dark grey: 200 at 45 degrees, 141 straight below the centre crosses the
  // blue axis (exclusive or: 1 ^ 8).
  EXPECT_GT(countColour(457, 95, 463, 101, 8), 0);
  EXPECT_EQ(pixel(319, 239 + 141), 1 ^ 8);
  // Base lines, scale labels and legend.
  EXPECT_EQ(pixel(0, 460), 15);
  EXPECT_EQ(pixel(639, 458), 15);
  EXPECT_EQ(pixel(300, 459), 0);
  EXPECT_TRUE(showsText(525, 248, "1.00", 15));
  EXPECT_TRUE(showsText(100, 248, "-1", 15));  // the outer circle crosses the rest
  EXPECT_GT(countColour(323, 39, 354, 46, 15), 0);
  EXPECT_GT(countColour(323, 439, 362, 446, 15), 0);
  EXPECT_GT(countColour(10, 10, 89, 17, 15), 0);  // "Faktor  1:"
  EXPECT_EQ(pixel(103, 16), 3);                  // the lower half blocks of the legend
  EXPECT_EQ(pixel(103, 31), 1);
}

TEST_F(LoadingsPlot, PointsOnTheCrossAreDrawnOverItInTheirOwnColour) {
  // V1 at (420, 240) on the first axis and its tick at 419; V2 at (320, 140) on the second.
  loadRows({{0.5, 0.0, 0.1}, {0.0, 0.5, 0.2}});
  BuildMarkedLists();
  backend->key(kEsc);
  run();
  EXPECT_EQ(countColour(419, 239, 421, 241, 14), 9);
  EXPECT_EQ(countColour(319, 139, 321, 141, 14), 9);
  EXPECT_EQ(pixel(418, 239), 3);  // the cross goes on beside the point
  EXPECT_EQ(pixel(319, 138), 1);
}

TEST_F(LoadingsPlot, DragStraightUpTurnsTheCrossAndThePairOnLeaving) {
  numerics::ClearStepMax();
  backend->drag(500, 239, 319, 100);  // from the first axis, away from every point
  backend->key(kEsc);
  run();
  EXPECT_TRUE(backend->used());
  expectTurnedUp();
  EXPECT_EQ(variable(1)[2], 0.1);  // the third axis stays
  EXPECT_DOUBLE_EQ(numerics::rotationState().stepMax, -90.0);
  // The cross turned: the first axis now vertical, the second horizontal; the rubber band of
  // the middle position is gone; the mark of the release stays.
  EXPECT_EQ(pixel(319, 150), 3);
  EXPECT_EQ(pixel(150, 239), 1);
  EXPECT_EQ(countColour(355, 190, 364, 199, 15), 0);
  EXPECT_EQ(pixel(324, 100), 15);
}

TEST_F(LoadingsPlot, TheDragShowsTheTurnWithItsCriteriaAndIsOneJournalledStep) {
  StartHistory("Geladen");
  backend->drag(500, 239, 319, 100);
  backend->key(kEsc);
  {
    const StepScope step("Grafik");
    run();
  }
  expectTurnedUp();
  // The note stands in the widened label field, beyond the 24 cells of a point's label
  // (cells 40..49 of row 29: pixels 320.., 464..), cyan on green.
  EXPECT_GT(countColour(320, 464, 399, 479, 3), 0);
  EXPECT_EQ(UndoCount(), 1);
  const JournalEntry& e = journal().back();
  EXPECT_EQ(e.text, cp("Drehung im Plot Achsen 1/2 um -90°"));
  EXPECT_TRUE(e.rotation);
  EXPECT_EQ(e.after.quartimax, LiveCriteria().quartimax);
  EXPECT_EQ(e.before.varimax, e.after.varimax);  // a quarter turn only swaps the axes
  std::string message;
  ASSERT_TRUE(UndoStep(message));
  expectUnchanged();
  ClearHistory();
}

TEST_F(LoadingsPlot, ReleaseOnTheCentreIsIgnored) {
  backend->drag(500, 239, 319, 239);
  backend->key(kEsc);
  run();
  EXPECT_TRUE(backend->used());
  expectUnchanged();
  EXPECT_EQ(pixel(150, 239), 3);
}

TEST_F(LoadingsPlot, DragToTheRightGivesNoRotation) {
  backend->drag(319, 180, 600, 239);  // from the second axis down onto the first
  backend->key(kEsc);
  run();
  expectUnchanged();
  EXPECT_EQ(pixel(150, 239), 3);
}

TEST_F(LoadingsPlot, PressAwayFromAxesAndPointsDoesNothing) {
  backend->drag(500, 100, 319, 50);
  backend->key(kEsc);
  run();
  EXPECT_TRUE(backend->used());
  expectUnchanged();
  EXPECT_EQ(pixel(324, 50), 0);  // no drag mark
}

TEST_F(LoadingsPlot, EscDuringADragCancelsItAndTheModeGoesOn) {
  backend->mouse(500, 239, 1);
  backend->mouse(319, 100, 1);
  backend->key(kEsc);
  backend->mouse(319, 100, 0);
  backend->click(420, 160);  // still in the plot: writes V1's caption
  backend->key(kEsc);
  run();
  EXPECT_TRUE(backend->used());
  expectUnchanged();
  EXPECT_EQ(countColour(315, 95, 323, 104, 15), 0);  // band and mark gone
  EXPECT_EQ(countColour(500 - 5, 234, 505, 244, 15), 0);
  EXPECT_GT(countColour(422, 152, 437, 159, 15), 0);
}

TEST_F(LoadingsPlot, PlotsTheFirstTwoMarkedAxes) {
  analysisSet().axisMarks[1] = 0;
  backend->drag(500, 239, 319, 100);
  backend->key(kEsc);
  run();
  EXPECT_EQ(variable(1)[0], 0.5);  // axis 1 is not plotted and not turned
  for (int v = 1; v <= 3; ++v) {
    EXPECT_NEAR(variable(v)[1], before[v - 1][2], 1e-15) << v;
    EXPECT_NEAR(variable(v)[2], -before[v - 1][1], 1e-15) << v;
  }
}

TEST_F(LoadingsPlot, LeftClickWritesTheCaptionBesideThePoint) {
  backend->click(420, 160);  // V1, marked: white
  backend->click(371, 339);  // V3, unmarked: light red
  backend->key(kEsc);
  run();
  EXPECT_TRUE(backend->used());
  EXPECT_TRUE(showsText(422, 152, "L1", 15));
  EXPECT_TRUE(showsText(372, 332, "L3", 12));
  expectUnchanged();
}

TEST_F(LoadingsPlot, RightDragWritesTheCaptionWhereReleased) {
  backend->drag(220, 190, 150, 100, 2);  // V2 to the upper left: the caption ends at x
  backend->drag(420, 160, 500, 60, 2);   // V1 to the upper right: the caption starts at x
  backend->key(kEsc);
  run();
  EXPECT_TRUE(backend->used());
  EXPECT_TRUE(showsText(134, 100, "L2", 15));
  EXPECT_EQ(countColour(150, 92, 170, 99, 15), 0);
  EXPECT_EQ(pixel(218, 190), 15);  // the line starts 2 pixels beside the point
  EXPECT_GT(countColour(500, 60, 515, 67, 15), 0);
  EXPECT_EQ(pixel(422, 160), 15);
  // The highlight has gone: the points are as drawn.
  EXPECT_EQ(pixel(220, 190), 14);
  EXPECT_EQ(pixel(217, 187), 0);
  expectUnchanged();
}

TEST_F(LoadingsPlot, EscWhileTheRightButtonHoldsAPointCancelsTheCaption) {
  backend->mouse(220, 190, 2);
  backend->mouse(150, 100, 2);
  backend->key(kEsc);
  backend->mouse(150, 100, 0);
  backend->click(420, 160);
  backend->key(kEsc);
  run();
  EXPECT_TRUE(backend->used());
  EXPECT_EQ(countColour(130, 95, 221, 191, 15), 0);  // no line, no caption
  EXPECT_EQ(pixel(220, 190), 14);                     // highlight gone
  EXPECT_GT(countColour(422, 152, 437, 159, 15), 0);  // the mode went on
}

TEST_F(LoadingsPlot, BothButtonsEndTheModeWithTheRotation) {
  backend->drag(500, 239, 319, 100);
  backend->mouse(600, 400, 1);
  backend->mouse(600, 400, 3);
  backend->mouse(600, 400, 0);
  run();
  EXPECT_TRUE(backend->used());  // waited for the buttons to come up
  expectTurnedUp();
  platform::MouseState press;
  EXPECT_FALSE(platform::takeMousePress(press));  // no click left for the text mode
}

TEST_F(LoadingsPlot, KeysComeFromTheRealKeyboardDuringASimulation) {
  int simulatedReads = 0;
  tui::KeyModeHandler sim;
  sim.keyAvailable = [] { return true; };
  sim.realKeyPending = [] { return false; };
  sim.readKeyCode = [&] {
    ++simulatedReads;
    return kEsc;
  };
  tui::SetKeyModeHandler(sim);
  tui::keyInput().mode = tui::KeyMode::Simulating;
  backend->key(kEnd);   // the rightmost point, V1
  backend->key(kLeft);  // V3
  backend->key(kHome);  // the leftmost, V2
  backend->key('x');    // ignored
  backend->key(kEsc);
  run();
  EXPECT_TRUE(backend->used());
  EXPECT_EQ(simulatedReads, 0);
  EXPECT_EQ(tui::keyInput().mode, tui::KeyMode::Simulating);
  // The pointer went onto each point in turn, then back to where the text mode had it.
  const std::vector<std::pair<int, int>> placed = {{420, 160}, {370, 340}, {220, 190}, {0, 0}};
  EXPECT_EQ(backend->pointerPlaced, placed);
  // V2's label stands in the status field (cell column 10, row 29: pixels 80.., 464..).
  EXPECT_GT(countColour(80, 464, 95, 479, 15), 0);
  expectUnchanged();
}

TEST_F(LoadingsPlot, StatusFieldsFollowTheMouse) {
  backend->mouse(50, 50);    // outside the coordinate field
  backend->mouse(370, 340);  // on the unmarked V3: light red label
  backend->key(kEsc);
  run();
  EXPECT_EQ(countColour(480, 464, 487, 479, 2), 8 * 16);  // a blank cell of " 0.26:-0.51"
  EXPECT_GT(countColour(488, 464, 567, 479, 3), 0);        // its digits in cyan
  EXPECT_GT(countColour(80, 464, 95, 479, 12), 0);
  EXPECT_EQ(countColour(80, 464, 95, 479, 15), 0);
}

TEST_F(LoadingsPlot, NothingOutsideTheFieldShowsNoCoordinates) {
  backend->mouse(50, 50);
  backend->key(kEsc);
  run();
  EXPECT_EQ(countColour(480, 464, 567, 479, 2), 0);
}

TEST_F(LoadingsPlot, TextScreenIsRestored) {
  auto& scr = platform::screen();
  for (int c = 0; c < 80; ++c) scr.setCell(3, c, static_cast<std::uint16_t>(0x1E00 | ('A' + c % 26)));
  const std::vector<std::uint16_t> cells(scr.cells(), scr.cells() + scr.lines() * 80);
  backend->click(420, 160);
  backend->key(kEsc);
  run();
  EXPECT_EQ(std::vector<std::uint16_t>(scr.cells(), scr.cells() + scr.lines() * 80), cells);
}

TEST_F(LoadingsPlot, GraphicsFailureShowsTheMessageAndChangesNothing) {
  backend->refuseGraphics = "x11 not available";
  tui::keyInput().mode = tui::KeyMode::Recorded;
  run();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], cp(" \\ \\ !!! Grafikfehler !!! \\ \\  Interner Fehlertext : \\  \"x11 not available\" \\ \\ "));
  EXPECT_EQ(tui::keyInput().mode, tui::KeyMode::Recorded);
  EXPECT_FALSE(platform::graphicsOpen());
  expectUnchanged();
}

TEST_F(LoadingsPlot, FewerThanTwoMarkedAxesDoNothing) {
  analysisSet().axisMarks[2] = 0;
  analysisSet().axisMarks[3] = 0;
  run();
  EXPECT_EQ(backend->graphicsOpened, 0);
  EXPECT_TRUE(messages.empty());
}

TEST_F(LoadingsPlot, ScaleLabelsShowTheLargestStandardDeviation) {
  AnalysisSet& s = analysisSet();
  s.options.showSdLength = true;
  s.stdDevs[2] = 2.5;
  backend->key(kEsc);
  run();
  // "2.50" and "-2.50" where "1.00" stood; V1 (sd 1) now at 0.5 / 2.5 of the radius.
  EXPECT_EQ(pixel(360, 208), 14);
  EXPECT_EQ(pixel(420, 160), 0);
  EXPECT_TRUE(showsText(525, 248, "2.50", 15));
  EXPECT_TRUE(showsText(100, 248, "-2", 15));
  expectUnchanged();
}

}  // namespace
}  // namespace zk::test
