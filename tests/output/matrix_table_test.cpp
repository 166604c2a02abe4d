/*
 * Draws the loadings table into a headless screen buffer and checks it cell by cell, characters
 * and colours alike. Tests fill the shared analysis set through load(), change its marks, options
 * and display fields directly, then call draw() and read the result back with text() and attr().
 * Settings must come after load(), which ends in ResetDisplay. The step test for column widths
 * reads the display state instead of the screen. The goldens at the end compare whole screens, so
 * they also catch output on lines that should stay blank.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/run_state_fixture.h"
#include "table_view/matrix_table.h"
#include "table_view/table_mouse.h"
#include "platform/cp437.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "tui/colours.h"
#include "tui/screen.h"

namespace zk {
namespace {

class MatrixTable : public test::RunStateTest {
 protected:
  void SetUp() override {
    RunStateTest::SetUp();
    platform::useBackend(std::make_unique<platform::HeadlessBackend>("", "", 25));
    tui::InitColours(false);
  }

  // A loaded set with the given loadings, axis by axis.
  void load(const std::vector<std::vector<double>>& axes) {
    // The outer vector holds axes and the inner ones variables; at least one axis is needed, and
    // none may be shorter than the first, whose length sets varCount. The matrix, names and
    // deviations are indexed from 1, hence the a - 1 and v - 1 on the source.
    AnalysisSet& s = analysisSet();
    s.axisCount = static_cast<int>(axes.size());
    s.varCount = static_cast<int>(axes[0].size());
    ASSERT_TRUE(AllocMatrix(s.loadings, s.axisCount, s.varCount));
    for (int a = 1; a <= s.axisCount; ++a)
      for (int v = 1; v <= s.varCount; ++v) s.loadings[a][v] = axes[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(v - 1)];
    for (int v = 1; v <= s.varCount; ++v) {
      s.varNames[v] = "V" + std::to_string(v);
      s.stdDevs[v] = 1.0;
    }
    s.loaded = true;
    ResetDisplay();
  }

  // Characters of screen line `row` (from 1), columns from..to (from 1).
  std::string text(int row, int from = 1, int to = 80) {
    std::string out;
    // A cell is 16 bits: the low byte is the CP437 character, the high byte the colour that attr()
    // returns. cell() counts from 0, the tests from 1.
    for (int c = from; c <= to; ++c) out += static_cast<char>(platform::screen().cell(row - 1, c - 1) & 0xFF);
    return out;
  }
  std::uint8_t attr(int row, int col) { return static_cast<std::uint8_t>(platform::screen().cell(row - 1, col - 1) >> 8); }
  void draw() {
    analysisSet().display.redraw = true;
    DrawTable(analysisSet().loadings);
  }
};

TEST_F(MatrixTable, LayoutAndTheZeroDot) {
  // Labels take columns 1 to 8, axis 1 columns 9 to 16 and axis 2 columns 17 to 24. At two
  // decimals 0.004 rounds to nothing and becomes the dot, while 0.005 still prints as 0.01.
  load({{0.004, 0.005, -0.5}, {0.7, 0.0, 0.1}});
  draw();
  EXPECT_EQ(text(2, 1, 24), "Faktor:        1       2");
  EXPECT_EQ(text(3, 1, 8), "Kum.LQS ");
  EXPECT_EQ(text(4, 1, 8), cp("LQS=Σk² "));
  EXPECT_EQ(text(5, 1, 8), "      V1");
  EXPECT_EQ(text(5, 9, 16), "     .  ");  // the dot stands in the decimal-point column
  EXPECT_EQ(text(6, 9, 16), "    0.01");
  EXPECT_EQ(text(7, 9, 16), "   -0.50");
  EXPECT_EQ(text(6, 17, 24), "     .  ");
  const double lqs1 = 0.004 * 0.004 + 0.005 * 0.005 + 0.25;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%8.2f", lqs1);
  EXPECT_EQ(text(4, 9, 16), buf);
  EXPECT_EQ(attr(2, 1), tui::tableColours().headingColour);
  EXPECT_EQ(attr(5, 9), tui::tableColours().markedCellColour);
}

// A result table has no sum rows, in every summary mode: the two rows stay blank, the variables
// start where they always do.
TEST_F(MatrixTable, AResultTableShowsNoSumRows) {
  // Mode 0 is the plain sums, 1 the percent rows, 2 the item correlation.
  for (int mode = 0; mode < 3; ++mode) {
    load({{0.004, 0.005, -0.5}, {0.7, 0.0, 0.1}});
    AnalysisSet& s = analysisSet();
    s.sumRows = false;
    s.options.showPercent = mode == 1;
    s.options.showItemCorr = mode == 2;
    draw();
    EXPECT_EQ(text(3), std::string(80, ' ')) << mode;
    EXPECT_EQ(text(4), std::string(80, ' ')) << mode;
    EXPECT_EQ(text(5, 1, 8), "      V1") << mode;
  }
}

TEST_F(MatrixTable, AWindowOf24LinesKeepsTheTableAndItsClicksAboveLine25) {
  std::vector<std::vector<double>> axes(2, std::vector<double>(30, 0.5));  // more rows than fit
  load(axes);
  tui::InitVideoInfo();
  tui::LimitWindowLines(24);
  platform::screen().setCell(24, 0, 0x0F41);  // line 25 belongs to someone else
  draw();
  EXPECT_EQ(analysisSet().display.visibleRows, 19);  // rows 5..23; line 24 for the status line
  EXPECT_EQ(text(23, 1, 8), "     V19");
  EXPECT_EQ(text(25, 1, 1), "A") << "line 25 is not touched";
  const TableClick below = MapTableClick(20, 25, 1);
  EXPECT_EQ(below.key, 0);
  EXPECT_FALSE(below.moved);
  tui::LimitWindowLines(0);
  draw();
  EXPECT_EQ(text(24, 1, 8), "     V20");
}

TEST_F(MatrixTable, MarksChangeTheColours) {
  load({{0.5, 0.5}, {0.5, 0.5}});
  AnalysisSet& s = analysisSet();
  s.varMarks[2] = 0;
  s.axisMarks[2] = 0;
  draw();
  const tui::TableColours& c = tui::tableColours();
  EXPECT_EQ(attr(2, 16), c.markedAxisColour);
  EXPECT_EQ(attr(2, 24), c.unmarkedAxisColour);
  EXPECT_EQ(attr(5, 8), c.markedVarColour);
  EXPECT_EQ(attr(6, 8), c.unmarkedVarColour);
  // A cell has the marked colour only if both its variable and its axis are marked; the next two
  // checks unmark one of them each.
  EXPECT_EQ(attr(5, 16), c.markedCellColour);
  EXPECT_EQ(attr(5, 24), c.unmarkedCellColour);
  EXPECT_EQ(attr(6, 16), c.unmarkedCellColour);
}

TEST_F(MatrixTable, SymbolMode) {
  // Size alone picks the symbol, after rounding to tenths: 0.25 looks like 0.2 and 0.35 like 0.4,
  // so these ties go to the even tenth. Values beyond 1 keep the top symbol, as 2.0 shows.
  struct Case {
    double value;
    char symbol;
  } cases[] = {{0.04, ' '}, {0.06, '\xFA'}, {0.95, '\xDB'}, {-0.5, '\x02'}, {0.25, '\xF9'}, {0.35, '\x03'}, {2.0, '\xDB'}};
  for (const auto& c : cases) EXPECT_EQ(SymbolFor(c.value), c.symbol) << c.value;
  load({{0.04, 0.06, 0.95, -0.5}});
  AnalysisSet& s = analysisSet();
  s.display.symbolMode = true;
  s.display.colWidth = 2;
  s.display.decimals = 0;
  draw();
  EXPECT_EQ(text(5, 9, 10), "  ");
  EXPECT_EQ(text(6, 9, 10), " \xFA");
  EXPECT_EQ(text(7, 9, 10), " \xDB");
  EXPECT_EQ(text(8, 9, 10), " \x02");
  // The symbol does not show the sign, so the colour has to.
  EXPECT_EQ(attr(8, 10), tui::tableColours().negativeSymbolColour);
  EXPECT_EQ(attr(7, 10), tui::tableColours().positiveSymbolColour);
}

TEST_F(MatrixTable, CumulativeModeCarriesTheSumOfScrolledOutAxes) {
  std::vector<std::vector<double>> axes(12, std::vector<double>{0.1});
  load(axes);
  AnalysisSet& s = analysisSet();
  s.display.valueMode = 4;
  s.axisMarks[2] = 0;  // unmarked axes add nothing
  // Axes 1 to 3 are scrolled out. Each marked axis adds 0.1² = 0.01; if axis 2 counted too, the
  // first column would read 0.04.
  s.display.axisScroll = 3;
  draw();
  // Axis 4 is the first drawn: axes 1 and 3 count before it, 4 itself adds the third 0.01.
  EXPECT_EQ(text(2, 9, 16), "       4");
  EXPECT_EQ(text(5, 9, 16), "    0.03");
  EXPECT_EQ(text(5, 17, 24), "    0.04");
}

TEST_F(MatrixTable, PercentRows) {
  load({{0.6, 0.8}, {0.0, 0.5}});
  AnalysisSet& s = analysisSet();
  s.options.showPercent = true;
  draw();
  EXPECT_EQ(text(3, 1, 8), cp("ΣΣ Var.%"));
  EXPECT_EQ(text(3, 9, 24), "    0.80    1.00");  // 1.0 / 1.25, 1.25 / 1.25
  EXPECT_EQ(text(4, 9, 24), "    0.80    0.20");
  // No marked axis: the total is 0 and the rows show the dot instead of dividing by it.
  s.axisMarks[1] = s.axisMarks[2] = 0;
  // The marks were changed directly after the sums had been formed, so new sums are requested
  // here.
  s.sumsDirty = true;
  draw();
  EXPECT_EQ(text(3, 9, 16), "     .  ");
  EXPECT_EQ(text(4, 9, 16), "    1.00");  // unmarked axes show the plain sum
}

TEST_F(MatrixTable, ItemCorrelationRow) {
  load({{0.5, 0.4, 0.3}});
  analysisSet().options.showItemCorr = true;
  // The row adds the products of each pair of loadings: 0.5·0.4, 0.5·0.3 and 0.4·0.3.
  draw();
  EXPECT_EQ(text(4, 1, 8), "It.Kor.:");
  EXPECT_EQ(text(4, 9, 16), "    0.47");  // 0.2 + 0.15 + 0.12
}

TEST_F(MatrixTable, WidthSteps) {
  load({{0.5}});
  DisplayState& d = analysisSet().display;
  struct Case {
    int decimals;
    bool wider;
    int newDecimals;
    // Width does not simply follow decimals: 3 need 9 columns, 8 need 16, and 0 only 2. Narrowing
    // at 0 changes nothing.
    int newWidth;
  } cases[] = {{2, true, 3, 9}, {7, true, 8, 16}, {1, false, 0, 2}, {0, false, 0, 2}};
  for (const auto& c : cases) {
    d.decimals = c.decimals;
    d.colWidth = ColWidthFor(c.decimals);
    d.symbolMode = false;
    c.wider ? DisplayWider() : DisplayNarrower();
    EXPECT_EQ(d.decimals, c.newDecimals) << c.decimals;
    EXPECT_EQ(d.colWidth, c.newWidth) << c.decimals;
  }
  // Widening is refused at this size, and narrowing is refused in symbol mode.
  d.colWidth = 72;
  d.decimals = 53;
  EXPECT_FALSE(DisplayWider());
  d.symbolMode = true;
  d.decimals = 2;
  EXPECT_FALSE(DisplayNarrower());
}

TEST_F(MatrixTable, LongLabels) {
  load({{0.5}});
  AnalysisSet& s = analysisSet();
  s.varLabels[1] = "Wortschatz";
  // The label field grows from 8 to 20 columns and shows the variable's label instead of its name.
  s.display.labelExtra = 12;
  draw();
  EXPECT_EQ(text(2, 1, 20), " Achse bzw. Faktor: ");
  EXPECT_EQ(text(3, 1, 20), "      LQS kumuliert:");
  EXPECT_EQ(text(5, 1, 20), "          Wortschatz");
}

// The whole screen after a draw: one golden per display setting, every line compared (UTF-8,
// trailing blanks dropped); lines not listed are blank.
TEST_F(MatrixTable, WholeScreenGoldens) {
  struct Case {
    const char* what;
    void (*set)(AnalysisSet& s);
    std::vector<std::string> lines;  // from line 1 down
  } cases[] = {
      {"numbers, two decimals", [](AnalysisSet&) {},
       {"",
        "Faktor:        1       2       3",
        "Kum.LQS     0.73    1.44    1.74",
        "LQS=Σk²     0.73    0.71    0.30",
        "      V1     .      0.70    0.10",
        "      V2    0.62     .      0.20",
        "      V3   -0.50    0.12    0.30",
        "      V4    0.31   -0.45    0.40"}},
      {"percent rows, second axis unmarked", [](AnalysisSet& s) {
         s.options.showPercent = true;
         // The total covers axes 1 and 3 only, 0.73 + 0.30 = 1.03. Axis 1 shows the share 0.73 /
         // 1.03 = 0.71, while the 0.71 under axis 2 is its plain sum; the cumulated row stays at
         // 0.71 there.
         s.axisMarks[2] = 0;
       },
       {"",
        "Faktor:        1       2       3",
        "ΣΣ Var.%    0.71    0.71    1.00",
        " Var. %     0.71    0.71    0.29",
        "      V1     .      0.70    0.10",
        "      V2    0.62     .      0.20",
        "      V3   -0.50    0.12    0.30",
        "      V4    0.31   -0.45    0.40"}},
      {"symbol mode", [](AnalysisSet& s) {
         s.display.symbolMode = true;
         s.display.colWidth = 2;
         // Zero decimals also round the sum rows: 1.74 becomes 2 and 0.30 becomes 0.
         s.display.decimals = 0;
       },
       {"",
        "Faktor:  1 2 3",
        "Kum.LQS  1 1 2",
        "LQS=Σk²  1 1 0",
        "      V1   ▒ ·",
        "      V2 ░   ∙",
        "      V3 ☻ · ♦",
        "      V4 ♦ ♥ ♥"}},
      {"squared values and long labels", [](AnalysisSet& s) {
         // Cells are squared and lose their sign, -0.45 giving 0.20, but the sum rows stay the
         // same. Variables without a label get a blank field, not their name.
         s.display.valueMode = 2;
         s.display.labelExtra = 12;
         s.varLabels[2] = "Wortschatz";
       },
       {"",
        " Achse bzw. Faktor:        1       2       3",
        "      LQS kumuliert:    0.73    1.44    1.74",
        "Ladungsquadratsumme(    0.73    0.71    0.30",
        "                         .      0.49    0.01",
        "          Wortschatz    0.38     .      0.04",
        "                        0.25    0.01    0.09",
        "                        0.10    0.20    0.16"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetRunState();
    // Blanks the whole screen, as the previous case's longer labels or wider columns could
    // otherwise remain and spoil the comparison.
    platform::screen().fill(0x0720);
    load({{0.004, 0.62, -0.5, 0.31}, {0.7, 0.0, 0.12, -0.45}, {0.1, 0.2, 0.3, 0.4}});
    c.set(analysisSet());
    analysisSet().sumsDirty = true;
    draw();
    for (int line = 1; line <= platform::screen().lines(); ++line) {
      std::string got = toUtf8(text(line), true);
      while (!got.empty() && got.back() == ' ') got.pop_back();
      const std::size_t k = static_cast<std::size_t>(line - 1);
      EXPECT_EQ(got, k < c.lines.size() ? c.lines[k] : "") << "line " << line;
    }
  }
}

}  // namespace
}  // namespace zk
