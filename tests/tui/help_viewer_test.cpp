// The help viewer: indexing help texts (line ends, the 800-line and 255-byte limits, the header
// line, colours carried from line to line), the colour escapes within a line, and the viewer
// itself driven by keys: frame, paging, section jumps, the program screen on F1, the file
// search with its messages, and the screen given back exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/files.h"
#include "toolkit_fixture.h"
#include "tui/help_text.h"
#include "tui/help_viewer.h"

namespace zk::tui {
namespace {

using namespace zk::test;
namespace fs = std::filesystem;

// --- indexing --------------------------------------------------------------------------------

std::vector<std::string> linesOf(const HelpDoc& doc) {
  std::vector<std::string> out;
  // Lines count from 1, so the loop includes lineCount() itself. Each line is copied into its own
  // string, which leaves the result independent of the document.
  for (int k = 1; k <= doc.lineCount(); ++k) out.emplace_back(doc.line(k));
  return out;
}

// One row of the table below: `bytes` is indexed as a whole file and must come out as exactly
// `lines`, while `what` names the row in a failure message.
struct LineEndCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(HelpIndex, SplitsLinesAtTheirEnds) {
  const LineEndCase cases[] = {
      {"CR LF", "eins\r\nzwei\r\n", {"eins", "zwei"}},
      {"last line without an end", "eins\r\nzwei", {"eins", "zwei"}},
      {"LF alone, as Linux editors write", "eins\nzwei\n", {"eins", "zwei"}},
      {"a CR alone ends a line and keeps the next byte", "eins\rzwei", {"eins", "zwei"}},
      {"empty lines between", "a\r\n\r\n\r\nb", {"a", "", "", "b"}},
      {"an empty file has no line", "", {}},
      {"one line end is one empty line", "\r\n", {""}},
  };
  for (const auto& c : cases) {
    // Both objects are new for each row because IndexHelpText also writes to the colours it is
    // given, and a header line's colours would otherwise reach the next row.
    HelpDoc doc;
    HelpColours colours;
    IndexHelpText(doc, c.bytes, colours);
    EXPECT_EQ(linesOf(doc), c.lines) << c.what;
    EXPECT_FALSE(doc.colourCodes) << c.what;
  }
}

TEST(HelpIndex, KeepsTheFirst800LinesAnd255BytesOfALine) {
  std::string text;
  for (int i = 1; i <= 1000; ++i) text += "Zeile " + std::to_string(i) + "\r\n";
  HelpDoc doc;
  HelpColours colours;
  IndexHelpText(doc, text, colours);
  ASSERT_EQ(doc.lineCount(), 800);
  EXPECT_EQ(doc.line(800), "Zeile 800");

  // The same document is indexed a second time. A count of 2 also proves that the 800 earlier
  // lines are gone and were not added to.
  IndexHelpText(doc, std::string(300, 'x') + "\r\nnach", colours);
  ASSERT_EQ(doc.lineCount(), 2);
  EXPECT_EQ(doc.line(1), std::string(255, 'x'));
  EXPECT_EQ(doc.line(2), "nach") << "the cut part of a long line does not become a line";
}

TEST(HelpIndex, WithoutHeaderEveryLineStartsInTheDefaultColours) {
  HelpDoc doc;
  HelpColours colours;
  // The literal is split before the 4 because a hex escape in C++ takes in every hex digit that
  // follows: "\x014" would be one character. No split is needed before ">", which is not a hex
  // digit.
  IndexHelpText(doc, "a\x01" "4\x01>b\r\nc\r\n", colours);
  EXPECT_EQ(doc.escapes.fg, '\x01');
  EXPECT_EQ(doc.escapes.bg, '\x02');
  EXPECT_EQ(doc.escapes.marker, 'D');
  // An attribute holds the background in its high four bits and the foreground in its low four, so
  // 0x70 is background 7 with foreground 0.
  EXPECT_EQ(doc.startAttr(1), 0x70);
  EXPECT_EQ(doc.startAttr(2), 0x70) << "no colour is carried without a header line";
}

TEST(HelpIndex, HeaderLineSetsEscapesAndDefaultColours) {
  // A header is "#", the foreground escape, the background escape, the section marker and then,
  // optionally, one hex digit each for background and foreground. "D1F" therefore ends in the
  // attribute 0x1F. The digits count only when the line is exactly six characters long.
  struct Case {
    const char* what;
    std::string header;
    HelpEscapes escapes;
    int attr;
  } cases[] = {
      {"six characters: background 1, foreground F", "#\x01\x02" "D1F", {'\x01', '\x02', 'D'}, 0x1F},
      {"letters in any case", "#\x01\x02" "Dae", {'\x01', '\x02', 'D'}, 0xAE},
      {"a character outside the digits is colour 0", "#\x01\x02" "D70", {'\x01', '\x02', 'D'}, 0x70},
      {"four characters: other escapes, colours kept", "#~^S", {'~', '^', 'S'}, 0x70},
      {"seven characters: no colours", "#\x01\x02" "D1F ", {'\x01', '\x02', 'D'}, 0x70},
  };
  for (const auto& c : cases) {
    HelpDoc doc;
    HelpColours colours;
    IndexHelpText(doc, c.header + "\r\nText\r\n", colours);
    EXPECT_TRUE(doc.colourCodes) << c.what;
    EXPECT_EQ(doc.escapes.fg, c.escapes.fg) << c.what;
    EXPECT_EQ(doc.escapes.bg, c.escapes.bg) << c.what;
    EXPECT_EQ(doc.escapes.marker, c.escapes.marker) << c.what;
    // The default is read from `colours`, the caller's object, because the header changes it
    // there. This is how one help file's colours reach the next.
    EXPECT_EQ(colours.defaultAttr(), c.attr) << c.what;
    EXPECT_EQ(doc.line(1), "") << c.what << ": the header line is shown empty";
    EXPECT_EQ(doc.startAttr(2), c.attr) << c.what;
  }
}

TEST(HelpIndex, HeaderCarriesTheColourSetBeforeTheFirstGreaterSign) {
  HelpDoc doc;
  HelpColours colours;
  IndexHelpText(doc,
                "#\x01\x02" "D70\r\n"
                "Text \x01" "4\x01> rot ab hier\r\n"   // foreground 4 from the next line on
                "noch rot\r\n"
                "\x02" "1\x02> und Grund blau\r\n"      // background 1 as well
                "a->b, kein Wechsel\r\n"                // ">" after an ordinary character
                "Ende\r\n",
                colours);
  const std::vector<int> expected = {0x70, 0x70, 0x74, 0x74, 0x14, 0x14};
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(doc.startAttr(k), expected[static_cast<std::size_t>(k - 1)]) << "line " << k;
}

TEST(HelpIndex, SectionLinesHoldTheBackgroundEscapeAndTheMarker) {
  HelpDoc doc;
  HelpColours colours;
  IndexHelpText(doc, "\x02" "D Abschnitt\r\nD ohne Escape\r\nam Ende \x02\r\nx\x02" "Dy\r\n", colours);
  EXPECT_TRUE(doc.isSectionLine(1));
  EXPECT_FALSE(doc.isSectionLine(2));
  EXPECT_FALSE(doc.isSectionLine(3));
  EXPECT_TRUE(doc.isSectionLine(4));
}

// --- escapes within a line -------------------------------------------------------------------

struct Shown {
  // The two members run in parallel: attrs[i] is the colour of chars[i]. Escape sequences add to
  // neither, so their lengths stay equal.
  std::string chars;
  std::vector<int> attrs;
};

// Collects what WalkHelpLine hands to its callback, one call for each visible character. `colours`
// is taken by reference so that the default and saved colours a line leaves behind are there for
// the next call; `start` is the attribute the line begins with.
Shown walk(std::string_view line, HelpColours& colours, std::uint8_t start = 0x70) {
  Shown s;
  WalkHelpLine(line, HelpEscapes{}, colours, start, [&](char c, std::uint8_t a) {
    s.chars += c;
    s.attrs.push_back(a);
  });
  return s;
}

TEST(HelpEscapes, ChangeTheColoursOfTheFollowingCharacters) {
  // Setting a colour saves the one it replaces. In the "!" row, foreground 4 gives way to 2, so
  // "a" is 0x72; "!" goes to the default 0 and saves the 2, so "b" is 0x70; "<" fetches the 2 back
  // and "c" is 0x72 again.
  struct Case {
    const char* what;
    std::string line;
    std::string chars;
    std::vector<int> attrs;
  } cases[] = {
      {"plain text", "ab", "ab", {0x70, 0x70}},
      {"a digit sets the foreground", "a\x01" "4b", "ab", {0x70, 0x74}},
      {"letters in any case", "\x01" "cb\x01" "Fc", "bc", {0x7C, 0x7F}},
      {"< goes back to the saved foreground", "\x01" "4a\x01<b", "ab", {0x74, 0x70}},
      {"! goes to the default foreground", "\x01" "4\x01" "2a\x01!b\x01<c", "abc", {0x72, 0x70, 0x72}},
      {"another character gives foreground 0", "\x01" "4\x01zb", "b", {0x70}},
      {"the escape twice shows the escape", "\x01\x01" "a", "\x01" "a", {0x70, 0x70}},
      {"background escapes in steps of 16", "\x02" "8a\x02<b", "ab", {0x80, 0x70}},
      {"the section marker is background 13", "\x02" "DTitel", "Titel", {0xD0, 0xD0, 0xD0, 0xD0, 0xD0}},
      {"an escape at the end of the line names nothing", "a\x01", "a", {0x70}},
  };
  for (const auto& c : cases) {
    // A new object for each row, because saved and default colours outlast a call and would change
    // what "<" and "!" give in the next row.
    HelpColours colours;
    const Shown s = walk(c.line, colours);
    EXPECT_EQ(s.chars, c.chars) << c.what;
    EXPECT_EQ(s.attrs, c.attrs) << c.what;
  }
}

TEST(HelpEscapes, GreaterSignMakesTheCurrentColourTheDefault) {
  HelpColours colours;
  walk("\x01" "4\x01>", colours);
  EXPECT_EQ(colours.defaultFg, 4);
  // The line starts at 0x70 and switches to foreground 2, yet "!" leads to 4, the default that the
  // first call stored in `colours`, and not to the 0 the line began with.
  EXPECT_EQ(walk("\x01" "2\x01!x", colours).attrs, (std::vector<int>{0x74}));
  // The "!" of the previous call replaced foreground 2 and saved it, so "<" at the very start of a
  // new line brings back 2.
  EXPECT_EQ(walk("\x01<y", colours).attrs, (std::vector<int>{0x72})) << "the saved colour survives the line";
}

// --- the viewer ------------------------------------------------------------------------------

// Screen line `row` (from 1) of a snapshot as UTF-8.
std::string rowText(const ScreenSnapshot& s, int row, int from = 1, int to = 80) {
  std::string out;
  // A cell has its character in the low byte and its attribute in the high byte. Cells lie row
  // after row, 80 to a row, while rows and columns count from 1: row 3, column 1 is cell 160.
  for (int c = from; c <= to; ++c) out += static_cast<char>(s.cells[static_cast<std::size_t>((row - 1) * 80 + c - 1)] & 0xFF);
  return toUtf8(out, true);
}
int rowAttr(const ScreenSnapshot& s, int row, int col) {
  return s.cells[static_cast<std::size_t>((row - 1) * 80 + col - 1)] >> 8;
}

std::string numberedLines(int count, const std::vector<int>& sections = {}) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "Zeile %03d", i);
    const bool section = std::find(sections.begin(), sections.end(), i) != sections.end();
    // The escape and marker take no screen column, so the number stands in columns 7 to 9 in
    // section lines too. Together with the three fixed digits from "%03d" this is what top()
    // depends on.
    text += (section ? "\x02" "D" : "") + std::string(name) + "\r\n";
  }
  return text;
}

