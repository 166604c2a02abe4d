// Message, question and input boxes: their layout, colours and placement, the answers they
// give, the observer standing in for the user, and the screen left exactly as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit_fixture.h"
#include "tui/menu_text.h"
#include "tui/messages.h"

namespace zk::tui {
namespace {

using namespace zk::test;

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class Boxes : public ToolkitTest {
 protected:
  // Columns from..to of the screen lines first..last (from 1) as the user saw them at the
  // first idle wait.
  void captureLines(int first, int last, int from, int to) {
    lines.clear();
    script->onWait = [=, this] {
      if (!lines.empty()) return;
      for (int r = first; r <= last; ++r) lines.push_back(screenText(r, from, to));
    };
  }
  std::vector<std::string> lines;
};

TEST_F(Boxes, EmptyMessageStillShowsTheBox) {
  int pointerLine = 0, pointerColumn = 0;
  std::vector<int> attrs;
  script->onWait = [&] {
    for (int r = 10; r <= 15; ++r) lines.push_back(screenText(r, 35, 43));
    pointerLine = mouse().line;
    pointerColumn = mouse().column;
    attrs = {screenAttr(10, 35), screenAttr(14, 37)};
    script->onWait = nullptr;
  };
  script->keys({ch('x')});
  ShowText("");
  EXPECT_EQ(lines, (std::vector<std::string>{"╔Meldung╗", "║       ║", "║       ║", "║       ║", "║ OK (√)║", "╚═══════╝"}));
  EXPECT_EQ(attrs, (std::vector<int>{0xD0, 0xD0}));
  EXPECT_EQ(pointerLine, 14) << "the pointer waits on the OK line";
  EXPECT_EQ(pointerColumn, 41);
}

TEST_F(Boxes, MessageJoinsItsThreePartsAndCentres) {
  // Lines: title, blank, "Datei:ABC", " nicht lesbar", blank, OK: height 7 and width 15, so
  // line (25 - 7) / 2 + 1 = 10 and column (80 - 15) / 2 = 32.
  captureLines(10, 16, 32, 46);
  script->keys({kEnter});
  ShowMessage("Datei:", "ABC", "\\ nicht lesbar");
  EXPECT_EQ(lines, (std::vector<std::string>{"╔═══Meldung═══╗", "║             ║", "║Datei:ABC    ║",
                                             "║ nicht lesbar║", "║             ║", "║ OK (√)      ║",
                                             "╚═════════════╝"}));
}

// A result's message: the text, a blank line and the keys line instead of OK; the keys line,
// the widest, keeps a blank before the frame. Enter (and any other key) opens the table, ESC not.
TEST_F(Boxes, AResultMessageNamesItsKeysAndKeepsItsFrameApart) {
  const struct {
    KeyCode key;
    bool table;
  } cases[] = {{kEnter, true}, {ch('x'), true}, {kEsc, false}};
  for (const auto& c : cases) {
    captureLines(10, 16, 1, 80);
    script->keys({c.key});
    EXPECT_EQ(ShowResultMessage(" KMO = 0.92 "), c.table) << c.key;
    std::string keysLine;
    for (const std::string& l : lines)
      if (l.find("Enter: Tabelle") != std::string::npos) keysLine = l;
    EXPECT_NE(keysLine.find("║ Enter: Tabelle  ESC: nur Meldung ║"), std::string::npos) << keysLine;
  }
}

TEST_F(Boxes, NoteHasItsTitleItsColourAndSitsOneLineHigher) {
  // Lines: "Hinweis", "Alles gut   ", blank, OK: height 5 and width 14, so line
  // (25 - 5) / 2 = 10 (a message would be on 11) and column 33.
  int attr = 0;
  captureLines(10, 11, 33, 46);
  const auto capture = script->onWait;
  script->onWait = [&] {
    capture();
    attr = screenAttr(10, 33);
  };
  script->keys({kEnter});
  ShowNote("Hinweis\\Alles gut   ");
  EXPECT_EQ(lines, (std::vector<std::string>{"╔══Hinweis═══╗", "║Alles gut   ║"}));
  EXPECT_EQ(attr, 0x9E);
}

TEST_F(Boxes, EveryBoxLeavesTheScreenAsItWas) {
  struct Case {
    const char* name;
    std::function<void(ScriptBackend&)> script;
    std::function<void()> show;
  } cases[] = {
      {"ShowText", [](ScriptBackend& s) { s.keys({ch('x')}); }, [] { ShowText("Hallo"); }},
      {"ShowMessage by click", [](ScriptBackend& s) { s.click(5, 5, 1); }, [] { ShowMessage("a", "b", "c"); }},
      {"ShowNote", [](ScriptBackend& s) { s.keys({kEnter}); }, [] { ShowNote("Titel\\Text"); }},
      {"Confirm", [](ScriptBackend& s) { s.keys({ch('j')}); },
       [] { Confirm("Achtung:", " \\  Beenden? \\ \\   #nein \\   #ja "); }},
      {"ConfirmWarning", [](ScriptBackend& s) { s.keys({kDown, kEsc}); }, [] { ConfirmWarning("Test"); }},
      {"InputFileName", [](ScriptBackend& s) { s.keys({ch('a'), kEnter}); },
       [] {
         std::string n = "ALT";
         InputFileName("Datei", n);
       }},
      {"InputValue", [](ScriptBackend& s) { s.keys({kEsc}); },
       [] {
         std::string t = "1";
         InputValue(t, " Anzahl Achsen? ", 3, 35, 12);
       }},
  };
  for (const auto& c : cases) {
    HideCursor();
    GotoXY(7, 3);
    const ScreenSnapshot before = snapshot();
    const std::uint8_t attr = TextAttr();
    c.script(*script);
    c.show();
    EXPECT_EQ(snapshot(), before) << c.name;
    EXPECT_EQ(TextAttr(), attr) << c.name;
    EXPECT_EQ(AreaStackDepth(), 0u) << c.name;
    EXPECT_EQ(colourWords().menuAttr, 0x8700) << c.name << ": the toolkit's colours are back";
    EXPECT_EQ(colourWords().hotKeyDelta, 0xFB00) << c.name;
  }
}

TEST_F(Boxes, OutsideTextShowsAsItIsAndALongPathLosesItsMiddle) {
  // A path of 100 characters with "#" and "\\" in it: the box keeps its right frame on the
  // screen, the path keeps its head and tail, and "#" and "\\" show as themselves.
  const std::string path = "/home/a#b\\c/" + std::string(80, 'x') + "/ende#1.TXT";
  captureLines(1, 25, 1, 80);
  script->keys({kEnter});
  ShowText(" Datei \"" + Verbatim(path) + "\" konnte nicht geschrieben werden: \\ " + Verbatim("kein\\Platz #2"));
  std::string pathLine, reasonLine;
  for (const std::string& l : lines) {
    if (l.find("Datei \"") != std::string::npos) pathLine = l;
    if (l.find("kein") != std::string::npos) reasonLine = l;
  }
  ASSERT_FALSE(pathLine.empty());
  const std::string shown = pathLine.substr(0, pathLine.rfind("║") + std::string("║").size());
  EXPECT_EQ(shown.rfind("║ Datei \"/home/a#b\\c/xxx", 0), 0u) << pathLine;
  EXPECT_NE(shown.find("x...x"), std::string::npos) << pathLine;
  EXPECT_NE(shown.find("/ende#1.TXT\" konnte nicht geschrieben werden: ║"), std::string::npos) << pathLine;
  EXPECT_NE(reasonLine.find(" kein\\Platz #2"), std::string::npos) << "a \\ inside outside text breaks no line";

  // Without outside text the line loses its own middle.
  std::vector<std::string> seen;
  setMessageObserver([&](std::string_view t) { seen.emplace_back(t); });
  ShowText(std::string(50, 'a') + std::string(50, 'b'));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], std::string(37, 'a') + "..." + std::string(38, 'b'));
  setMessageObserver(nullptr);
}

