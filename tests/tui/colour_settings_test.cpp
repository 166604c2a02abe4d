// The colour screens: the element regions of "Farben einstellen" and the fields they set, the
// colour picker driven by clicks and keys, the palette table's steps, and the RGB palette
// editor with its display; every screen is given back exactly.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "toolkit_fixture.h"
#include "tui/colour_choice.h"
#include "tui/palette.h"
#include "tui/palette_editor.h"

namespace zk::tui {
namespace {

using namespace zk::test;
using platform::Rgb6;

// --- regions ---------------------------------------------------------------------------------

TEST(ColourRegions, CoverTheTableByLinesAndColumns) {
  struct Case {
    int line, column, labelExtra, lines, region;
    const char* what;
  } cases[] = {
      {1, 1, 0, 25, 7, "line 1 (the menu bar)"},
      {2, 1, 0, 25, 1, "heading corner"},
      {4, 8, 0, 25, 1, "heading corner, last column of the row headings"},
      {4, 9, 0, 25, 2, "axis heading starts right of the row headings"},
      {2, 80, 0, 25, 2, "axis heading, last column"},
      {5, 8, 0, 25, 3, "first variable name"},
      {24, 1, 0, 25, 3, "last variable name"},
      {5, 9, 0, 25, 4, "first cell"},
      {24, 80, 0, 25, 4, "last cell"},
      {6, 12, 4, 25, 3, "wider labels widen the row headings"},
      {6, 13, 4, 25, 4, "and move the cells right"},
      {25, 1, 0, 25, 5, "status line"},
      {25, 58, 0, 25, 5, "status line before the mouse part"},
      {25, 59, 0, 25, 6, "mouse part of the status line lies inside it and counts"},
      {25, 78, 0, 25, 6, "mouse part, last column"},
      {25, 79, 0, 25, 5, "status line after the mouse part"},
      {50, 60, 0, 50, 6, "a 50-line screen has its status line on line 50"},
      {49, 60, 0, 50, 4, "and cells down to line 49"},
      {0, 10, 0, 25, 0, "off the screen"},
      {26, 10, 0, 25, 0, "below the screen"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ColourRegionAt(c.line, c.column, c.labelExtra, c.lines), c.region) << c.what;
}

// Addresses are compared, not colours, so another field that happens to hold the same colour
// cannot pass. False stands for the left button and the marked colour, true for the right button
// and the unmarked one; the heading corner has one field for both. Regions 7 and 0 have no field,
// so callers must expect null.
TEST(ColourRegions, NameTheirFieldsByButton) {
  TableColours t;
  EXPECT_EQ(TableColourField(t, 1, false), &t.headingColour);
  EXPECT_EQ(TableColourField(t, 1, true), &t.headingColour);
  EXPECT_EQ(TableColourField(t, 2, false), &t.markedAxisColour);
  EXPECT_EQ(TableColourField(t, 2, true), &t.unmarkedAxisColour);
  EXPECT_EQ(TableColourField(t, 3, false), &t.markedVarColour);
  EXPECT_EQ(TableColourField(t, 3, true), &t.unmarkedVarColour);
  EXPECT_EQ(TableColourField(t, 4, false), &t.markedCellColour);
  EXPECT_EQ(TableColourField(t, 4, true), &t.unmarkedCellColour);
  EXPECT_EQ(TableColourField(t, 5, true), &t.statusColour);
  EXPECT_EQ(TableColourField(t, 6, false), &t.statusMouseColour);
  EXPECT_EQ(TableColourField(t, 7, false), nullptr);
  EXPECT_EQ(TableColourField(t, 0, false), nullptr);
}

// --- the colour choice screen ----------------------------------------------------------------

class ColourScreens : public ToolkitTest {
 protected:
  // The default palette goes in before the table is reset, because the table keeps whatever
  // palette it finds at its first use. The hook then stores the screen at each wait for input, so
  // a frame shows the effect of the inputs already taken.
  void SetUp() override {
    ToolkitTest::SetUp();
    for (int k = 0; k < 16; ++k) platform::screen().setPaletteEntry(k, platform::TextScreen::defaultPalette()[static_cast<std::size_t>(k)]);
    ResetPaletteTable();
    before = snapshot();
    script->onWait = [this] { frames.push_back(snapshot()); };
  }
  // Drops the palette table, so that the palette read during this test is not what a later test
  // restores to.
  void TearDown() override {
    ToolkitTest::TearDown();
    ResetPaletteTable();
  }
  static std::uint16_t cellOf(const ScreenSnapshot& s, int line, int column) {
    return s.cells[static_cast<std::size_t>((line - 1) * 80 + column - 1)];
  }
  // ChooseColours with a table that counts its redraws.
  void choose(int labelExtra = 0) {
    ChooseColours(labelExtra, [this] { ++redraws; });
  }

  ScreenSnapshot before;
  // Frames and redraws add up over the whole test, across several calls of a screen.
  std::vector<ScreenSnapshot> frames;
  int redraws = 0;
};

TEST_F(ColourScreens, RightClickOnAnUnmarkedNameThenGridCellSetsItsColour) {
  // The element at line 6, column 3 (a variable name); the picker goes to column 41 and, as
  // 6 + 20 reaches the screen's 25 lines, to line 2. Background 1, foreground 14 lies at box
  // line 3 + 1 and box column 5 + 14: screen line 5, column 59.
  script->click(3, 6, 2);
  // The script takes the column before the line, the reverse of cellOf and ColourRegionAt.
  script->click(59, 5, 1);
  script->keys({kEsc});
  choose();
  EXPECT_EQ(tableColours().unmarkedVarColour, 0x1E);
  EXPECT_EQ(tableColours().markedVarColour, 0x87) << "the marked colour stays";
  EXPECT_EQ(redraws, 2) << "after the choice and at the end";
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(AreaStackDepth(), 0u);
}

TEST_F(ColourScreens, ShowsKeyLineAndPickerWithItsGrid) {
  script->click(50, 3, 1);  // the axis heading: the picker at column 5, line 3
  script->keys({kEsc});
  choose();
  ASSERT_EQ(frames.size(), 3u);
  const ScreenSnapshot& waiting = frames[0];
  // Converted to code page 437, the ä is one byte, so the string's size equals its width in
  // columns. Beyond it the line must be blank up to column 80.
  const std::string keyLine = cp("        Setze Farben; wähle Bildschirmelemente mit der Maus ");
  for (int c = 1; c <= 80; ++c) {
    const unsigned char expected = c <= static_cast<int>(keyLine.size()) ? static_cast<unsigned char>(keyLine[static_cast<std::size_t>(c - 1)]) : ' ';
    // The cast to unsigned char matters for the ä: as a negative char it would lower the attribute
    // byte instead of filling the character byte.
    EXPECT_EQ(cellOf(waiting, 1, c), 0x3600 + expected) << "key line column " << c;
  }
  const ScreenSnapshot& picker = frames.back();
  EXPECT_EQ(cellOf(picker, 3, 5) & 0xFF, 0xC9) << "the box's top-left corner";
  for (int b = 0; b < 16; ++b)
    for (int f = 0; f < 16; ++f)
      EXPECT_EQ(cellOf(picker, 5 + b, 9 + f), ((b * 16 + f) << 8) | 254) << b << "," << f;
  EXPECT_EQ(cellOf(picker, 21, 5) & 0xFF, 0xBA) << "the box's side on its 19th line";
  EXPECT_EQ(cellOf(picker, 22, 5) & 0xFF, 0xC8) << "the box's bottom-left corner on its 20th line";
  EXPECT_EQ(cellOf(picker, 22, 28) & 0xFF, 0xBC) << "and its bottom-right corner";
  EXPECT_EQ(cellOf(picker, 22, 6) & 0xFF, 0xCD) << "the bottom frame between";
  EXPECT_EQ(cellOf(picker, 23, 5), cellOf(before, 23, 5)) << "only 20 lines of the box are shown";
  EXPECT_EQ(snapshot(), before);
  const int attr = cellOf(before, 3, 50) >> 8;
  EXPECT_EQ(mouse().line, 5 + (attr >> 4)) << "the pointer on the element's colour";
  EXPECT_EQ(mouse().column, 9 + (attr & 15));
}

TEST_F(ColourScreens, LeftClickChoosesTheMarkedColourOfAnArea) {
  struct Case {
    int column, line;
    std::uint8_t TableColours::*field;
    const char* what;
  } cases[] = {
      {3, 3, &TableColours::headingColour, "heading corner"},
      {30, 3, &TableColours::markedAxisColour, "axis heading"},
      {3, 12, &TableColours::markedVarColour, "variable name"},
      {30, 12, &TableColours::markedCellColour, "cell"},
      {10, 25, &TableColours::statusColour, "status line"},
      {60, 25, &TableColours::statusMouseColour, "mouse part of the status line"},
  };
  for (const auto& c : cases) {
    // A chosen colour outlives the call of ChooseColours, so the colours are set up anew for each
    // case.
    InitColours(false);
    const int boxColumn = c.column >= 40 ? 5 : 41;
    const int boxLine = c.line + 20 >= 25 ? 2 : c.line;
    // Background 4, foreground 2: grid line 3 + 4, column 5 + 2 of the box.
    script->click(c.column, c.line, 1);
    script->click(boxColumn + 6, boxLine + 6, 1);
    script->keys({kEsc});
    choose();
    EXPECT_EQ(tableColours().*c.field, 0x42) << c.what;
    EXPECT_EQ(snapshot(), before) << c.what;
  }
}

TEST_F(ColourScreens, LineOneOrAClickOutsideTheGridEndsThePickerWithoutChange) {
  script->click(10, 1, 1);    // line 1: the picker opens ...
  script->click(51, 5, 1);    // ... and a grid click stores nothing and closes it
  script->click(3, 12, 1);    // a name: the picker ...
  // The box starts at column 41, so its grid covers columns 45 to 60 and column 70 misses it.
  script->click(70, 12, 1);   // ... and a click beside the grid closes it
  script->keys({ch('x'), kEsc});  // other keys do nothing; ESC ends
  choose();
  // A newly made TableColours serves as the yardstick, so the live colours must still be at their
  // defaults when the test begins.
  const TableColours defaults;
  EXPECT_EQ(tableColours().headingColour, defaults.headingColour);
  EXPECT_EQ(tableColours().markedVarColour, defaults.markedVarColour);
  EXPECT_EQ(redraws, 1) << "only at the end";
  EXPECT_EQ(snapshot(), before);
}

TEST_F(ColourScreens, PlusAndMinusInThePickerWrapThePaletteEntry) {
  // The element's foreground is the palette entry the keys change; pattern cell (12, 30) has
  // attribute (12 + 30 - 2) % 256 = 40 = 0x28, so foreground 8.
  platform::screen().setPaletteEntry(8, Rgb6{63, 0, 10});
  // Needed after the direct palette change, so that the table starts from the new colour 8.
  ResetPaletteTable();
  script->click(30, 12, 1);
  // Each component wraps by itself: {63, 0, 10} becomes {0, 1, 11}, then {1, 2, 12}, and the minus
  // leads back to {0, 1, 11}.
  script->keys({ch('+'), ch('+'), ch('-'), kEsc});
  choose();
  EXPECT_EQ(platform::screen().palette()[8], (Rgb6{0, 1, 11}));
  EXPECT_EQ(paletteTable().colours[8].rgb, (Rgb6{0, 1, 11}));
  EXPECT_EQ(snapshot(), before);
}

// --- palette steps ---------------------------------------------------------------------------

class PaletteSteps : public ColourScreens {
 protected:
  // The order counts: the reset makes the next use of the table read the colour just written,
  // which is then also the one RestoreColour gives back.
  void set(int k, Rgb6 c) {
    platform::screen().setPaletteEntry(k, c);
    ResetPaletteTable();
  }
  Rgb6 shown(int k) const { return platform::screen().palette()[static_cast<std::size_t>(k)]; }
};

TEST_F(PaletteSteps, StepsAndTheirLimits) {
  // The lambdas capture nothing and so convert to plain function pointers. A brightness step moves
  // the largest component by 1 and scales the others with it: {20, 12, 0} goes to 21, and 12 * 21
  // / 20 = 12.6 rounds to 13. Black has no proportions to keep, hence its own case.
  struct Case {
    const char* what;
    Rgb6 start;
    void (*change)(int);
    Rgb6 result;
  } cases[] = {
      {"blue + 1", {1, 2, 3}, [](int k) { StepComponent(k, Rgb::Blue, +1); }, {1, 2, 4}},
      {"blue + 1 at 63 changes nothing", {1, 2, 63}, [](int k) { StepComponent(k, Rgb::Blue, +1); }, {1, 2, 63}},
      {"red - 1 at 0 changes nothing", {0, 2, 3}, [](int k) { StepComponent(k, Rgb::Red, -1); }, {0, 2, 3}},
      {"brighter beyond 63 changes nothing", {63, 10, 0}, [](int k) { StepBrightness(k, +1); }, {63, 10, 0}},
      {"brighter keeps proportions, rounded", {20, 12, 0}, [](int k) { StepBrightness(k, +1); }, {21, 13, 0}},
      {"darker", {20, 12, 0}, [](int k) { StepBrightness(k, -1); }, {19, 11, 0}},  // 11.4
      {"brighter from black is grey", {0, 0, 0}, [](int k) { StepBrightness(k, +1); }, {1, 1, 1}},
      {"darker than black changes nothing", {0, 0, 0}, [](int k) { StepBrightness(k, -1); }, {0, 0, 0}},
      {"halfway rounds up", {2, 1, 0}, [](int k) { StepBrightness(k, +1); }, {3, 2, 0}},  // 1.5
      {"invert", {0, 20, 63}, [](int k) { InvertColour(k); }, {63, 43, 0}},
      {"wrap up", {63, 0, 5}, [](int k) { WrapComponents(k, +1); }, {0, 1, 6}},
      {"wrap down", {63, 0, 5}, [](int k) { WrapComponents(k, -1); }, {62, 63, 4}},
  };
  for (const auto& c : cases) {
    set(3, c.start);
    // Both the screen and the table are checked afterwards, since every step must keep the two in
    // agreement.
    c.change(3);
    EXPECT_EQ(shown(3), c.result) << c.what;
    EXPECT_EQ(paletteTable().colours[3].rgb, c.result) << c.what;
  }
}

TEST_F(PaletteSteps, BrightnessStepsUpAndDownComeBackExactly) {
  set(5, Rgb6{20, 12, 7});
  // The largest component runs from 20 to 29 and back, so no step is refused at 63 or 0 and the
  // ups and downs balance.
  for (int i = 0; i < 9; ++i) StepBrightness(5, +1);
  for (int i = 0; i < 9; ++i) StepBrightness(5, -1);
  EXPECT_EQ(shown(5), (Rgb6{20, 12, 7}));
}

TEST_F(PaletteSteps, RestoreGivesBackThePaletteAsFirstRead) {
  set(2, Rgb6{10, 20, 30});
  // This call forces the first read while colour 2 is still {10, 20, 30}. Without it the table
  // would first be read in StepComponent, and the restore would give {1, 1, 1}.
  paletteTable();
  platform::screen().setPaletteEntry(2, Rgb6{1, 1, 1});  // changed meanwhile by someone else
  StepComponent(2, Rgb::Red, +1);
  InvertColour(2);
  RestoreColour(2);
  EXPECT_EQ(shown(2), (Rgb6{10, 20, 30})) << "the table is read once per run";
}

// --- the palette editor ----------------------------------------------------------------------

class PaletteEditor : public PaletteSteps {
 protected:
  // Lit cells of a value block (columns first..first+7, lines 12..19) in a frame.
  int lit(const ScreenSnapshot& s, int firstColumn) const {
    // A value v lights cells 0 to v, that is v + 1 of the 64.
    int n = 0;
    for (int line = 12; line <= 19; ++line)
      for (int c = firstColumn; c < firstColumn + 8; ++c) n += (cellOf(s, line, c) >> 8) == 0xF8;
    return n;
  }
  int markLine(const ScreenSnapshot& s) const {
    for (int line = 7; line <= 22; ++line)  // the lines of the 16 bars
      if ((cellOf(s, line, 3) & 0xFF) == '>') return line;
    return 0;
  }
};

TEST_F(PaletteEditor, ShowsBarsValuesAndTheCurrentColour) {
  set(0, Rgb6{5, 0, 63});
  set(15, Rgb6{63, 31, 0});
  // Frame i is taken before key i, so frames[1] shows the effect of End. The current colour goes
  // 0, 15, 14, 0, 1, 2, 1, and Esc leaves no frame.
  script->keys({kEnd, kDown, kHome, kUp, kUp, kDown, kEsc});
  SetColours();
  ASSERT_EQ(frames.size(), 7u);
  const ScreenSnapshot& f = frames[0];
  // The bar's colour is its background, the top four bits of the cell.
  for (int k = 0; k < 16; ++k) EXPECT_EQ(cellOf(f, 22 - k, 4) >> 12, k) << "bar of colour " << k;
  EXPECT_EQ(cellOf(f, 22, 15) >> 12, 0);
  EXPECT_EQ(cellOf(f, 6, 1) & 0xFF, 0xC9) << "the list box sits at line 6 on a 25-line screen";
  EXPECT_EQ(cellOf(f, 8, 25) & 0xFF, 0xC9) << "the status box at line 8, column 25";
  EXPECT_EQ(lit(f, 30), 6);   // cells 0..5 for red 5
  EXPECT_EQ(lit(f, 40), 1);   // green 0 still lights cell 0
  EXPECT_EQ(lit(f, 50), 64);
  EXPECT_EQ(cellOf(f, 19, 37), 0xF800 | 254) << "cell 0: bottom line, right end";
  EXPECT_EQ(markLine(f), 22);
  EXPECT_EQ(cellOf(f, 22, 3) >> 8, 0x8F);
  EXPECT_EQ(markLine(frames[1]), 7) << "End: colour 15 at the top";
  EXPECT_EQ(lit(frames[1], 30), 64);
  EXPECT_EQ(lit(frames[1], 40), 32);
  EXPECT_EQ(markLine(frames[2]), 8);
  EXPECT_EQ(markLine(frames[3]), 22) << "Home: colour 0";
  EXPECT_EQ(markLine(frames[5]), 20);
  EXPECT_EQ(markLine(frames[6]), 21);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(AreaStackDepth(), 0u);
  EXPECT_EQ(ScreenStackDepth(), 0u);
}

TEST_F(PaletteEditor, BarsStayInsideTheListBoxOnATallScreen) {
  // On 25 lines the list box is pulled up to line 6 and its bars fill lines 7..22; on 50 lines
  // it stays at line 7, and the bars move with it.
  start(50);
  // What SetUp prepared belongs to the 25-line screen, so the table, the comparison snapshot, the
  // frames and the hook are all set again after the restart.
  ResetPaletteTable();
  const ScreenSnapshot tall = snapshot();
  frames.clear();
  script->onWait = [this] { frames.push_back(snapshot()); };
  script->keys({kEsc});
  SetColours();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(cellOf(frames[0], 7, 1) & 0xFF, 0xC9);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(cellOf(frames[0], 23 - k, 4) >> 12, k) << "bar of colour " << k;
  EXPECT_EQ(cellOf(frames[0], 23, 3) & 0xFF, '>');
  EXPECT_EQ(snapshot(), tall);
}

TEST_F(PaletteEditor, KeysChangeTheCurrentColourOrAll) {
  set(1, Rgb6{10, 20, 62});
  set(2, Rgb6{20, 12, 0});
  // Colour 1 goes from {10, 20, 62} to blue 63, where the second 9 does nothing; 7 raises red to
  // 11, 1 twice lowers it to 9, 2 lowers green to 19 and 3 blue to 62. For colour 2 the two
  // inversions cancel, leaving only the brighter step.
  script->keys({kUp, ch('9'), ch('9'), ch('7'), ch('1'), ch('1'), ch('2'), ch('3'),  // colour 1
                kUp, ch('+'), ch('i'), ch('i'), kEnter});                                 // colour 2
  SetColours();
  EXPECT_EQ(shown(1), (Rgb6{9, 19, 62})) << "9 stops at 63, then 7, 1, 1, 2, 3";
  EXPECT_EQ(shown(2), (Rgb6{21, 13, 0}));
  EXPECT_EQ(lit(frames.back(), 30), 22) << "the blocks show the current colour's values";
  EXPECT_EQ(snapshot(), before) << "Enter also gives the screen back";
  EXPECT_EQ(platform::screen().palette()[2], (Rgb6{21, 13, 0})) << "the palette changes stay";
}

TEST_F(PaletteEditor, AllColoursAtOnceAndRestoreAll) {
  std::array<Rgb6, 16> start{};
  // Blue 63 is the largest component in all 16 colours, which leaves no room for a brighter step.
  for (int k = 0; k < 16; ++k) start[static_cast<std::size_t>(k)] = Rgb6{static_cast<std::uint8_t>(k * 4), 7, 63};
  for (int k = 0; k < 16; ++k) platform::screen().setPaletteEntry(k, start[static_cast<std::size_t>(k)]);
  ResetPaletteTable();
  script->keys({ch('I')});
  script->keys({kEsc});
  SetColours();
  for (int k = 0; k < 16; ++k) EXPECT_EQ(shown(k), (Rgb6{static_cast<std::uint8_t>(63 - k * 4), 56, 0}));

  // The table is not reset between the calls, so R reaches back past the inversion of the first
  // call to the starting palette.
  script->keys({ch('_'), ch('_'), ch('*'), kUp, ch('r'), ch('R'), kEsc});
  SetColours();
  EXPECT_EQ(platform::screen().palette(), start) << "R gives back the palette read at the first call";

  script->keys({ch('*'), kEsc});
  SetColours();
  EXPECT_EQ(shown(0), (Rgb6{0, 7, 63})) << "brighter stops at 63";
  EXPECT_EQ(shown(1), (Rgb6{4, 7, 63}));
}

}  // namespace
}  // namespace zk::tui
