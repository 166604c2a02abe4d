// The matrix view driven by scripted keys and clicks: direct keys, control keys and their scan
// codes, command texts from the menus, the input boxes of EditValue, the matrix input walk,
// the marking variable, sorting through the dialog, the calculator window and the status line.
#include <gtest/gtest.h>

#include <cmath>

#include "matrix/calculator.h"
#include "matrix/matrix_view.h"
#include "matrix/sort_items.h"
#include "platform/cp437.h"
#include "tests/matrix/matrix_fixture.h"
#include "tests/tui/script_backend.h"
#include "tui/key_input.h"
#include "tui/line_editor.h"
#include "tui/mouse.h"
#include "tui/screen.h"
#include "tui/stacks.h"

namespace zk {
namespace {

using test::ch;
using test::kEnter;
using test::kEsc;
using platform::KeyCode;

// The high byte is the scan code and the low byte the character. kTab and kCtrlI share the
// character 09 and differ only in the scan code, 0F against 17, so the low byte alone cannot tell
// them apart.
constexpr KeyCode kF7 = 0x4100, kF8 = 0x4200, kF9 = 0x4300, kShiftTab = 0x0F00, kTab = 0x0F09;
constexpr KeyCode kCtrlA = 0x1E01, kAltA = 0x1E00, kCtrlM = 0x320D, kCtrlI = 0x1709, kCtrlQ = 0x1011;
constexpr KeyCode kCtrlS = 0x1F13, kCtrlU = 0x1615, kCtrlV = 0x2F16;
constexpr KeyCode kPad7 = 0x4737, kPad8 = 0x4838, kPad6 = 0x4D36, kPadComma = 0x532C;

// Which menu the view opened, and where.
struct MenuCall {
  // The cursor axis and variable are copied at the moment of the call, because a later key or
  // click in the same run may move the cursor before the test looks at the list.
  std::string name;
  int row = 0, column = 0, curAxis = 0, curVar = 0;
};
// Global because the menu callbacks are plain functions and cannot capture the fixture; SetUp
// empties it for each test of the fixture.
std::vector<MenuCall> menuCalls;
// What the umgebung stub hands back to the view. With 27 the view goes on waiting for keys, with
// 'Q' it ends and returns 'Q'.
char umgebungAnswer = 27;

// The name is a template argument, so each instance has the plain signature of a menu callback and
// still knows which menu it stands for.
template <const char* Name>
void recordMenu(int row, int column, LoadingMatrix&) {
  const DisplayState& d = analysisSet().display;
  menuCalls.push_back({Name, row, column, d.curAxis, d.curVar});
}
// Named arrays instead of literals at the point of use: a string literal is not allowed as a
// template argument of pointer type.
constexpr char kAchsen[] = "Achsen", kVariablen[] = "Variablen", kMarkierung[] = "Markierung", kIo[] = "IO";
// Uses the recorder for the position and cursor, then renames the entry just added, so the name
// Markierung never stays in the list for this menu. Unlike the other four callbacks it returns a
// character.
char umgebung(int row, int column, LoadingMatrix& l) {
  recordMenu<kMarkierung>(row, column, l);
  menuCalls.back().name = "Umgebung";
  return umgebungAnswer;
}

class View : public test::MatrixFixture {
 protected:
  // The base set-up comes first and the script backend is in place before the screen, key, mouse
  // and line editor parts are initialised. The two globals outlive a test and are reset here, so
  // that no test sees the calls or the answer of the one before.
  void SetUp() override {
    MatrixFixture::SetUp();
    tui::setMessageObserver({});  // the real boxes, answered by the script
    script = &test::useScript();
    tui::InitVideoInfo();
    tui::InitStacks();
    tui::InitKeyInput();
    tui::ResetMouse();
    tui::InitLineEditor();
    menuCalls.clear();
    umgebungAnswer = 27;
    // All five menus are replaced by recorders. A menu key then only leaves an entry in menuCalls
    // and takes no further keys from the script.
    MatrixViewMenus m;
    m.umgebung = umgebung;
    m.achsen = recordMenu<kAchsen>;
    m.variablen = recordMenu<kVariablen>;
    m.markierung = recordMenu<kMarkierung>;
    m.io = recordMenu<kIo>;
    RegisterMatrixViewMenus(m);
  }
  // Takes the recorders out again before the base class cleans up, so that they do not stay
  // registered for tests of other fixtures.
  void TearDown() override {
    RegisterMatrixViewMenus({});
    MatrixFixture::TearDown();
  }
  // Each inner list is one variable and its positions are the axes, while loadings is indexed by
  // axis first, both from 1. So loadings[2][1] is 0.2 and loadings[1][2] is 0.4.
  void load3x3() { loadRows({{0.1, 0.2, 0.3}, {0.4, 0.5, 0.6}, {0.7, 0.8, 0.9}}); }
  // Appends the keys to whatever the test has already queued, so text and clicks scripted earlier
  // are played first. The keys must include one that ends the view. The check for leftover keys
  // catches a view that returned too early, which the returned character alone would not show.
  char run(std::initializer_list<KeyCode> keys) {
    script->keys(keys);
    const char end = MatrixView(analysisSet().loadings, "");
    EXPECT_TRUE(script->used()) << script->left() << " keys left";
    return end;
  }
  void type(std::string_view text) { script->text(text); }