TEST_F(Boxes, QuestionInWarningColours) {
  std::vector<int> attrs;
  script->onWait = [&] {
    for (int r = 1; r <= 25; ++r)
      for (int c = 2; c + 4 <= 80; ++c)  // the word and the cells on both sides lie on the line
        if (screenText(r, c, c + 3) == "nein") attrs = {screenAttr(r, c - 1), screenAttr(r, c + 1), screenAttr(r, c)};
  };
  script->keys({kEsc});
  EXPECT_EQ(Confirm("Achtung:", " \\  Wollen Sie wirklich das Programm beenden? \\ \\                  #nein \\                  #ja "), 27);
  // The blank before the current item, its plain and its hot letter (0x40 - 0x80 highlight).
  EXPECT_EQ(attrs, (std::vector<int>{0x4F, (0x4F - 0x80) & 0xFF, (0x40 - 0x80) & 0xFF}));
}

TEST_F(Boxes, ConfirmAnswers) {
  const std::string quit = " \\  Wollen Sie wirklich das Programm beenden? \\ \\                  #nein \\                  #ja ";
  struct Case {
    std::vector<KeyCode> keys;
    char code;
  } cases[] = {{{kEnter}, 'N'}, {{ch('j')}, 'J'}, {{kDown, kEnter}, 'J'}, {{kEsc}, 27}, {{kBackspace}, 8}};
  for (const auto& c : cases) {
    for (KeyCode k : c.keys) script->keys({k});
    EXPECT_EQ(Confirm("Achtung:", quit), c.code);
  }
}