// Fixture for tests that run the real viewer on a file. Keys are queued beforehand, the viewer
// runs until it leaves, and the tests then look at the recorded frames.
class HelpViewer : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    InitHelpViewer();
    SetHelpHeader("Kopfzeile");
    // The process id keeps test programs that run at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("zk-help-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Taken before a viewer opens, as the reference for checking that the screen is given back.
    before = snapshot();
    // Runs whenever the viewer waits for input, so a frame shows the result of all keys before it.
    // With n keys and the closing ESC there are n + 1 frames.
    script->onWait = [this] { frames.push_back(snapshot()); };
  }
  void TearDown() override {
    ToolkitTest::TearDown();
    // The observer set by HelpSearch captures its fixture object, so it must be removed before
    // that object is destroyed.
    setMessageObserver(nullptr);
    fs::remove_all(dir);
  }
  std::string file(const std::string& name, const std::string& bytes) {
    // Binary mode keeps the CR and LF bytes exactly as given. The stream is a temporary and closes
    // at the end of this statement, so the file is complete before its path is returned.
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  }
  // Shows `bytes` from a file, typing `keys` and then ESC; frames[i] is the screen before key i.
  void view(const std::string& bytes, std::initializer_list<KeyCode> keys) {
    script->keys(keys);
    // ShowHelpFile returns only once the viewer is left, so the ESC has to be in the queue before
    // the call.
    script->keys({kEsc});
    ShowHelpFile(file("TEST.HLP", bytes));
  }
  // The number in "Zeile NNN" on window line 2 of frame i: the first line shown.
  int top(std::size_t i, int row = 2) const { return std::stoi(rowText(frames.at(i), row, 7, 9)); }

  fs::path dir;
  ScreenSnapshot before;
  std::vector<ScreenSnapshot> frames;
};

