// Option dialogs: the "√" and hot keys moved to show a state string, and RunOptions toggling
// it by keys and clicks, with ESC giving the entry state back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit_fixture.h"
#include "tui/menu_keys.h"
#include "tui/menu_place.h"
#include "tui/option_dialog.h"

namespace zk::tui {
namespace {

using namespace zk::test;

// Columns 2 to width - 1 are read, so the first and last columns of the record are left out and
// string index 0 is record column 2. The low byte of a cell is its CP437 character; it is turned
// into UTF-8 so the result compares with the literals below.
std::string recordLine(const MenuRecord& m, int r) {
  std::string bytes;
  for (int c = 2; c < m.width; ++c) bytes += static_cast<char>(m.cell(r, c) & 0xFF);
  return toUtf8(bytes);
}

// The rotation options: option lines on record lines 5, 6, 7 (screen lines 16..18 at row 12).
MenuRef rotationOptions() {
  // The "#" signs mark the hot keys and take no cell, so "N" of Normal lands in record column 23
  // and "S" of Standardabweichung in column 35, the columns checked below. The text is written
  // with the mark on each second choice, which is state "222".
  MenuRef ref;
  CompileMenu(ref,
              cp(" Rotations-Optionen \\ \\ Bewertung der Variablenlängen:\\ \\   Gesamtvariable:   #Normal     "
                 "√Standardabweichung \\   Markierter Teil:  #Original   √1 (Kaiser-Norm.) \\"),
              cp("   DelayOption    :  #Keine      √Langsam \\─\\  Enter:Akzeptieren   ESC:Abbruch \\"));
  return ref;
}

// A hot key names the choice that is not set: with "222" the keys are N, O and K of the first
// choices, with "111" they are S, 1 and L of the second ones. The words stay in place; the mark
// and the hot-key colour move.
TEST(OptionState, MarkAndHotKeysFollowTheState) {
  InitColours(false);
  MenuRef ref = rotationOptions();
  EXPECT_EQ(ref->hotKeys, "NOK");
  ShowOptionState(ref, "222");  // as written: nothing moves
  EXPECT_EQ(ref->hotKeys, "NOK");
  EXPECT_EQ(recordLine(*ref, 5), "   Gesamtvariable:   Normal     √Standardabweichung ");

  ShowOptionState(ref, "111");
  EXPECT_EQ(ref->hotKeys, "S1L");
  EXPECT_EQ(recordLine(*ref, 5), "   Gesamtvariable:  √Normal      Standardabweichung ");
  EXPECT_EQ(recordLine(*ref, 6), "   Markierter Teil: √Original    1 (Kaiser-Norm.)   ");
  EXPECT_EQ(ref->cell(5, 23) >> 8, 0x87) << "N is plain again";
  EXPECT_EQ(ref->cell(5, 35) >> 8, 0x8C) << "S is the hot key";

  // One character per option line: just the first differs from "111", so its key goes from S back
  // to N while 1 and L stay.
  ShowOptionState(ref, "211");  // and back for the first line
  EXPECT_EQ(ref->hotKeys, "N1L");
  EXPECT_EQ(recordLine(*ref, 5), "   Gesamtvariable:   Normal     √Standardabweichung ");
  EXPECT_EQ(ref->cell(5, 23) >> 8, 0x8C);
  EXPECT_EQ(ref->cell(5, 35) >> 8, 0x87);
}

// "x" keeps N on the first line, "1" moves the second line to its digit key, and the third line
// has no character in the string and keeps K. The second call shows that repeating a state changes
// nothing.
TEST(OptionState, CharactersOtherThanOneAndTwoLeaveTheLine) {
  InitColours(false);
  MenuRef ref = rotationOptions();
  ShowOptionState(ref, "x1");
  ShowOptionState(ref, "x1");
  EXPECT_EQ(ref->hotKeys, "N1K");
}

class Options : public ToolkitTest {
 protected:
  // The record is compiled anew on each call, so marks and hot keys moved by one case do not carry
  // over into the next. It has to run before RunOptions, which works on the placed dialog.
  void place(const std::string& state) {
    ref = rotationOptions();
    row = 12;
    column = 20;
    PlaceOptions(ref, row, column, state);
  }
  MenuRef ref;
  int row = 0, column = 0;
};

TEST_F(Options, RunOptionsKeys) {
  struct Case {
    std::vector<KeyCode> keys;
    // The state expected on return. For example Down, Right, Down, Right, Left goes 111, 121, 122,
    // 121.
    std::string state;  // from "111"
    char code;
    const char* why;
  } cases[] = {
      {{ch('S'), kEnter}, "211", 13, "the hot key S switches to Standardabweichung"},
      {{ch('s'), ch('n'), kEnter}, "111", 13, "and N back (the hot key has changed)"},
      {{ch('1'), kEnter}, "121", 13, "a digit hot key"},
      {{kDown, kSpace, kEnter}, "121", 13, "Space toggles the current line"},
      {{kUp, kSpace, kEnter}, "112", 13, "Up from line 1 wraps to the last"},
      {{kEnd, kDown, kSpace, kEnter}, "211", 13, "Down from the last wraps to line 1"},
      {{kDown, kRight, kDown, kRight, kLeft, kEnter}, "121", 13, "Right sets 2, Left sets 1"},
      {{kEnd, kHome, kRight, kRight, kEnter}, "211", 13, "Right twice stays 2"},
      {{ch('S'), ch('L'), kSpace, kEsc}, "111", 27, "ESC gives the entry state back"},
      {{ch('x'), kEnter}, "111", 13, "other keys change nothing"},
  };
  for (const auto& c : cases) {
    // Taken before the dialog is placed, so the comparison after CloseMenu covers the cells, the
    // cursor and its visibility.
    const ScreenSnapshot before = snapshot();
    place("111");
    for (KeyCode k : c.keys) script->keys({k});
    std::string state = "111";
    int current = 0;
    EXPECT_EQ(RunOptions(ref, row, column, current, state), c.code) << c.why;
    EXPECT_EQ(state, c.state) << c.why;
    // RunOptions leaves the dialog on the screen, also after ESC; the caller has to close it.
    CloseMenu();
    EXPECT_EQ(snapshot(), before) << c.why;
  }
}

TEST_F(Options, RunOptionsShowsTheStateAndHighlightsTheCurrentLine) {
  place("111");
  std::vector<std::string> lines;
  std::vector<int> attrs;
  // The hook runs before each key is delivered, so three keys give three looks: before S, after S
  // and after Down. The lines are collected, but attrs is overwritten and ends up with the last
  // look.
  script->onWait = [&] {
    lines.push_back(screenText(16, 21, 72));
    attrs = {screenAttr(16, 21), screenAttr(17, 21), screenAttr(17, 20)};
  };
  script->keys({ch('S'), kDown, kEnter});
  std::string state = "111";
  int current = 0;
  RunOptions(ref, row, column, current, state);
  EXPECT_EQ(current, 2);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "   Gesamtvariable:  √Normal      Standardabweichung ");
  EXPECT_EQ(lines[1], "   Gesamtvariable:   Normal     √Standardabweichung ");
  EXPECT_EQ(attrs, (std::vector<int>{0x87, 0x07, 0x87}));
  CloseMenu();
}

TEST_F(Options, RunOptionsMouse) {
  struct Case {
    // Button bits: 1 is left, 2 is right and 3 is both. A click is a press and a release at the
    // same cell, and the pair must change the state just once.
    int col, line, buttons;
    std::string state;
    char code;  // 0: the pass goes on; Enter ends it
    const char* why;
  } cases[] = {
      {30, 16, 1, "211", 0, "left click on the current line toggles"},
      {30, 17, 1, "121", 0, "a click on another option line makes it current first"},
      {30, 16, 2, "111", 0, "right click sets 1"},
      {30, 16, 3, "211", 0, "both buttons set 2"},
      {5, 5, 1, "111", 13, "left click outside is Enter"},
      {5, 5, 2, "111", 27, "right click outside is ESC"},
  };
  for (const auto& c : cases) {
    place("111");
    script->click(c.col, c.line, c.buttons);
    // Enter is queued just for clicks that leave the dialog running. After a click that ends it,
    // the key would stay in the script and be taken by the next case.
    if (c.code == 0) script->keys({kEnter});
    std::string state = "111";
    int current = 0;
    EXPECT_EQ(RunOptions(ref, row, column, current, state), c.code ? c.code : 13) << c.why;
    EXPECT_EQ(state, c.state) << c.why;
    CloseMenu();
  }
}

TEST_F(Options, F1OpensTheOptionsHelp) {
  std::vector<HelpTopic> helps;
  setHelpKeyHook([&](HelpTopic t) { helps.push_back(t); });
  place("222");
  script->keys({kF1, kEnter});
  std::string state = "222";
  int current = 0;
  EXPECT_EQ(RunOptions(ref, row, column, current, state), 13);
  EXPECT_EQ(helps, (std::vector<HelpTopic>{HelpTopic::Options}));
  CloseMenu();
  // The hook refers to the local vector helps, so it is removed before that goes out of scope.
  setHelpKeyHook({});
}

}  // namespace
}  // namespace zk::tui