TEST_F(Boxes, ConfirmOverwriteIsTrueForBothJs) {
  struct Case {
    std::vector<KeyCode> keys;
    bool overwrite;
    const char* why;
  } cases[] = {
      {{ch('J')}, true, "J: the first J is \"ja\""},
      {{ch('j')}, true, "j"},
      {{kDown, kEnter}, true, "Enter on \"ja\""},
      {{kDown, kDown, kEnter}, true, "Enter on \"Ja\" of the last line"},
      {{kEnd, kLeft, kEnter}, true, "\"Ja\" reached from the other side"},
      {{kEnter}, false, "Enter on \"nein\""},
      {{ch('N')}, false, "N"},
      {{ch('n')}, false, "n"},
      {{kEnd, kEnter}, false, "\"Nein\""},
      {{kEsc}, false, "ESC"},
  };
  for (const auto& c : cases) {
    for (KeyCode k : c.keys) script->keys({k});
    EXPECT_EQ(ConfirmOverwrite(), c.overwrite) << c.why;
  }
}

// The question before a file is replaced: its widest line keeps a blank before the frame.
TEST_F(Boxes, ConfirmOverwriteKeepsABlankBeforeTheFrame) {
  captureLines(1, 25, 1, 80);
  script->keys({kEsc});
  EXPECT_FALSE(ConfirmOverwrite());
  std::string line;
  for (const std::string& l : lines)
    if (l.find("Datei ist bereits vorhanden.") != std::string::npos) line = l;
  EXPECT_NE(line.find("║ Datei ist bereits vorhanden. ║"), std::string::npos) << line;
}

TEST_F(Boxes, ObserverStandsInForTheUser) {
  std::vector<std::string> seen;
  setMessageObserver([&](std::string_view t) { seen.emplace_back(t); });
  const ScreenSnapshot before = snapshot();
  ShowMessage("a", "b", "c");
  ShowNote("Notiz");
  EXPECT_EQ(Confirm("T", "Frage"), 27);
  EXPECT_FALSE(ConfirmOverwrite());
  std::string name = "ALT";
  EXPECT_FALSE(InputFileName("Datei", name));
  EXPECT_FALSE(InputValue(name, "Wert", 5, 10, 10));
  WaitEnter();
  EXPECT_EQ(name, "ALT");
  EXPECT_EQ(snapshot(), before);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], "abc");
  EXPECT_EQ(seen[1], "Notiz");
  EXPECT_EQ(seen[2], "T\\Frage");
  setMessageObserver(nullptr);
}

