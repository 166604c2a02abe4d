// Placing records and the choosing loops: clamping, exact restore, RunMenu, RunBar and RunGrid
// by keys and mouse, the F1 / F2 hooks and the screen-dump key. Option dialogs are
// option_dialog_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "toolkit_fixture.h"
#include "tui/menu_keys.h"
#include "tui/menu_place.h"
#include "tui/menu_runners.h"
#include "tui/menu_text.h"

namespace zk::tui {
namespace {

using namespace zk::test;

// Drives the menu, bar and grid loops against a scripted backend. A test compiles a text, places
// or shows the record, queues keys and mouse events, then calls the loop. Input is queued first
// because the loop runs until a choice or a cancel returns a hot-key letter, 27 or 8. The
// highlight is gone again on return, so tests of its colours read the screen inside onWait, while
// the loop is idle. A placed menu or grid is closed before the next one is placed.
const char* const kInfoText = "Info\\ \\  #Bedienungshinweise   \\ \\  #Menuepunkte \\ \\  #Info über Methoden \\ \\";

// A record of the given size: height - 1 lines of width - 2 characters.
MenuRef recordOfSize(int height, int width) {
  std::string text;
  // The first text line becomes the title in the top frame and the bottom frame needs no text,
  // hence height - 1 lines; the side frames take two columns. Height 5 and width 20 give four
  // lines of 18 characters.
  for (int i = 1; i < height; ++i) text += std::string(static_cast<std::size_t>(width - 2), 'x') + "\\";
  MenuRef ref;
  CompileMenu(ref, text);
  return ref;
}

TEST(MenuClamping, MovesRecordsOntoTheScreen) {
  useScript(25);
  InitVideoInfo();
  // The wanted places follow from 25 lines by 80 columns: the start is at most screen size -
  // record size + 1 and at least 1. Width 20 at column 75 gives 80 - 20 + 1 = 61; width 90 gives
  // -9 and so 1.
  struct Case {
    int height, width, row, column;
    int wantRow, wantColumn;
    const char* why;
  } cases[] = {
      {5, 20, 3, 75, 3, 61, "sticks out on the right"},
      {5, 80, 3, 5, 3, 1, "a full-width record"},
      {3, 90, 3, 5, 3, 1, "wider than the screen"},
      {30, 10, 5, 5, 1, 5, "taller than the screen"},
      {10, 10, 20, 5, 16, 5, "sticks out at the bottom"},
      {25, 10, 2, 5, 1, 5, "exactly the screen height"},
      {4, 12, 3, 10, 3, 10, "fits as it is"},
      {4, 12, 0, 0, 1, 1, "a place before the first line and column"},
  };
  for (const auto& c : cases) {
    MenuRef ref = recordOfSize(c.height, c.width);
    // The wanted places hold only for these sizes, so a record compiled to another size ends the
    // test here.
    ASSERT_EQ(ref->height, c.height);
    ASSERT_EQ(ref->width, c.width);
    int row = c.row, column = c.column;
    ClampMenuPosition(*ref, row, column);
    EXPECT_EQ(row, c.wantRow) << c.why;
    EXPECT_EQ(column, c.wantColumn) << c.why;
  }
  MenuRef bar;
  CompileBar(bar, "#Eins");
  int row = 2, column = 30;
  ClampMenuPosition(*bar, row, column);
  EXPECT_EQ(column, 1) << "a bar always starts in column 1";
}

// The run loops are told the menu's position again, so row and column keep what PlaceMenu was
// called with and are passed on to RunMenu.
class Menus : public ToolkitTest {
 protected:
  // Places the Info menu at line 3, column 10: items on lines 5, 7, 9, inside columns 11..33.
  void placeInfo() {
    CompileMenu(ref, kInfoText);
    row = 3;
    column = 10;
    PlaceMenu(ref, row, column);
  }
  MenuRef ref;
  int row = 0, column = 0;
};

TEST_F(Menus, PlaceAndCloseRestoreTheScreenExactly) {
  const ScreenSnapshot before = snapshot();
  placeInfo();
  EXPECT_EQ(screenText(3, 10, 34), "╔═════════Info══════════╗");
  EXPECT_EQ(screenText(5, 10, 34), "║  Bedienungshinweise   ║");
  EXPECT_EQ(screenAttr(5, 13), 0x8C);
  EXPECT_NE(snapshot(), before);
  CloseMenu();
  EXPECT_EQ(snapshot(), before);
}

TEST_F(Menus, RunMenuKeys) {
  // A cancelled run still reports its item: Down then Left returns 27 with current 2. Ctrl+M and
  // Enter share ASCII code 13, so comparing only the character would choose B instead of M.
  struct Case {
    std::vector<KeyCode> keys;
    char code;
    int current;  // afterwards
    const char* why;
  } cases[] = {
      {{kEnter}, 'B', 1, "Enter chooses the first item"},
      {{kDown, kEnter}, 'M', 2, "Down moves on"},
      {{kUp, kEnter}, 'I', 3, "Up from item 1 goes to the last"},
      {{kDown, kDown, kDown, kEnter}, 'B', 1, "Down from the last goes to item 1"},
      {{kEnd, kEnter}, 'I', 3, "End"},
      {{kEnd, kHome, kEnter}, 'B', 1, "Home"},
      {{ch('m')}, 'M', 2, "a lower-case hot key chooses at once"},
      {{ch('x'), ch('7'), kEnter}, 'B', 1, "other keys are ignored"},
      {{kCtrlM}, 'M', 2, "Ctrl+M is the letter M, not Enter"},
      {{kDown, kLeft}, 27, 2, "Left closes the pull-down"},
      {{kRight}, 27, 1, "Right closes the pull-down"},
      {{kEsc}, 27, 1, "ESC"},
      {{kBackspace}, 8, 1, "Backspace"},
  };
  for (const auto& c : cases) {
    placeInfo();
    const ScreenSnapshot placed = snapshot();
    for (KeyCode k : c.keys) script->keys({k});
    // 0 is no item number; the loop then starts at item 1, as the plain Enter case shows.
    int current = 0;
    EXPECT_EQ(RunMenu(ref, row, column, current), c.code) << c.why;
    EXPECT_EQ(current, c.current) << c.why;
    EXPECT_EQ(snapshot(), placed) << c.why << ": the highlight is removed";
    CloseMenu();
  }
}

// One placed menu serves both runs. Each Enter ends one run, so the second is queued only after
// the first has returned.
TEST_F(Menus, CurrentItemIsKeptBetweenCalls) {
  placeInfo();
  script->keys({kEnter});
  int current = 3;
  EXPECT_EQ(RunMenu(ref, row, column, current), 'I');
  script->keys({kEnter});
  current = 9;  // above the item count: starts at item 1
  EXPECT_EQ(RunMenu(ref, row, column, current), 'B');
  CloseMenu();
}

TEST_F(Menus, CtrlLetterAndLowerCaseChooseTheHotKey) {
  CompileMenu(ref, "Wahl\\ #Datei \\ #Umgebung \\");
  for (KeyCode k : {kCtrlU, ch('u'), ch('U')}) {
    row = 2;
    column = 2;
    PlaceMenu(ref, row, column);
    script->keys({k});
    int current = 0;
    EXPECT_EQ(RunMenu(ref, row, column, current), 'U') << std::hex << k;
    EXPECT_EQ(current, 2);
    CloseMenu();
  }
}

// Both items return 'A', so only current tells them apart. It starts on the second item, which
// shows that the search begins at the top of the menu and not at the current item.
TEST_F(Menus, TheFirstOfTwoItemsWithTheSameHotKeyWins) {
  CompileMenu(ref, "T\\#Abc\\#Axy\\");
  row = column = 5;
  PlaceMenu(ref, row, column);
  script->keys({ch('a')});
  int current = 2;
  EXPECT_EQ(RunMenu(ref, row, column, current), 'A');
  EXPECT_EQ(current, 1);
  CloseMenu();
}

TEST_F(Menus, CurrentLineIsHighlightedBetweenTheFrameColumns) {
  placeInfo();
  std::vector<int> attrs;
  script->onWait = [&] { attrs = {screenAttr(7, 10), screenAttr(7, 11), screenAttr(7, 13), screenAttr(7, 33), screenAttr(7, 34)}; };
  script->keys({kDown, kEsc});
  int current = 0;
  RunMenu(ref, row, column, current);
  // Frame, inner cells (0x87 - 0x80), the hot letter (0x8C - 0x80), inner, frame.
  EXPECT_EQ(attrs, (std::vector<int>{0x87, 0x07, 0x0C, 0x07, 0x87}));
  CloseMenu();
}

TEST_F(Menus, RunMenuMouse) {
  struct Case {
    std::vector<ScriptBackend::Item> events;
    std::vector<KeyCode> keys;
    char code;
    const char* why;
  } cases[] = {
      {{{true, 0, 20, 9, 0}}, {kEnter}, 'I', "the current item follows the pointer down"},
      {{{true, 0, 20, 9, 0}, {true, 0, 20, 4, 0}}, {kEnter}, 'B', "and up again"},
      {{{true, 0, 20, 9, 1}, {true, 0, 20, 9, 0}}, {}, 'I', "a click on an item chooses it"},
      {{{true, 0, 20, 6, 1}, {true, 0, 20, 6, 0}}, {}, 27, "a click between the items"},
      {{{true, 0, 10, 5, 1}, {true, 0, 10, 5, 0}}, {}, 27, "a click on the frame"},
      {{{true, 0, 50, 5, 2}, {true, 0, 50, 5, 0}}, {}, 27, "a click outside"},
      {{{true, 0, 50, 9, 0}}, {kEnter}, 'B', "outside the menu the pointer is not followed"},
  };
  for (const auto& c : cases) {
    placeInfo();
    for (const auto& e : c.events) script->mouseAt(e.col, e.row, e.buttons);
    for (KeyCode k : c.keys) script->keys({k});
    int current = 0;
    EXPECT_EQ(RunMenu(ref, row, column, current), c.code) << c.why;
    CloseMenu();
  }
}

TEST_F(Menus, F1AndF2RunTheirHooksAndTheMenuGoesOn) {
  std::vector<HelpTopic> helps;
  int colours = 0;
  setHelpKeyHook([&](HelpTopic t) { helps.push_back(t); });
  setColourKeyHook([&] { ++colours; });
  placeInfo();
  script->keys({kF1, kF2, kDown, kEnter});
  int current = 0;
  EXPECT_EQ(RunMenu(ref, row, column, current), 'M');
  EXPECT_EQ(helps, (std::vector<HelpTopic>{HelpTopic::Menus}));
  EXPECT_EQ(colours, 1);
  CloseMenu();
  // The hooks hold references to helps and colours, so they are emptied before these locals go out
  // of scope.
  setHelpKeyHook({});
  setColourKeyHook({});
}

TEST_F(Menus, KeyFiveDumpsTheScreenAndTheMenuGoesOn) {
  namespace fs = std::filesystem;
  const fs::path old = fs::current_path();
  const fs::path dir = fs::temp_directory_path() / ("zk_menu_dump_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::create_directories(dir);
  // The dump is written under a relative name, so the test works in a directory of its own.
  fs::current_path(dir);
  // A dump left by an earlier run would let the size check pass without a new one being written.
  fs::remove("#scrndmp.asc");
  placeInfo();
  script->keys({kDump, kEnter});
  int current = 0;
  EXPECT_EQ(RunMenu(ref, row, column, current), 'B');
  CloseMenu();
  EXPECT_EQ(fs::file_size("#scrndmp.asc"), 25u * 81 + 4);
  // The working directory belongs to the whole process: it is set back for later tests, and before
  // the removal, since some systems refuse to delete a directory in use.
  fs::current_path(old);
  fs::remove_all(dir);
}

class Bars : public ToolkitTest {
 protected:
  // Items "Datei" 5..10, "Rotationen" 11..22, "Ende" 23..26 (hot keys D, R, N).
  void showBar() {
    // A piece without "#" cannot be chosen: the leading "(1) " and the closing blanks. The items
    // end at column 26, and 26 + 54 blanks fill the 80 columns.
    CompileBar(ref, "(1) \\#Datei \\ #Rotationen \\E#nde\\" + std::string(54, ' '));
    ShowBar(ref, 1, 1);
  }
  MenuRef ref;
};

TEST_F(Bars, RunBarKeysAndColumn) {
  struct Case {
    std::vector<KeyCode> keys;
    char code;
    int column;  // the hot-key column of the current item afterwards
    const char* why;
  } cases[] = {
      {{kEnter}, 'D', 5, "Enter"},
      {{kRight, kEnter}, 'R', 12, "Right"},
      {{kLeft, kEnter}, 'D', 5, "Left on item 1 stays on item 1"},
      {{kEnd, kRight, kEnter}, 'N', 24, "Right on the last item stays there"},
      {{kEnd, kHome, kDown}, 'D', 5, "Down chooses like Enter"},
      {{ch('n')}, 'N', 24, "a hot key"},
      {{0x1312}, 'R', 12, "Ctrl+R"},
      {{kRight, kEsc}, 27, 12, "ESC"},
      {{kBackspace}, 8, 5, "Backspace"},
  };
  for (const auto& c : cases) {
    showBar();
    const ScreenSnapshot shown = snapshot();
    for (KeyCode k : c.keys) script->keys({k});
    // Both are results as well as start values: column comes back as the screen column of the hot
    // letter, 12 for "Rotationen", whose item begins with a blank at 11.
    int column = 0, current = 0;
    EXPECT_EQ(RunBar(ref, 1, column, current), c.code) << c.why;
    EXPECT_EQ(column, c.column) << c.why;
    EXPECT_EQ(snapshot(), shown) << c.why;
  }
}

TEST_F(Bars, HighlightAddsTheBarDeltaOverTheWholeItem) {
  showBar();
  std::vector<int> attrs;
  script->onWait = [&] { attrs = {screenAttr(1, 4), screenAttr(1, 11), screenAttr(1, 12), screenAttr(1, 22), screenAttr(1, 23)}; };
  script->keys({kRight, kEsc});
  int column = 0, current = 0;
  RunBar(ref, 1, column, current);
  // Attributes are one byte, so the sums wrap: 0x87 + 0x99 = 0x120 leaves 0x20, and 0x8C + 0x99 =
  // 0x125 leaves 0x25. Columns 4 and 23 lie outside the current item and keep 0x87.
  EXPECT_EQ(attrs, (std::vector<int>{0x87, (0x87 + 0x99) & 0xFF, (0x8C + 0x99) & 0xFF, (0x87 + 0x99) & 0xFF, 0x87}));
}

TEST_F(Bars, RunBarMouse) {
  struct Case {
    int col, row, buttons;  // 0: a move, then Enter
    char code;
    const char* why;
  } cases[] = {
      {15, 1, 0, 'R', "the current item follows the pointer on the bar"},
      {25, 1, 1, 'N', "a click on an item"},
      {2, 1, 1, 'D', "a click left of the first item chooses item 1"},
      {70, 1, 1, 'N', "a click right of the last item chooses the last"},
      {15, 4, 1, 27, "a click off the bar"},
      {15, 4, 0, 'D', "off the bar the pointer is not followed"},
  };
  for (const auto& c : cases) {
    showBar();
    // A move alone ends no run, so Enter follows it and the returned letter tells which item was
    // current.
    if (c.buttons) {
      script->click(c.col, c.row, c.buttons);
    } else {
      script->mouseAt(c.col, c.row);
      script->keys({kEnter});
    }
    int column = 0, current = 0;
    EXPECT_EQ(RunBar(ref, 1, column, current), c.code) << c.why;
  }
}

// Right would close a pull-down with 27; here it moves to the second item, which shows that the
// bar rules apply.
TEST_F(Bars, RunMenuHandsARecordOfOneLineToRunBar) {
  showBar();
  script->keys({kRight, kEnter});
  int current = 0;
  EXPECT_EQ(RunMenu(ref, 1, 1, current), 'R');
  EXPECT_EQ(current, 2);
}

TEST_F(Bars, DimBarKeysAddsAndTakesBackTheDimDelta) {
  showBar();
  const ScreenSnapshot shown = snapshot();
  DimBarKeys(ref, true);
  // 0x8C + 0xFB = 0x187 leaves 0x87, the colour of the plain letters, so the hot key no longer
  // stands out.
  EXPECT_EQ(screenAttr(1, 5), (0x8C + 0xFB) & 0xFF);
  EXPECT_EQ(screenAttr(1, 6), 0x87);
  DimBarKeys(ref, false);
  EXPECT_EQ(snapshot(), shown);
}

TEST(GridNavigation, UpAndDownSearchRules) {
  // Items by (line group, position in the line), in text order.
  const std::vector<GridItem> twoFull = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}};
  const std::vector<GridItem> overwrite = {{1, 1}, {2, 1}, {3, 1}, {3, 2}};  // nein / ja / Ja Nein
  const std::vector<GridItem> ragged = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {3, 1}, {3, 2}};
  struct Case {
    const std::vector<GridItem>* items;
    int from, up, down;
    const char* why;
  } cases[] = {
      {&twoFull, 1, 4, 4, "same position on the other line; Up wraps"},
      {&twoFull, 3, 6, 6, "Up wraps to the last line, same position"},
      {&twoFull, 4, 1, 6, "Down on the last line wraps to item 1 first: the last item"},
      {&twoFull, 6, 3, 6, "the last item stays on Down"},
      {&overwrite, 1, 3, 2, "nein: Up wraps to Ja"},
      {&overwrite, 2, 1, 3, "ja: Down to Ja"},
      {&overwrite, 3, 2, 4, "Ja: Down ends on the last item"},
      {&overwrite, 4, 2, 4, "Nein: Up to the first earlier line with position not above 2"},
      {&ragged, 3, 6, 4, "c: the next line is shorter, Down stops at its last item"},
      {&ragged, 2, 6, 4, "b: Down reaches e two lines on, so d"},
      {&ragged, 4, 1, 5, "d: Down to e"},
      {&ragged, 6, 4, 6, "f: Up to d (position 1), Down stays"},
  };
  for (const auto& c : cases) {
    // Item numbers count from 1. In these cases Up walks backwards, wrapping from item 1 to the
    // last, to the first item on another line whose position is not above the starting one. From
    // {3, 2} in ragged it passes {3, 1} and stops at {2, 1}, item 4.
    EXPECT_EQ(GridItemAbove(*c.items, c.from), c.up) << "Up: " << c.why;
    // Down walks forwards to the same position on the next line. If it first meets an item two
    // lines on, or wraps to item 1, it takes the item before that. From {1, 2} in ragged it passes
    // {2, 1}, meets {3, 1} and steps back to item 4.
    EXPECT_EQ(GridItemBelow(*c.items, c.from), c.down) << "Down: " << c.why;
  }
}

