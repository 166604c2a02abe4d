// Compiling menu texts: sizes, hot-key tables, the drawn frame and the limits of the grammar.
// Placing and running compiled records is tested in menu_runners_test.cpp.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "tui/colours.h"
#include "tui/menu_text.h"

namespace zk::tui {
namespace {

// Characters of record line r as UTF-8, for readable comparisons.
std::string lineText(const MenuRecord& m, int r) {
  std::string bytes;
  for (int c = 1; c <= m.width; ++c) bytes += static_cast<char>(m.cell(r, c) & 0xFF);
  return toUtf8(bytes);
}
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}
int attrAt(const MenuRecord& m, int r, int c) { return m.cell(r, c) >> 8; }

class MenuText : public ::testing::Test {
 protected:
  void SetUp() override { InitColours(false); }
  MenuRef ref;
};

TEST_F(MenuText, InfoMenuGeometryAndHotKeys) {
  CompileMenu(ref, cp("Info\\ \\  #Bedienungshinweise   \\ \\  #Menuepunkte \\ \\  #Info über Methoden \\ \\"));
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->height, 9);
  EXPECT_EQ(ref->width, 25);
  EXPECT_EQ(ref->hotKeys, "BMI");
  EXPECT_EQ(ref->hotLines, (std::vector<int>{2, 4, 6}));
  EXPECT_EQ(ref->hotColumns, (std::vector<int>{3, 3, 3}));
  EXPECT_EQ(lineText(*ref, 1), "╔═════════Info══════════╗");
  EXPECT_EQ(lineText(*ref, 2), "║                       ║");
  EXPECT_EQ(lineText(*ref, 3), "║  Bedienungshinweise   ║");
  EXPECT_EQ(lineText(*ref, 7), "║  Info über Methoden   ║");
  EXPECT_EQ(lineText(*ref, 9), "╚═══════════════════════╝");
  // The hot-key letter sits behind the frame: record column hotColumns + 1.
  EXPECT_EQ(attrAt(*ref, 3, 4), 0x8C);
  EXPECT_EQ(attrAt(*ref, 3, 5), 0x87);
  EXPECT_EQ(attrAt(*ref, 1, 1), 0x87);
}

TEST_F(MenuText, TitleWiderThanEveryLineHasNoDoubleRuleBesideIt) {
  CompileMenu(ref, "Ein langer Titel\\#ab\\");
  EXPECT_EQ(ref->width, 18);
  EXPECT_EQ(lineText(*ref, 1), "╔Ein langer Titel╗");
  EXPECT_EQ(lineText(*ref, 2), "║ab              ║");
}

TEST_F(MenuText, SeparatorLinesAndCaptions) {
  CompileMenu(ref, cp("Umgebung\\ #Dos-Shell      \\─\\── Betriebssystem ─\\-\\ #Ende\\"));
  ASSERT_EQ(ref->width, 21);
  EXPECT_EQ(lineText(*ref, 3), "╟" + repeat("─", 19) + "╢");
  EXPECT_EQ(lineText(*ref, 4), "╟── Betriebssystem ─╢");
  EXPECT_EQ(lineText(*ref, 5), "╟-" + repeat("─", 18) + "╢");
  EXPECT_EQ(ref->hotKeys, "DE");
  EXPECT_EQ(ref->hotLines, (std::vector<int>{1, 5}));
}

TEST_F(MenuText, LineBreaksAndEmptyLines) {
  struct Case {
    const char* text;
    int height;  // text lines + 1
    int width;
  } cases[] = {
      {"T", 2, 3},            // a missing final "\" is added
      {"T\\", 2, 3},          // the same text written with it
      {"T\\\\", 3, 3},        // two breaks in a row make an empty line
      {"", 2, 2},             // an empty text is an empty title
      {"T\\abcd\\x", 4, 6},   // the longest line sets the width
  };
  for (const auto& c : cases) {
    CompileMenu(ref, c.text);
    EXPECT_EQ(ref->height, c.height) << c.text;
    EXPECT_EQ(ref->width, c.width) << c.text;
  }
}

