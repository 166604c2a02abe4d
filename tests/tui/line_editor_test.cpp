// The line editor: the editing keys, the first-key rule for an offered text, the field limits,
// literal keys, the Ctrl+D hook and the 10-slot history.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit_fixture.h"
#include "tui/line_editor.h"

namespace zk::tui {
namespace {

using namespace zk::test;

// Fixture that runs EditLine on queued keys. Settings and history live outside the fixture, so
// several edits in one test build on each other, which the insert mode and history tests use.
class LineEditor : public ToolkitTest {
 protected:
  // Edits at line 5, column 10 (the field starts at 11, after the prefix).
  EditResult edit(const std::vector<KeyCode>& keys, const char* offered = nullptr, int maxLength = 80) {
    // EditLine reads until Enter or ESC, so the whole sequence, including its closing key, must be
    // queued before the call.
    for (KeyCode k : keys) script->keys({k});
    EditSettings& s = editSettings();
    // These three settings are written on every call, so nothing is left over from an earlier
    // edit. insertMode is deliberately not among them: it carries over.
    s.maxLength = maxLength;
    // A null pointer means that no text is offered, which differs from offering an empty one.
    s.offerText = offered != nullptr;
    s.initialText = offered ? offered : "";
    // GotoXY takes the column first, while GetCell, PutCell and the screen helpers below take the
    // row first.
    GotoXY(10, 5);
    return EditLine(">");
  }
  // Turns each character of `text` into a key and appends `then`, which usually holds the editing
  // keys and the closing Enter.
  static std::vector<KeyCode> typed(std::string_view text, std::vector<KeyCode> then = {}) {
    std::vector<KeyCode> keys;
    for (char c : text) keys.push_back(ch(c));
    keys.insert(keys.end(), then.begin(), then.end());
    return keys;
  }
};

TEST_F(LineEditor, EditingKeys) {
  // Typing overwrites in these rows, so "X" after Home and Tab in "ab cd ef" replaces the "c". The
  // expected text for Ctrl+P with F1 is built with an explicit length because its first byte is 0
  // and would end a C string; the ";" after it is 0x3B, the scan code of F1.
  struct Case {
    std::vector<KeyCode> keys;
    std::string text;
    const char* why;
  } cases[] = {
      {typed("abc", {kEnter}), "abc", "typing"},
      {typed("abc", {kLeft, kLeft, ch('X'), kEnter}), "aXc", "Left, then typing overwrites"},
      {typed("abc", {kHome, kLeft, ch('X'), kEnter}), "Xbc", "Home; Left stops at the start"},
      {typed("abc", {kHome, kRight, kRight, kRight, kRight, ch('d'), kEnter}), "abcd", "Right stops at the end"},
      {typed("abc", {kHome, kEnd, ch('d'), kEnter}), "abcd", "End"},
      {typed("abc", {kBackspace, kEnter}), "ab", "Backspace"},
      {typed("abc", {kHome, kBackspace, kEnter}), "abc", "Backspace at the start"},
      {typed("abc", {kHome, kDel, kEnter}), "bc", "Del"},
      {typed("abc", {kDel, kEnter}), "abc", "Del at the end"},
      {typed("abcdef", {kHome, kRight, kRight, kCtrlEnd, kEnter}), "ab", "Ctrl+End deletes to the end"},
      {typed("abc", {kLeft, kCtrlHome, ch('x'), kEnter}), "x", "Ctrl+Home deletes everything"},
      {typed("ab cd ef", {kHome, kTab, ch('X'), kEnter}), "ab Xd ef", "Tab to the next word"},
      {typed("ab  cd ef", {kHome, kTab, kTab, ch('X'), kEnter}), "ab  cd Xf", "Tab skips runs of blanks"},
      {typed("ab cd ef", {kShiftTab, ch('X'), kEnter}), "ab cd Xf", "Shift+Tab to the start of the word"},
      {typed("ab cd ef", {kShiftTab, kShiftTab, ch('X'), kEnter}), "ab Xd ef", "Shift+Tab to the previous word"},
      {typed("abc", {0x1E01, kEnter}), "abc", "other control characters are ignored"},
      {{kCtrlP, kCtrlD, kEnter}, "\x04", "Ctrl+P takes a control character literally"},
      {{kCtrlP, kF1, kEnter}, std::string("\0;", 2), "and an extended key as 0 and its scan code"},
      {typed(cp("ÄÖü"), {kEnter}), cp("ÄÖü"), "code-page characters above 127"},
  };
  for (const auto& c : cases) {
    const EditResult r = edit(c.keys);
    EXPECT_EQ(r.endKey, 13) << c.why;
    EXPECT_EQ(r.text, c.text) << c.why;
  }
}

TEST_F(LineEditor, InsertModeIsToggledAndKept) {
  // Ins switches inserting on here and nothing switches it off before the last edit of this test,
  // so the edits in between depend on this one.
  EXPECT_EQ(edit(typed("abc", {kHome, kIns, ch('X'), kEnter})).text, "Xabc");
  EXPECT_TRUE(editSettings().insertMode);
  EXPECT_EQ(edit(typed("abc", {kHome, ch('Y'), kEnter})).text, "Yabc") << "still inserting";
  // Inserting "Z" before "abc" would make four characters; with a maximum of 3 the "c" falls off
  // the end.
  EXPECT_EQ(edit(typed("abc", {kHome, ch('Z'), kEnter}), nullptr, 3).text, "Zab") << "a full field drops its end";
  EXPECT_EQ(edit({kIns, kEnter}).text, "");
  EXPECT_FALSE(editSettings().insertMode);
}

TEST_F(LineEditor, FieldLimits) {
  EXPECT_EQ(edit(typed("abcdef", {kEnter}), nullptr, 3).text, "abc") << "the maximum length";
  // Set up by hand because edit() starts at column 10. Here the prefix stands in column 75 and the
  // field begins at 76, so only columns 76 to 79 take a character: four of the nine.
  for (int i = 0; i < 9; ++i) script->keys({ch('x')});
  script->keys({kEnter});
  editSettings().maxLength = 80;
  editSettings().offerText = false;
  GotoXY(75, 5);
  EXPECT_EQ(EditLine(">").text, "xxxx") << "the right screen edge: typing stops before column 80";
}

TEST_F(LineEditor, EscEndsWithoutAResult) {
  const EditResult r = edit(typed("abc", {kEsc}));
  EXPECT_EQ(r.endKey, 27);
  // writeIndex is the slot for the next stored input and starts at 1, so it would be 2 had the
  // text been kept.
  EXPECT_EQ(editHistory().writeIndex, 1) << "nothing stored";
}

TEST_F(LineEditor, FirstKeyRuleForAnOfferedText) {
  // The first key decides what becomes of the offered text. Right keeps "NAME" and moves from "N"
  // to "A", so the "x" then overwrites the "A" and gives "NxME". Tab, which moves by words
  // elsewhere, counts as a control character here and clears the field.
  struct Case {
    std::vector<KeyCode> keys;
    std::string text;
    char endKey;
    const char* why;
  } cases[] = {
      {typed("x", {kEnter}), "x", 13, "a typed character replaces the offered text"},
      {{kEnter}, "NAME", 13, "Enter keeps it"},
      {{kEnd, ch('S'), kEnter}, "NAMES", 13, "an extended key keeps it"},
      {{kRight, ch('x'), kEnter}, "NxME", 13, "Right keeps it and moves on"},
      {{kBackspace, kEnter}, "", 13, "Backspace clears it"},
      {{kTab, ch('y'), kEnter}, "y", 13, "so does any control character"},
      {{kEsc}, "", 27, "ESC"},
  };
  for (const auto& c : cases) {
    const EditResult r = edit(c.keys, "NAME");
    EXPECT_EQ(r.endKey, c.endKey) << c.why;
    // After ESC only the end key is checked, as the text matters only when Enter ended the edit.
    if (r.endKey == 13) {
      EXPECT_EQ(r.text, c.text) << c.why;
    }
  }
  EXPECT_EQ(edit({kEnter}, "LANGERTEXT", 4).text, "LANG") << "the offered text is cut to the maximum";
}

TEST_F(LineEditor, ColoursOfTheFieldAndTheRestoredLine) {
  SetTextAttr(0x0E);
  GotoXY(10, 5);
  // Writes ">" into the prefix cell but keeps the attribute in its high byte, so the snapshot that
  // follows already looks like the line with its prefix and can be compared with the line after
  // the edit.
  const std::uint16_t prefixCell = static_cast<std::uint16_t>((GetCell(5, 10) & 0xFF00) | '>');
  PutCell(5, 10, prefixCell);
  const ScreenSnapshot withPrefix = snapshot();
  std::vector<std::vector<int>> seen;  // per wait: attributes of columns 10, 11, 12 and 14
  std::vector<std::string> shown;      // per wait: columns 11..14
  script->onWait = [&] {
    seen.push_back({screenAttr(5, 10), screenAttr(5, 11), screenAttr(5, 12), screenAttr(5, 14)});
    shown.push_back(screenText(5, 11, 14));
  };
  const int before14 = screenAttr(5, 14);
  // Row 5, column 10 in the flat cell array: four full rows of 80, then nine cells. The high byte
  // is the attribute.
  const int prefixAttr = withPrefix.cells[4 * 80 + 9] >> 8;
  const EditResult r = edit({kEnd, kEnter}, "ABC");
  EXPECT_EQ(r.text, "ABC");
  // One wait before End and one before Enter, so seen[0] is the field as offered and seen[1] is
  // the field after the first key.
  ASSERT_EQ(seen.size(), 2u);
  // The prefix keeps the cell's colour; the first field cell is 0x17 at once, the offered text
  // is in the text attribute; an extended first key shows it again in the field colour with
  // the end mark after it, as a recalled text, and the End move keeps that look.
  EXPECT_EQ(seen[0], (std::vector<int>{prefixAttr, 0x17, 0x0E, before14}));
  // "ABC" fills columns 11 to 13 and the end mark stands in 14, which is why that column now has
  // the field colour too.
  EXPECT_EQ(seen[1], (std::vector<int>{prefixAttr, 0x17, 0x17, 0x17}));
  EXPECT_EQ(shown[1], "ABC←");
  ScreenSnapshot after = snapshot();
  after.cursorCol = withPrefix.cursorCol;
  EXPECT_EQ(after.cells, withPrefix.cells) << "the line is put back, prefix included";
}

TEST_F(LineEditor, CtrlDRunsTheShellHookAndEditingGoesOn) {
  std::vector<std::pair<int, int>> calls;
  setShellHook([&](int row, int column) { calls.emplace_back(row, column); });
  EXPECT_EQ(edit(typed("ab", {kCtrlD, ch('c'), kEnter})).text, "abc");
  // The hook gets the row and the column where the field starts, 11, although two characters have
  // been typed by then.
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{5, 11}}));
  // The hook refers to the local `calls`, so it must be removed before the test ends; the next
  // edit also needs it gone.
  setShellHook({});
  EXPECT_EQ(edit(typed("ab", {kCtrlD, kEnter})).text, "ab") << "without a hook Ctrl+D does nothing";
}