class Grids : public ToolkitTest {
 protected:
  // "#Eins #Zwei" on line 4 and "#Drei" on line 5 of a grid placed at line 2, column 10.
  void placeGrid() {
    CompileGrid(ref, "Frage\\ \\ #Eins  #Zwei \\ #Drei \\");
    row = 2;
    column = 10;
    PlaceMenu(ref, row, column);
  }
  MenuRef ref;
  int row = 0, column = 0;
};

TEST_F(Grids, RunGridKeys) {
  // Left and Right wrap here, while they stop at the ends of a bar and close a pull-down. End then
  // Up goes from "Drei", position 1, past "Zwei", position 2, to "Eins".
  struct Case {
    std::vector<KeyCode> keys;
    char code;
    const char* why;
  } cases[] = {
      {{kEnter}, 'E', "item 1"},
      {{kRight, kEnter}, 'Z', "Right"},
      {{kLeft, kEnter}, 'D', "Left from item 1 wraps to the last"},
      {{kEnd, kRight, kEnter}, 'E', "Right from the last wraps to item 1"},
      {{kRight, kDown, kEnter}, 'D', "Down from position 2 to the shorter next line"},
      {{kEnd, kUp, kEnter}, 'E', "Up"},
      {{ch('z')}, 'Z', "a hot key"},
      {{kCtrlU, kEsc}, 27, "no Ctrl mapping in grids"},
      {{kBackspace}, 8, "Backspace"},
  };
  for (const auto& c : cases) {
    placeGrid();
    const ScreenSnapshot placed = snapshot();
    for (KeyCode k : c.keys) script->keys({k});
    int current = 0;
    EXPECT_EQ(RunGrid(ref, row, column, current), c.code) << c.why;
    EXPECT_EQ(snapshot(), placed) << c.why;
    CloseMenu();
  }
}