TEST_F(HelpViewer, ShowsFrameAndTextAndGivesTheScreenBack) {
  view("erste Zeile\r\nzweite \x01" "4rot\x01< Zeile\r\n", {});
  ASSERT_EQ(frames.size(), 1u);
  const ScreenSnapshot& f = frames[0];
  // Four blanks, nine letters and 67 blanks make up the full 80 columns.
  EXPECT_EQ(rowText(f, 1), "    Kopfzeile" + std::string(67, ' '));
  EXPECT_EQ(rowAttr(f, 1, 1), 0x17);
  EXPECT_EQ(rowText(f, 2), "erste Zeile" + std::string(69, ' '));
  EXPECT_EQ(rowAttr(f, 2, 1), 0x70);
  EXPECT_EQ(rowAttr(f, 2, 80), 0x70);
  EXPECT_EQ(rowText(f, 3, 1, 16), "zweite rot Zeile");
  // "zweite " fills columns 1 to 7, so "rot" covers 8 to 10 and column 11 is the first one after
  // the "<" escape.
  EXPECT_EQ(rowAttr(f, 3, 8), 0x74);
  EXPECT_EQ(rowAttr(f, 3, 11), 0x70);
  EXPECT_EQ(rowText(f, 4), std::string(80, ' ')) << "below the text the frame's blank";
  EXPECT_EQ(rowAttr(f, 4, 1), 0x07);
  EXPECT_EQ(rowText(f, 25), std::string(80, ' '));
  EXPECT_EQ(rowAttr(f, 25, 40), 0x70) << "the footer line in the default colours";
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(TextAttr(), 0x07);
  EXPECT_EQ(ScreenStackDepth(), 0u);
  EXPECT_EQ(PosStackIndex(), kPosStackSize);
}