TEST_F(LineEditor, HistoryRingOfTenSlots) {
  // E1 to E10 fill slots 1 to 10 and E11 wraps round to slot 1. Both indexes then stand at 2, so
  // the first Up steps back to slot 1.
  for (int i = 1; i <= 11; ++i) edit(typed("E" + std::to_string(i), {kEnter}));
  EditHistory& h = editHistory();
  EXPECT_EQ(h.slot(1).str(), "E11") << "the eleventh input overwrites slot 1";
  EXPECT_EQ(h.slot(2).str(), "E2");
  EXPECT_EQ(h.slot(10).str(), "E10");
  EXPECT_EQ(h.writeIndex, 2);
  EXPECT_EQ(h.browseIndex, 2);
  EXPECT_EQ(edit({kUp, kEnter}).text, "E11") << "Up shows the last input";
  // That went to slot 2; back from slot 3 over 2 and 1 to 10.
  EXPECT_EQ(edit({kUp, kUp, kUp, kEnter}).text, "E10");
}

TEST_F(LineEditor, UpInAFreshEditorShowsSlotTen) {
  editHistory().slot(10) = "ZEHN";
  editHistory().slot(2) = "ZWEI";
  std::string shown;
  script->onWait = [&] { shown = screenText(5, 11, 15); };
  // Browsing starts at slot 1: Up wraps to 10, Down wraps back to 1, Down goes to 2 and Up returns
  // to 1. ESC leaves the browse index there.
  EXPECT_EQ(edit({kUp, kDown, kDown, kUp, kEsc}).endKey, 27);
  EXPECT_EQ(editHistory().browseIndex, 1);
  EXPECT_EQ(edit({kUp, kEnter}).text, "ZEHN");
  // `shown` is overwritten at every wait, so it holds the screen from the last one, after Up and
  // before Enter.
  EXPECT_EQ(shown, "ZEHN←") << "a recalled text ends with the end mark";
  // Starts afresh, because the edits above moved the indexes and stored an input; Down has to
  // begin from slot 1 again.
  InitLineEditor();
  editHistory().slot(2) = "ZWEI";
  EXPECT_EQ(edit({kDown, kEnter}).text, "ZWEI") << "Down from slot 1";
}