TEST_F(Boxes, InputFileNameLayoutAndFirstKeyRule) {
  struct Case {
    std::vector<KeyCode> keys;
    bool ok;
    std::string name;
    const char* why;
  } cases[] = {
      {{ch('X'), ch('Y'), kEnter}, true, "XY", "the first typed character replaces the offered name"},
      {{kEnd, ch('2'), kEnter}, true, "DATEN2", "End keeps it"},
      {{kEnter}, true, "DATEN", "Enter keeps it"},
      {{kBackspace, kEnter}, true, "", "Backspace as the first key empties the field"},
      {{ch('X'), kEsc}, false, "DATEN", "ESC leaves the name"},
  };
  for (const auto& c : cases) {
    captureLines(10, 12, 9, 80);
    for (KeyCode k : c.keys) script->keys({k});
    std::string name = "DATEN";
    EXPECT_EQ(InputFileName("Angabe ohne Extension", name), c.ok) << c.why;
    EXPECT_EQ(name, c.name) << c.why;
    // Width 72 at column 10 would stick out: the box starts in column 9.
    EXPECT_EQ(lines[0], "╔" + repeat("═", 23) + " Angabe ohne Extension " + repeat("═", 24) + "╗") << c.why;
    EXPECT_EQ(lines[1], "║    Dateiname eingeben:(^D:Dos)" + std::string(39, ' ') + "║") << c.why;
    const std::string field = "║  ►DATEN ";
    EXPECT_EQ(lines[2].substr(0, field.size()), field) << c.why;
    EXPECT_TRUE(CursorHidden());
  }
}

TEST_F(Boxes, InputFileNameHoldsLongNamesAndScrollsBeforeTheFrame) {
  // The box stands in columns 9..80; the field shows columns 13..79. A name longer than that
  // is kept whole and scrolls, the cursor staying in view and the frame whole.
  std::string digits;
  for (int i = 0; i < 100; ++i) digits += static_cast<char>('0' + i % 10);
  std::string right;
  int cursorColumn = 0;
  script->onWait = [&] {
    right = screenText(12, 77, 80);
    cursorColumn = WhereX();
  };
  script->text(digits);
  script->keys({kEnter});
  std::string name;
  EXPECT_TRUE(InputFileName("Datei?", name));
  EXPECT_EQ(name, digits);
  EXPECT_EQ(right, "89 ║") << "the last characters typed are in view, the frame stays whole";
  EXPECT_EQ(cursorColumn, 79);

  // A long name offered (from the command line, say) comes back whole on Enter.
  const std::string offered = "/ein/sehr/langer/pfad/" + digits + "/DATEN";
  script->keys({kEnter});
  name = offered;
  EXPECT_TRUE(InputFileName("Datei?", name));
  EXPECT_EQ(name, offered);
}

TEST_F(Boxes, InputValuePlacesItsFieldInTheBox) {
  captureLines(10, 12, 1, 30);
  script->keys({ch('N'), ch('e'), ch('u'), kEnter});
  std::string text = "Alt";
  HideCursor();
  EXPECT_TRUE(InputValue(text, "Datenbasis der Datei:", 74, 2, 10));
  EXPECT_EQ(text, "Neu");
  // Width 80: the box moves to column 1; the "►" stands (80 - 74 - 2) / 2 = 2 columns in.
  EXPECT_EQ(lines[0], "╔" + repeat("═", 27) + " D");
  EXPECT_EQ(lines[1], "║ ►Alt" + std::string(24, ' ')) << "height 3: the field is on the blank line";
  EXPECT_TRUE(CursorHidden()) << "hidden again as it was";
}

TEST_F(Boxes, InputValueWidthLimitsTheFieldAndNotLaterFileNames) {
  script->keys({ch('1'), ch('2'), ch('3'), ch('4'), kEnter});
  std::string value = "2";
  EXPECT_TRUE(InputValue(value, " Anzahl Achsen? ", 3, 35, 12));
  EXPECT_EQ(value, "123");
  script->text("LANGERNAME");
  script->keys({kEnter});
  std::string name;
  EXPECT_TRUE(InputFileName("Datei?", name));
  EXPECT_EQ(name, "LANGERNAME");
}

TEST_F(Boxes, WaitEnterDropsTypeAheadAndWaitsForEnter) {
  platform::pushKey(kEnter);  // typed ahead: dropped
  script->keys({ch('a'), kEsc, kEnter});
  WaitEnter();
  EXPECT_TRUE(script->used());
  EXPECT_FALSE(platform::pushedKeyPending());
}

}  // namespace
}  // namespace zk::tui