TEST_F(HelpViewer, HeaderLineGivesBlueBackgroundAndWhiteText) {
  view("#\x01\x02" "D1F\r\nText\r\n", {});
  const ScreenSnapshot& f = frames.at(0);
  EXPECT_EQ(rowText(f, 2), std::string(80, ' ')) << "the header line is blank";
  EXPECT_EQ(rowAttr(f, 2, 1), 0x1F);
  EXPECT_EQ(rowText(f, 3, 1, 4), "Text");
  EXPECT_EQ(rowAttr(f, 3, 1), 0x1F);
  EXPECT_EQ(rowAttr(f, 25, 1), 0x1F);
  // The colours stay for the next help file of the run.
  frames.clear();
  // view() writes TEST.HLP anew, this time without a header line, so the blue can only come from
  // colours kept since the first call.
  view("ohne Kopf\r\n", {});
  EXPECT_EQ(rowAttr(frames.at(0), 2, 1), 0x1F);
}

TEST_F(HelpViewer, LongLinesAreCutAtColumn79AndSectionsFillTheirLine) {
  view(std::string(120, 'x') + "\r\n\x02" "D Abschnitt\r\n", {});
  const ScreenSnapshot& f = frames.at(0);
  // Column 80 stays blank even though the line has 120 characters.
  EXPECT_EQ(rowText(f, 2), std::string(79, 'x') + " ");
  EXPECT_EQ(rowText(f, 3, 1, 10), " Abschnitt");
  EXPECT_EQ(rowAttr(f, 3, 80), 0xD0) << "the rest of a line takes the colour the escapes left";
}