TEST_F(LineEditor, EndMarkStaysUntilTheTextChanges) {
  struct Case {
    std::vector<KeyCode> keys;  // after Up, before ESC
    std::string shown;          // columns 11..15 at the last wait
    const char* why;
  } cases[] = {
      {{kLeft}, "ZEHN←", "a move keeps it"},
      {{kHome, kTab}, "ZEHN←", "so does a word move"},
      {{kEnd, ch('S')}, "ZEHNS", "typing at the end writes over it"},
      {{kBackspace}, "ZEH", "Backspace changes the text"},
  };
  for (const auto& c : cases) {
    // Each row needs the browse index back at its start, since Up reaches slot 10 only from slot
    // 1.
    InitLineEditor();
    editHistory().slot(10) = "ZEHN";
    std::string shown;
    script->onWait = [&] { shown = screenText(5, 11, 15); };
    std::vector<KeyCode> keys{kUp};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    keys.push_back(kEsc);
    edit(keys);
    EXPECT_EQ(shown.substr(0, c.shown.size()), c.shown) << c.why;
    // The sizes are in UTF-8 bytes and the arrow takes three, so "ZEHN←" has 7 and "ZEHNS" has 5.
    // Only "ZEH" comes in here, where the prefix comparison alone would not notice a mark left
    // behind it.
    if (c.shown.size() < 5) {
      EXPECT_EQ(shown.find("←"), std::string::npos) << c.why;
    }
  }
}

TEST_F(LineEditor, RecalledTextsAreCutAndTheOfferedTextTakesTheBrowseSlot) {
  editHistory().slot(10) = "LANGERTEXT";
  EXPECT_EQ(edit({kUp, kEnter}, nullptr, 4).text, "LANG");
  edit({kEsc}, "ANGEBOT");
  // The edit ended with ESC, so the offered text was put into the slot when it was offered and not
  // by being accepted.
  EXPECT_EQ(editHistory().slot(editHistory().browseIndex).str(), "ANGEBOT");
}

}  // namespace
}  // namespace zk::tui