  test::ScriptBackend* script = nullptr;
};

TEST_F(View, DirectKeys) {
  // Each case starts on variable 1 and axis 1 with all marks set. The first loading shows moves as
  // well as sign changes: Down and keypad 8 bring the second row to the top, so 0.1 becomes 0.4;
  // End and keypad 7 bring variable 3 and axis 3 to the corner, giving 0.9; three Tabs are an odd
  // number of reversals, giving -0.1.
  struct Case {
    const char* what;
    std::vector<KeyCode> keys;
    std::string varMarks, axisMarks;
    int curVar, curAxis;
    double firstLoading;  // loadings[1][1] afterwards
  } const cases[] = {
      {"a toggles the cursor axis", {ch('a')}, "111", "011", 1, 1, 0.1},
      {"F toggles it too", {ch('F'), ch('f'), ch('A')}, "111", "011", 1, 1, 0.1},
      {"v toggles the cursor variable", {ch('v')}, "011", "111", 1, 1, 0.1},
      {"m inverts all marks", {ch('m')}, "000", "000", 1, 1, 0.1},
      {"m twice restores them", {ch('v'), ch('m'), ch('M')}, "011", "111", 1, 1, 0.1},
      {"cursor keys", {test::kDown, test::kDown, test::kRight, test::kUp}, "111", "111", 2, 2, 0.1},
      {"End, then Home twice", {test::kEnd, test::kHome}, "111", "111", 1, 1, 0.1},
      {"Shift+Tab reverses the cursor axis", {kShiftTab}, "111", "111", 1, 1, -0.1},
      {"so does Tab", {kTab, kTab, kTab}, "111", "111", 1, 1, -0.1},
      {"keypad 8 moves the variable up", {test::kDown, kPad8}, "111", "111", 1, 1, 0.4},
      {"keypad 6 moves the axis right", {kPad6}, "111", "111", 1, 2, 0.2},
      {"keypad 7 moves variable and axis to the corner", {test::kEnd, kPad7}, "111", "111", 1, 1, 0.9},
      {"Enter is not Ctrl+M", {kEnter}, "111", "111", 1, 1, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Loaded afresh for each case, since marks, order and signs would otherwise carry over into
    // the next one.
    load3x3();
    // Queued one at a time because run() takes an initializer list and the case holds a vector;
    // run() then adds only the closing ESC.
    for (KeyCode k : c.keys) script->keys({k});
    EXPECT_EQ(run({kEsc}), 27);
    EXPECT_EQ(varMarks(), c.varMarks);
    EXPECT_EQ(axisMarks(), c.axisMarks);
    EXPECT_EQ(analysisSet().display.curVar, c.curVar);
    EXPECT_EQ(analysisSet().display.curAxis, c.curAxis);
    // Compared exactly: moving or negating a value does not round it.
    EXPECT_EQ(analysisSet().loadings[1][1], c.firstLoading);
    EXPECT_TRUE(menuCalls.empty());
  }
}

TEST_F(View, KeypadPointDeletesTheCursorVariable) {
  load3x3();
  // Down puts the cursor on variable 2, so it is V2 that goes and V3 moves up behind V1.
  run({test::kDown, kPadComma, kEsc});
  EXPECT_EQ(names(), (std::vector<std::string>{"V1", "V3"}));
}

TEST_F(View, ControlKeysAreToldApartByScanCode) {
  load3x3();
  EXPECT_EQ(run({kCtrlA, kAltA, kEnter, kCtrlM, kTab, kCtrlI, kEsc}), 27);
  // An assertion, not an expectation, because the lines below index the list and would read past
  // its end if a menu were missing.
  ASSERT_EQ(menuCalls.size(), 4u);
  EXPECT_EQ(menuCalls[0].name, "Achsen");
  EXPECT_EQ(menuCalls[0].row, 6);
  EXPECT_EQ(menuCalls[0].column, 20);
  EXPECT_EQ(menuCalls[1].name, "Achsen");  // Alt+A acts as Ctrl+A
  EXPECT_EQ(menuCalls[2].name, "Markierung");
  EXPECT_EQ(menuCalls[3].name, "IO");
  EXPECT_EQ(menuCalls[3].row, 10);
  EXPECT_EQ(menuCalls[3].column, 30);
  EXPECT_EQ(analysisSet().loadings[1][1], -0.1);  // Tab reversed the axis
}

// Leaves the view without a data set when the menu returns, so the view has to notice this before
// it draws again.
void closingIoMenu(int, int, LoadingMatrix&) { CloseDataSet(); }
void loadingMenu(int, int, LoadingMatrix&) { ++analysisSet().loadCount; }  // a new set, loaded as before
// Raises loadCount like loadingMenu but also answers 'D'. The test expects 27 from the view all
// the same, so the answer is not passed on when the data set has changed.
char loadingUmgebung(int, int, LoadingMatrix&) {
  ++analysisSet().loadCount;
  return 'D';
}

TEST_F(View, EndingKeys) {
  load3x3();
  // No ESC is queued here, nor in the other runs whose key should end the view by itself.
  EXPECT_EQ(run({kCtrlQ}), 'Q');
  umgebungAnswer = 'Q';
  EXPECT_EQ(run({kCtrlU}), 'Q');
  umgebungAnswer = 27;
  // The extra ESC is needed: an answer of 27 closes only the menu, and the view goes on.
  EXPECT_EQ(run({kCtrlU, kEsc}), 27);
  // A copy of the registered table with one entry changed, so the remaining menus keep their
  // recorders. It has to be registered again after each change.
  MatrixViewMenus m = matrixViewMenus();
  m.io = closingIoMenu;
  RegisterMatrixViewMenus(m);
  EXPECT_EQ(run({kCtrlI}), 27);  // no data set afterwards: the view ends
  // A new data set, through either menu, ends the view too: the main loop draws it.
  load3x3();
  // The set was closed by the run before, hence the fresh load above. From here on both menus
  // report a new set through loadCount alone.
  m.io = loadingMenu;
  m.umgebung = loadingUmgebung;
  RegisterMatrixViewMenus(m);
  EXPECT_EQ(run({kCtrlI}), 27);
  EXPECT_EQ(run({kCtrlU}), 27);
}

// The first letter picks the target, A for axes and V for variables, and the next one the command;
// M is followed by a mark code as a single character. The ESC at the end of each text ends the
// view, so no key is scripted. The steps build on each other: each expected mark string starts
// from the one before.
TEST_F(View, CommandTextsRunAsIfTypedAndReturnAtTheirEsc) {
  load3x3();
  LoadingMatrix& l = analysisSet().loadings;
  EXPECT_EQ(MatrixView(l, "A-\x1B"), 27);
  EXPECT_EQ(axisMarks(), "000");
  EXPECT_EQ(MatrixView(l, "AI\x1B"), 27);
  EXPECT_EQ(axisMarks(), "111");
  // With the cursor on variable 2, the > command unmarks only variable 3 and leaves the cursor's
  // own mark set: 111 becomes 110.
  analysisSet().display.curVar = 2;
  EXPECT_EQ(MatrixView(l, "V>\x1B"), 27);
  EXPECT_EQ(varMarks(), "110");
  // Region 2 takes in the cursor row and the rows below it, so variable 2 loses its mark too: 110
  // becomes 100. The axis marks are not touched by this region.
  EXPECT_EQ(MatrixView(l, std::string("M") + char(21) + "\x1B"), 27);  // region 2, unmark
  EXPECT_EQ(varMarks(), "100");
  // A byte above 127, negative where char is signed, so the view has to read it as unsigned to
  // arrive at code 195. It inverts both sets: variables 100 to 011, axes 111 to 000.
  EXPECT_EQ(MatrixView(l, std::string("M") + char(195) + "\x1B"), 27);  // all, invert
  EXPECT_EQ(varMarks(), "011");
  EXPECT_EQ(axisMarks(), "000");
  EXPECT_EQ(MatrixView(l, "AU\x1B"), 27);  // Up Stack ...
  // Changes both sets of marks between the push and the pop; without this the check after AD would
  // pass even if nothing were restored.
  EXPECT_EQ(MatrixView(l, "V+A+\x1B"), 27);
  EXPECT_EQ(MatrixView(l, "AD\x1B"), 27);  // ... Down Stack
  EXPECT_EQ(varMarks(), "011");
  // The cursor axis is still axis 1, so its first loading turns from 0.1 to -0.1.
  EXPECT_EQ(MatrixView(l, "AV\x1B"), 27);
  EXPECT_EQ(l[1][1], -0.1);
  EXPECT_EQ(MatrixView(l, "\x0C\x1B"), 27);  // Ctrl+L: labels
  EXPECT_EQ(analysisSet().display.labelExtra, 16);
  EXPECT_TRUE(menuCalls.empty());
  EXPECT_TRUE(script->used());
}

TEST_F(View, MenuKeysDoNothingInACommandText) {
  load3x3();
  // A command text that does not end in ESC goes on with typed keys; the menus stay shut.
  script->keys({kCtrlA, kCtrlV, kEsc});
  // The text stops without ESC, so the view turns to the script after unmarking the axes; the
  // queued ESC then ends it with 27.
  EXPECT_EQ(MatrixView(analysisSet().loadings, "A-"), 27);
  EXPECT_TRUE(menuCalls.empty());
}

TEST_F(View, InsertAxisAtOne) {
  load3x3();
  // With only the old axis 2 marked, the result tells two things apart: 010 becomes 1010, so the
  // old marks move up with their axes and the new zero axis starts marked. The marked count rises
  // from 1 to 2.
  setMarks(analysisSet().axisMarks, "010");
  EXPECT_EQ(MatrixView(analysisSet().loadings, "AE\x1B"), 27);
  AnalysisSet& s = analysisSet();
  EXPECT_EQ(s.axisCount, 4);
  EXPECT_EQ(axis(1), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(axis(2), (std::vector<double>{0.1, 0.4, 0.7}));
  EXPECT_EQ(axis(4), (std::vector<double>{0.3, 0.6, 0.9}));
  EXPECT_EQ(axisMarks(), "1010");
  EXPECT_EQ(s.markedAxisCount, 2);
}

TEST_F(View, DeleteAxisAndVariableCommands) {
  load3x3();
  analysisSet().display.curAxis = 3;
  // Two commands in one text. AL removes axis 3, and the cursor is clipped from 3 to 2 because
  // only two axes remain. VL then removes variable 1 at the cursor.
  EXPECT_EQ(MatrixView(analysisSet().loadings, "ALVL\x1B"), 27);
  EXPECT_EQ(analysisSet().axisCount, 2);
  EXPECT_EQ(analysisSet().display.curAxis, 2);
  EXPECT_EQ(names(), (std::vector<std::string>{"V2", "V3"}));
}

TEST_F(View, MarkingVariableWithTheOfferedNameAndLabel) {
  load3x3();
  analysisSet().display.curAxis = 3;
  analysisSet().display.curVar = 2;
  // One Enter for the name box and one for the label box, both taking the offered text. The new
  // variable goes in at the cursor row, pushing V2 down, and has a 1 on the cursor axis and 0
  // elsewhere.
  script->keys({kEnter, kEnter});
  EXPECT_EQ(MatrixView(analysisSet().loadings, "VE\x1B"), 27);
  EXPECT_EQ(names(), (std::vector<std::string>{"V1", "FAKT3", "V2", "V3"}));
  EXPECT_EQ(analysisSet().varLabels[2].str(), "von Achse 3");
  EXPECT_EQ(variable(2), (std::vector<double>{0, 0, 1}));
  // ESC in the label box: no variable.
  script->keys({kEnter, kEsc});
  EXPECT_EQ(MatrixView(analysisSet().loadings, "VE\x1B"), 27);
  EXPECT_EQ(analysisSet().varCount, 4);
}

TEST_F(View, NameAndLabel) {
  load3x3();
  // The first ESC closes the name box, the second ends the view.
  run({0x310E, kEsc, kEsc});  // Ctrl+N, ESC at the name: nothing
  EXPECT_EQ(names()[0], "V1");
  // Keys and text share one queue and are played in the order they were added: Ctrl+N, name,
  // Enter, label, Enter, then the ESC from run().
  script->keys({0x310E});
  type("ALPHA");
  script->keys({kEnter});
  type("Ein langes Label");
  script->keys({kEnter});
  run({kEsc});
  EXPECT_EQ(names()[0], "ALPHA");
  EXPECT_EQ(analysisSet().varLabels[1].str(), "Ein langes Label");
}

// In this mode the entry is the sum of squares up to the cursor axis. Axis 1 contributes 0.36, so
// an entry of 0.52 leaves 0.16 for axis 2, whose loading becomes 0.4. The subtraction and root may
// round, hence the tolerance; axis 1 must stay exactly as it was.
TEST_F(View, EditValueInTheCumulativeMode) {
  loadRows({{0.6, 0.8}});
  analysisSet().display.valueMode = 4;
  analysisSet().display.curAxis = 2;
  script->keys({kF8});
  type("0.52");
  run({kEnter, kEsc});
  EXPECT_NEAR(analysisSet().loadings[2][1], 0.4, 1e-15);
  EXPECT_EQ(analysisSet().loadings[1][1], 0.6);
}

TEST_F(View, EditValueAsksAgainUntilANumberComes) {
  load3x3();
  // The text abc is no number, so the box must come back and take the second text. That one uses a
  // decimal comma, and -0.25 has an exact binary form, so the result can be compared directly.
  script->keys({kF8});
  type("abc");
  script->keys({kEnter});
  type("-0,25");
  run({kEnter, kEsc});
  EXPECT_EQ(analysisSet().loadings[1][1], -0.25);
}

TEST_F(View, ValueEditsRenewTheKaiserFactorsOfTheEditedRow) {
  // Row 1 has length 1 before and 0.8 after its first value becomes 0; F8 and F7 alike.
  for (KeyCode key : {kF8, kF7}) {
    SCOPED_TRACE(key == kF8 ? "F8" : "F7");
    loadRows({{0.6, 0.8}, {0.8, 0.6}});
    AnalysisSet& s = analysisSet();
    s.options.showKaiser = true;
    BuildMarkedLists();
    // Establishes the factor 1.0 before the edit. Without this starting value the later 1.25 would
    // not show that the edit had renewed anything.
    UpdateSums(s.loadings);
    ASSERT_DOUBLE_EQ(s.normFactors[1], 1.0);
    script->keys({key});
    type("0");
    if (key == kF8) run({kEnter, kEsc});
    else run({kEnter, kEsc, kEsc});  // F7 asks for the next cell: ESC ends the walk
    ASSERT_EQ(s.loadings[1][1], 0.0);
    // The factor is read after another UpdateSums. If the edit had left the old factor standing,
    // this would still give 1.0; renewed, it is one over the row length, 1 / 0.8 = 1.25.
    UpdateSums(s.loadings);
    EXPECT_DOUBLE_EQ(s.normFactors[1], 1.25);
  }
}

// The six values go to axis 1, 2, 3 of variable 1, then axis 2, 3 of variable 2, then axis 3 of
// variable 3. Each is mirrored across the diagonal, so the 2 typed for axis 2 of variable 1 is
// also axis 1 of variable 2. The walk ends by itself after the sixth, and the single ESC is for
// the view.
TEST_F(View, MatrixInputWalkOverThreeByThree) {
  load3x3();
  script->keys({kF7});
  for (const char* value : {"1", "2", "3", "4", "5", "6"}) {
    type(value);
    script->keys({kEnter});
  }
  run({kEsc});
  EXPECT_EQ(variable(1), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(variable(2), (std::vector<double>{2, 4, 5}));
  EXPECT_EQ(variable(3), (std::vector<double>{3, 5, 6}));
}

TEST_F(View, MatrixInputOnlyInThePlainValueMode) {
  load3x3();
  analysisSet().display.valueMode = 2;
  // No box for a value may follow the note: the ESC after Enter has to end the view, and the
  // loading stays at 0.1.
  run({kF7, kEnter, kEsc});  // the warning note, closed with Enter
  EXPECT_EQ(analysisSet().loadings[1][1], 0.1);
}

TEST_F(View, SortDialog) {
  loadRows({{0.3}, {-0.8}, {0.5}});
  run({kCtrlS, kEnter, kEsc});  // the defaults: marked, descending, by the sign
  EXPECT_EQ(axis(1), (std::vector<double>{0.5, 0.3, -0.8}));
  // Starts from the order of the run before. The key n switches to sorting by absolute value, so
  // -0.8 comes first with its sign kept. The third digit of the stored choices turns to 2 for it.
  run({kCtrlS, ch('n'), kEnter, kEsc});  // "nicht beachten"
  EXPECT_EQ(axis(1), (std::vector<double>{-0.8, 0.5, 0.3}));
  EXPECT_EQ(sortChoices(), "12222");
  // Both keys change choices inside the dialog before it is left with ESC. Neither the order nor
  // the stored choices may show them; the second ESC ends the view.
  run({kCtrlS, ch('b'), ch('s'), kEsc, kEsc});  // ESC: nothing, the choices stay
  EXPECT_EQ(axis(1), (std::vector<double>{-0.8, 0.5, 0.3}));
  EXPECT_EQ(sortChoices(), "12222");
}

TEST_F(View, SortFromTheAxisCommandsPresetsAxes) {
  loadRows({{0.1, 0.9, 0.5}});
  // A single Enter is enough because the command has already set the dialog to axes, the 1 in the
  // fourth digit. The columns are then ordered by the cursor variable.
  script->keys({kEnter});
  EXPECT_EQ(MatrixView(analysisSet().loadings, "AS\x1B"), 27);
  EXPECT_EQ(variable(1), (std::vector<double>{0.9, 0.5, 0.1}));
  EXPECT_EQ(sortChoices(), "12112");
}

TEST_F(View, CalculatorThreeTimesFour) {
  load3x3();
  // 3 is entered, u keeps it while 4 is entered, and * joins the two to 12, leaving a single
  // register. The ESC at the end closes the calculator; the one given to run() ends the view.
  script->keys({kF9, ch('I'), ch('3'), kEnter, ch('u'), ch('4'), kEnter, ch('*'), kEsc});
  run({kEsc});
  EXPECT_EQ(calculatorState().s[1], 12);
  EXPECT_EQ(calculatorState().count, 1);
}

TEST_F(View, CalculatorNumberEntryLeavesTheEditLengthAsItWas) {
  load3x3();
  // The edit settings are shared by all input boxes. A limit set for the short number field and
  // not put back would cut later entries in other boxes.
  tui::editSettings().maxLength = 80;
  script->keys({kF9, ch('I'), ch('3'), kEnter, kEsc});
  run({kEsc});
  EXPECT_EQ(calculatorState().s[1], 3);
  EXPECT_EQ(tui::editSettings().maxLength, 80) << "a later file name may be long again";
}

TEST_F(View, CalculatorNumberEntrySitsInsideTheOpenWindow) {
  load3x3();
  // The window at line 2, column 60 (the cursor cell is left of column 51); with one register
  // the field at column 63 of line 13 lies on that register's line, inside the frame.
  std::vector<std::string> windowLines;  // line 2 and line 13 at the wait after "2" was typed
  script->keys({kF9, ch('I'), ch('E'), ch('2')});
  // Called while the script waits for input, the only moment at which the screen can be seen with
  // the entry still open. The empty() test keeps the first picture and ignores later waits.
  script->onWait = [&] {
    if (test::screenText(13, 63, 63) == "2" && windowLines.empty())
      windowLines = {test::screenText(2, 60, 79), test::screenText(13, 60, 79)};
  };
  script->keys({kEnter, kEsc});
  run({kEsc});
  EXPECT_EQ(calculatorState().s[1], 2);
  // Guards the indexing below; the list stays empty if the digit never appears at that cell.
  ASSERT_EQ(windowLines.size(), 2u);
  EXPECT_EQ(windowLines[0], "╔══════Calc ═══════╗") << "the window stays open under the entry";
  EXPECT_TRUE(windowLines[1].starts_with("║  2")) << windowLines[1];
  EXPECT_TRUE(windowLines[1].ends_with("║")) << windowLines[1];
}

TEST_F(View, CalculatorToAndFromTheMatrix) {
  load3x3();
  script->keys({kF9, ch('I'), ch('E')});
  type("2.5");
  // The loading starts at 0.1, so 2.5 in the matrix can only have come from the register. The
  // value is exact in binary, which allows comparison with ==.
  script->keys({kEnter, ch('z'), ch('I'), ch('v'), kEsc});
  run({kEsc});
  EXPECT_EQ(analysisSet().loadings[1][1], 2.5);
  EXPECT_EQ(calculatorState().s[1], 2.5);
}

TEST_F(View, CalculatorCursorModeFollowsTheMatrixCursor) {
  load3x3();
  // Set once and never cleared: the later c ends the cursor mode, so the state to be shown is gone
  // by the time run() returns.
  bool shownAgain = false;
  script->keys({kF9, ch('C'), test::kRight});
  script->onWait = [&] {
    // After the move the window is open again, still in cursor mode, at the new cell.
    if (analysisSet().display.curAxis == 2 && calculatorState().cursorPending) shownAgain = true;
  };
  script->keys({ch('c'), kEsc});
  run({kEsc});
  EXPECT_TRUE(shownAgain);
  EXPECT_EQ(analysisSet().display.curAxis, 2);
  EXPECT_FALSE(calculatorState().cursorPending);
}

TEST_F(View, StatusLineShowsTheCursorValueAndTheMouseSymbols) {
  load3x3();
  std::string status;
  // Overwritten at each wait, so it holds the status line as it stood before the last key was
  // taken.
  script->onWait = [&] { status = test::screenText(25); };
  run({kEsc});
  // The first 41 characters are plain ASCII, so bytes and columns agree and substr is enough. The
  // mouse symbols take several bytes each in UTF-8 and are therefore fetched by column.
  EXPECT_EQ(status.substr(0, 41), "F1-Hilfe  ESC-MENU         [ 1.00000E-01]");
  EXPECT_EQ(test::screenText(25, 42, 56), std::string(15, ' '));
  EXPECT_EQ(test::screenText(25, 57, 80), "Maus: «←↑▲▼↓→» ↔|± ²≡ % ");
  // The two attributes differ only in the foreground half, 7 for the text and F for the symbols.
  EXPECT_EQ(test::screenAttr(25, 1), 0x87);
  EXPECT_EQ(test::screenAttr(25, 63), 0x8F);
}

// Arguments are column, then line. The status text begins at column 57, which puts ← at 64, → at
// 69, ± at 74 and ² at 76. The clicks depend on each other: only after → is the cursor on axis 2,
// so ± turns loadings[2][1] from 0.2 to -0.2.
TEST_F(View, Clicks) {
  load3x3();
  script->click(64, 25);  // "←" ... at axis 1 nothing
  script->click(69, 25);  // "→"
  script->click(74, 25);  // "±": the cursor axis 2 reversed
  script->click(76, 25);  // "²": signed squares
  script->click(17, 2);   // axis heading 2: the axis menu, cursor on axis 2
  script->click(5, 7);    // row heading of variable 3: the variable menu
  run({kEsc});
  EXPECT_EQ(analysisSet().loadings[2][1], -0.2);
  EXPECT_EQ(analysisSet().display.valueMode, 3);
  ASSERT_EQ(menuCalls.size(), 2u);
  EXPECT_EQ(menuCalls[0].name, "Achsen");
  EXPECT_EQ(menuCalls[0].curAxis, 2);
  EXPECT_EQ(menuCalls[1].name, "Variablen");
  EXPECT_EQ(menuCalls[1].curVar, 3);
}

TEST_F(View, HandRotationKeys) {
  loadRows({{1.0, 0.0}, {0.0, 1.0}});
  run({ch('*'), kEsc});  // +10° on the first two marked axes
  // 10 degrees in radians, with acos(-1) as pi. Starting from unit rows, the first variable then
  // reads cosine and sine of the angle directly.
  const double t = 10.0 * std::acos(-1.0) / 180.0;
  EXPECT_NEAR(analysisSet().loadings[1][1], std::cos(t), 1e-14);
  EXPECT_NEAR(analysisSet().loadings[2][1], std::sin(t), 1e-14);
  // Goes on from the 10 degrees of the first run: 10 - 10 + 1 - 1 + 0.1 leaves 0.1 degree, which
  // is t / 100.
  run({ch('_'), ch('+'), ch('-'), ch('#'), kEsc});  // −10°, +1°, −1°, +0.1°
  EXPECT_NEAR(analysisSet().loadings[1][1], std::cos(t / 100), 1e-14);
}

TEST_F(View, CaretEqualisesTheFirstAxisWithTheCursorAxis) {
  // The sums of squares are 0.64, 0.5 and 0.36. Turning axes 1 and 3 by 45 degrees gives axis 1
  // half of each, 0.32 + 0.18 = 0.5, with no cross term because they are orthogonal. Axis 2 keeps
  // its 0.5. Sharing between axes 1 and 2 alone would have given 0.57 each.
  loadRows({{0.8, 0.5, 0.0}, {0.0, 0.5, 0.6}});  // axes 1 and 3 orthogonal
  analysisSet().display.curAxis = 2;
  run({ch('^'), kEsc});
  const auto sumSq = [&](int a) { return std::pow(axis(a)[0], 2) + std::pow(axis(a)[1], 2); };
  EXPECT_NEAR(sumSq(1), 0.5, 1e-12);
  EXPECT_NEAR(sumSq(2), 0.5, 1e-15);
}

TEST_F(View, FreeMemoryNote) {
  load3x3();
  std::string note, closing;
  // Searches all 25 lines, so the test does not depend on where the box opens. The strings are
  // written only on a match and so survive the waits after the note has closed.
  script->onWait = [&] {
    for (int line = 1; line <= 25; ++line) {
      const std::string text = test::screenText(line);
      if (text.find("Frei insgesamt:") != std::string::npos) note = text;
      if (text.find("ENTER oder ESC") != std::string::npos) closing = text;
    }
  };
  run({ch('?'), kEnter, kEsc});
  EXPECT_NE(note.find("Frei insgesamt:"), std::string::npos);
  // Every line of the note is code page 437, the umlaut of the last one too.
  EXPECT_NE(closing.find("ENTER oder ESC drücken"), std::string::npos) << closing;
}

}  // namespace
}  // namespace zk