TEST_F(HelpViewer, EmptyFileShowsAnEmptyWindow) {
  view("", {kDown, kEnd, kTab});
  for (const auto& f : frames) {
    EXPECT_EQ(rowText(f, 2), std::string(80, ' '));
    EXPECT_EQ(rowText(f, 1, 5, 13), "Kopfzeile");
  }
  EXPECT_EQ(snapshot(), before);
}

TEST_F(HelpViewer, PagesThroughTheText) {
  // 100 lines in a window of 23: the last page starts at line 78.
  view(numberedLines(100), {kDown, kDown, kUp, 0x5100 /*PgDn*/, 0x5100, 0x5100, 0x5100, 0x4900 /*PgUp*/,
                            kHome, kEnd, kEnd, 0x4900, 0x4900, 0x4900, 0x4900, kUp});
  // A page is 23 lines: 2, 25, 48, 71, and the next step to 94 is held at 100 - 23 + 1 = 78. Going
  // up, 78, 55, 32, 9 is followed by 1, since 9 - 23 would lie before the first line.
  const std::vector<int> tops = {1, 2, 3, 2, 25, 48, 71, 78, 55, 1, 78, 78, 55, 32, 9, 1, 1};
  ASSERT_EQ(frames.size(), tops.size());
  for (std::size_t i = 0; i < tops.size(); ++i) EXPECT_EQ(top(i), tops[i]) << "frame " << i;
  EXPECT_EQ(top(7, 24), 100) << "the last page ends at the last line";
  EXPECT_EQ(snapshot(), before);
}

TEST_F(HelpViewer, SingleLineScrollDrawsTheSameAsAFullPage) {
  // Tops: 1, 2 and 3 by scrolling down, 26 and 3 drawn whole, 2 by scrolling up, 1, 2.
  view(numberedLines(100), {kDown, kDown, 0x5100 /*PgDn*/, 0x4900 /*PgUp*/, kUp, kHome, kDown});
  ASSERT_EQ(frames.size(), 8u);
  EXPECT_EQ(top(2), 3);
  // Only the cells are compared, which leaves the cursor position in the snapshots out of it.
  EXPECT_EQ(frames[2].cells, frames[4].cells) << "scrolled down to line 3 and drawn whole at line 3";
  EXPECT_EQ(top(5), 2);
  EXPECT_EQ(frames[5].cells, frames[1].cells) << "scrolled up and scrolled down to line 2";
  EXPECT_EQ(frames[7].cells, frames[1].cells);
}

TEST_F(HelpViewer, DownStopsWhenTheLastLineIsShown) {
  view(numberedLines(24), {kDown, kDown, kDown});
  // With 24 lines and 23 rows the last top is 24 - 23 + 1 = 2, reached by the first key; the other
  // two must change nothing.
  EXPECT_EQ(top(1), 2);
  EXPECT_EQ(top(2), 2);
  EXPECT_EQ(top(3), 2);
}

TEST_F(HelpViewer, TabAndShiftTabJumpBetweenSectionLines) {
  view(numberedLines(100, {40, 70, 98}), {kTab, kTab, kTab, kTab, kShiftTab, kShiftTab, kShiftTab});
  // Tab puts the section line second in the window, not beyond the last page.
  const std::vector<int> tops = {1, 39, 69, 78, 78, 69, 39, 39};
  ASSERT_EQ(frames.size(), tops.size());
  for (std::size_t i = 0; i < tops.size(); ++i) EXPECT_EQ(top(i), tops[i]) << "frame " << i;
  EXPECT_EQ(rowAttr(frames[1], 3, 1), 0xD0) << "the section line in its marker colour";
}

TEST_F(HelpViewer, TabNearTheEndOfAShortTextDoesNothing) {
  // Five lines: the window's top (1) is not above line count - 4.
  view(numberedLines(5, {4}), {kTab});
  EXPECT_EQ(frames.at(1).cells, frames.at(0).cells);
}