TEST_F(MenuText, PiecesAreJoinedWithoutSeparator) {
  CompileMenu(ref, "Ti", "tel\\#Ei", "ns\\");
  EXPECT_EQ(lineText(*ref, 1), "╔Titel╗");
  EXPECT_EQ(lineText(*ref, 2), "║Eins ║");
  EXPECT_EQ(ref->hotKeys, "E");
}

TEST_F(MenuText, HotKeysAreUpperCasedGermanStyle) {
  CompileMenu(ref, cp("T\\#äpfel\\#öl\\#über\\#zahl\\#1 Eins\\"));
  EXPECT_EQ(ref->hotKeys, cp("ÄÖÜZ1"));
}

TEST_F(MenuText, VerticalMenuTakesTheLastMarkOfALineGridTakesEvery) {
  CompileMenu(ref, "T\\#a #b\\");
  EXPECT_EQ(ref->hotKeys, "B");
  EXPECT_EQ(ref->hotColumns, (std::vector<int>{3}));
  EXPECT_EQ(attrAt(*ref, 2, 2), 0x87);  // the first letter is plain text
  EXPECT_EQ(attrAt(*ref, 2, 4), 0x8C);

  CompileGrid(ref, "T\\#a #b\\ #c\\");
  EXPECT_EQ(ref->hotKeys, "ABC");
  EXPECT_EQ(ref->hotLines, (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(ref->hotColumns, (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(attrAt(*ref, 2, 2), 0x8C);
  EXPECT_EQ(attrAt(*ref, 2, 4), 0x8C);
}

TEST_F(MenuText, OptionMarkPositionsPerLine) {
  CompileMenu(ref, cp(" Optionen \\ \\ Länge: #Normal  √Standard \\─\\"));
  EXPECT_EQ(ref->spans, (std::vector<int>{0, 0, 17, 0}));
  EXPECT_EQ(lineText(*ref, 3), "║ Länge: Normal  √Standard ║");
}

TEST_F(MenuText, LimitsOfLinesAndHotKeys) {
  std::string text = "T\\";
  for (int i = 0; i < 60; ++i) text += "#x\\";
  CompileMenu(ref, text);
  EXPECT_EQ(ref->height, kMaxMenuLines + 1);
  EXPECT_EQ(ref->itemCount(), kMaxMenuLines - 1);

  std::string grid = "T\\";
  for (int i = 0; i < 60; ++i) grid += "#y";
  CompileGrid(ref, grid);
  EXPECT_EQ(ref->itemCount(), kMaxHotKeys);

  CompileMenu(ref, std::string(3000, 'a'));
  EXPECT_EQ(ref->width, static_cast<int>(kMaxMenuTextLength) + 2);
}

TEST_F(MenuText, MarksAndColoursComeFromTheColourWordsInForce) {
  colourWords().menuAttr = 0xD000;
  CompileMenu(ref, "T\\#a\\");
  EXPECT_EQ(attrAt(*ref, 1, 1), 0xD0);
  EXPECT_EQ(attrAt(*ref, 2, 2), (0xD0 - 0xFB) & 0xFF);
}

TEST_F(MenuText, BarColumnsSpansAndPadding) {
  // "(1) " is not selectable; the items follow one another without gaps.
  CompileBar(ref, "(1) \\#Datei \\ #Rotationen \\E#nde");
  EXPECT_EQ(ref->height, 1);
  EXPECT_EQ(ref->width, 80);
  EXPECT_EQ(ref->hotKeys, "DRN");
  // Letters at 5, 12, 24; then the first column after the last selectable item.
  EXPECT_EQ(ref->hotLines, (std::vector<int>{5, 12, 24, 27}));
  EXPECT_EQ(ref->spans, (std::vector<int>{5, 11, 23, 10, 22, 26}));
  EXPECT_EQ(lineText(*ref, 1).substr(0, 27), "(1) Datei  Rotationen Ende ");
  EXPECT_EQ(lineText(*ref, 1).size(), 80u);
  EXPECT_EQ(attrAt(*ref, 1, 12), 0x8C);
  EXPECT_EQ(attrAt(*ref, 1, 80), 0x87);
}

TEST_F(MenuText, FreeMenuLeavesNoRecord) {
  CompileMenu(ref, "T\\#a\\");
  FreeMenu(ref);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace zk::tui