TEST_F(Grids, HighlightCoversTheBlankDelimitedWord) {
  placeGrid();
  std::vector<int> attrs;
  // "Eins" fills columns 12 to 15, so 11 and 16 are the blanks that bound it. Its cells lose 0x80:
  // 0x8C becomes 0x0C and 0x87 becomes 0x07.
  script->onWait = [&] { attrs = {screenAttr(4, 11), screenAttr(4, 12), screenAttr(4, 13), screenAttr(4, 15), screenAttr(4, 16), screenAttr(4, 18)}; };
  script->keys({kEsc});
  int current = 0;
  RunGrid(ref, row, column, current);
  // Blank, "E" (hot), "i" ... "s", blank, "Z" (hot, not current).
  EXPECT_EQ(attrs, (std::vector<int>{0x87, 0x0C, 0x07, 0x07, 0x87, 0x8C}));
  CloseMenu();
}

TEST_F(Grids, RunGridMouse) {
  struct Case {
    int col, row, buttons;
    char code;
    const char* why;
  } cases[] = {
      {19, 4, 1, 'Z', "a click on an item"},
      {15, 5, 1, 'D', "a click on the other line"},
      {17, 4, 1, 27, "a click on the blank between items"},
      {60, 4, 1, 27, "a click outside"},
  };
  for (const auto& c : cases) {
    placeGrid();
    script->click(c.col, c.row, c.buttons);
    int current = 0;
    EXPECT_EQ(RunGrid(ref, row, column, current), c.code) << c.why;
    CloseMenu();
  }
}

}  // namespace
}  // namespace zk::tui