TEST_F(HelpViewer, F1ShowsTheProgramScreenUntilAKey) {
  // The "x" only closes the program screen and does nothing in the help text. Frame 2 is taken
  // while that screen waits for it, frame 3 after the return.
  view(numberedLines(30), {kDown, kF1, ch('x'), kDown});
  ASSERT_EQ(frames.size(), 5u);
  const ScreenSnapshot& program = frames[2];
  // Row 25 is left out because the notice checked below covers it.
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(rowText(program, r), rowText(before, r)) << "line " << r;
  EXPECT_EQ(rowText(program, 25, 1, 65), "*** Ansicht Programmbildschirm. Zurück in Hilfetext durch ESC... ");
  EXPECT_EQ(rowAttr(program, 25, 1), 0xF0);
  EXPECT_EQ(top(3), 2) << "back in the help text where it was";
  EXPECT_EQ(frames[3].cells, frames[1].cells);
  EXPECT_EQ(top(4), 3);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(HelpViewer, RightClickLeavesLeftClickDoesNothing) {
  // Button 1 is the left one and 2 the right one. No ESC is queued, so the right click is what
  // ends ShowHelpFile.
  script->click(10, 10, 1);
  script->click(10, 10, 2);
  ShowHelpFile(file("TEST.HLP", numberedLines(3)));
  EXPECT_EQ(snapshot(), before);
}

class HelpSearch : public HelpViewer {
 protected:
  void SetUp() override {
    HelpViewer::SetUp();
    // Messages are kept in the order shown and copied into strings, since a view need not stay
    // valid after the call.
    setMessageObserver([this](std::string_view t) { messages.emplace_back(t); });
  }
  std::vector<std::string> messages;
};

// The message box shortens a line too wide for it in the middle of its path, so the folders of
// the checkout and of the test may show as "...": the text must be `full` or its two ends.
::testing::AssertionResult FullOrShortened(const std::string& shown, const std::string& full) {
  const std::size_t dots = shown.find("...");
  if (shown == full) return ::testing::AssertionSuccess();
  // The npos test must come first, as the substr calls rely on a real position. The length test
  // keeps the two ends from overlapping: for "abcdefghij", "ab...hij" passes with 8 characters
  // against 10, matching "ab" in front and "hij" behind.
  if (dots != std::string::npos && shown.size() < full.size() && full.starts_with(shown.substr(0, dots)) &&
      full.ends_with(shown.substr(dots + 3)))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "shown \"" << shown << "\" for \"" << full << "\"";
}

TEST_F(HelpSearch, FileFoundNowhereShowsFourMessagesAndLeavesTheScreen) {
  // The search tries the path as given, then the program directory, then the current one, with one
  // message for each failure and a fourth to sum up.
  ShowHelpFile("/gibt/es/nicht/F_NIX.HLP");
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0], "N.V.:\"/gibt/es/nicht/F_NIX.HLP\"");
  EXPECT_TRUE(FullOrShortened(messages[1], "N.V.:\"" + platform::programDir() + "F_NIX.HLP\""));
  EXPECT_TRUE(FullOrShortened(messages[2], "N.V.:\"" + platform::currentDir() + "F_NIX.HLP\""));
  EXPECT_EQ(messages[3], cp(" Die Datei  ►F_NIX.HLP◄  mit dem Hilfetext \\  weder im Programm- noch im "
                            "aktuellen Verzeichnis \\  gefunden‼ "));
  EXPECT_TRUE(frames.empty()) << "no viewer was opened";
  EXPECT_EQ(snapshot(), before);
}

TEST_F(HelpSearch, FallsBackToTheCurrentDirectoryWhateverTheCase) {
  file("F_Mixed.hlp", "im aktuellen Verzeichnis\r\n");
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  script->keys({kEsc});
  ShowHelpFile("/gibt/es/nicht/f_MIXED.HLP");
  // The current directory belongs to the whole process. It is put back before the ASSERT lines,
  // which would return early, and before TearDown deletes the folder.
  fs::current_path(old);
  ASSERT_EQ(messages.size(), 2u) << "two tries failed before the current directory";
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(rowText(frames[0], 2, 1, 24), "im aktuellen Verzeichnis");
}

TEST_F(HelpSearch, FileNamedExactlyIsFoundAtOnce) {
  script->keys({kEsc});
  ShowHelpFile(file("F_Genau.hlp", "genau\r\n"));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(rowText(frames.at(0), 2, 1, 5), "genau");
}

TEST_F(HelpSearch, ADirectoryOfTheNameIsNoHelpFile) {
  fs::create_directories(dir / "ORDNER.HLP");
  ShowHelpFile((dir / "ORDNER.HLP").string());
  // Four messages are the same count as for a missing file, so the directory was passed over and
  // the search went on to its end.
  EXPECT_EQ(messages.size(), 4u);
  EXPECT_EQ(snapshot(), before);
}

}  // namespace
}  // namespace zk::tui
