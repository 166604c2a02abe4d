// The screen model (cells from 1, text output at the cursor, the key line, start-up and exit
// actions) and the screen dump with its exact bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "event_backend.h"
#include "platform/cp437.h"
#include "tui/colours.h"
#include "tui/messages.h"
#include "tui/screen.h"
#include "tui/screen_dump.h"
#include "tui/status_line.h"

namespace zk::tui {
namespace {

// The 80 characters of a line as raw CP437 bytes without their attributes. They are not converted
// to UTF-8, so they can be compared byte for byte with a dump.
std::string lineText(int line) {
  std::string s;
  for (int c = 1; c <= kScreenColumns; ++c) s += static_cast<char>(GetCell(line, c) & 0xFF);
  return s;
}

class Screen : public ::testing::Test {
 protected:
  // The backend comes first, because InitVideoInfo takes the number of lines from it. Tests that
  // install another backend repeat this pair of calls.
  void SetUp() override {
    test::useEvents(25);
    InitVideoInfo();
    InitColours(false);
    SetTextAttr(0x07);
  }
};

TEST_F(Screen, CellsAreAddressedFromOne) {
  PutCell(1, 1, 0x1E41);
  PutCell(25, 80, 0x4F5A);
  EXPECT_EQ(platform::screen().cell(0, 0), 0x1E41);
  EXPECT_EQ(platform::screen().cell(24, 79), 0x4F5A);
  // The line number counts from 1, but the cells it gives are indexed from 0, so [79] is column
  // 80.
  EXPECT_EQ(LineCells(25)[79], 0x4F5A);
  // Off the screen: reads give a blank, writes are dropped.
  PutCell(26, 1, 0x1111);
  PutCell(1, 81, 0x1111);
  // The blank is a space in attribute 0x07. Column 81 must not run on into the first cell of the
  // next line.
  EXPECT_EQ(GetCell(0, 5), 0x0720);
  EXPECT_EQ(GetCell(1, 81), 0x0720);
}

TEST_F(Screen, TextGoesAtTheCursorInTheTextAttribute) {
  GotoXY(78, 2);
  SetTextAttr(0x1F);
  WriteText("abcd");
  EXPECT_EQ(GetCell(2, 78), 0x1F61);
  EXPECT_EQ(GetCell(2, 80), 0x1F63);
  EXPECT_EQ(GetCell(3, 1), 0x1F64);  // on into the next line
  EXPECT_EQ(WhereX(), 2);
  EXPECT_EQ(WhereY(), 3);
  WriteText("\r\nX");
  EXPECT_EQ(GetCell(4, 1), 0x1F58);
  SetTextAttr(0x70);
  GotoXY(3, 4);
  // Clears from the cursor's column to column 80, both included, in the current attribute; columns
  // 1 and 2 keep what they had.
  ClrEol();
  EXPECT_EQ(GetCell(4, 1), 0x1F58);
  EXPECT_EQ(GetCell(4, 3), 0x7020);
  EXPECT_EQ(GetCell(4, 80), 0x7020);
  // Off the bottom nothing more is written and the cursor stays on the screen.
  GotoXY(79, 25);
  // "1" and "2" fill columns 79 and 80 and the other four characters are dropped. Had the screen
  // scrolled or the last cell been overwritten, "2" would not be found there.
  WriteText("123456");
  EXPECT_EQ(GetCell(25, 80) & 0xFF, '2');
  EXPECT_EQ(WhereY(), 25);
}

TEST_F(Screen, KeyLineIsPaddedToEightyColumnsInItsColour) {
  WriteKeyLine(1, cp("        Setze Farben; wähle Bildschirmelemente mit der Maus "));
  EXPECT_EQ(GetCell(1, 1), 0x3620);
  EXPECT_EQ(GetCell(1, 9), 0x3653);  // "S"
  EXPECT_EQ(GetCell(1, 80), 0x3620);
  WriteKeyLine(2, std::string(90, 'x') + "yz");
  EXPECT_EQ(lineText(2), std::string(80, 'x'));
}

TEST_F(Screen, StartUpAndExitActions) {
  // Set before InitToolkit, which keeps the attribute it finds. The exit action must bring back
  // this 0x1E and not the 0x4F set in between.
  SetTextAttr(0x1E);
  InitToolkit();
  EXPECT_FALSE(platform::screen().blinking());
  EXPECT_TRUE(CursorHidden());
  // The attribute is held already shifted into the high byte, ready to be combined with a
  // character.
  EXPECT_EQ(colourWords().menuAttr, 0x8700);
  SetTextAttr(0x4F);
  ToolkitExitAction();
  EXPECT_TRUE(platform::screen().blinking());
  EXPECT_FALSE(CursorHidden());
  EXPECT_EQ(platform::screen().cursorStart(), 2);
  EXPECT_EQ(platform::screen().cursorEnd(), 4);
  EXPECT_EQ(TextAttr(), 0x1E);
}

TEST_F(Screen, ScreenLinesFollowTheTerminal) {
  auto& events = test::useEvents(50);
  int seen = 0;
  InitVideoInfo();
  SetScreenResizeHook([&](int lines) { seen = lines; });
  EXPECT_EQ(screenLines(), 50);
  EXPECT_EQ(videoInfo().screenLines, 50);
  // The resize is just queued here. The waitInput call takes it in, and then videoInfo changes and
  // the hook runs.
  events.resize(30);
  platform::waitInput(0);
  EXPECT_EQ(videoInfo().screenLines, 30);
  EXPECT_EQ(videoInfo().windowLines, 30);
  EXPECT_EQ(seen, 30);
  // The hook refers to the local variable seen, so it must not outlive the test.
  SetScreenResizeHook(nullptr);
}

TEST_F(Screen, ALimitedTextWindowKeepsItsLinesThroughResizes) {
  auto& events = test::useEvents(25);
  InitVideoInfo();
  EXPECT_EQ(WindowLines(), 25);
  // The limit holds for the window alone: after growing to 40 lines the screen has 40 and the
  // window still 24. A limit of 0 lifts it, and the window follows the screen again.
  LimitWindowLines(24);
  EXPECT_EQ(WindowLines(), 24);
  EXPECT_EQ(videoInfo().windowLines, 24);
  events.resize(40);
  platform::waitInput(0);
  EXPECT_EQ(screenLines(), 40);
  EXPECT_EQ(WindowLines(), 24);
  LimitWindowLines(0);
  EXPECT_EQ(WindowLines(), 40);
}

TEST_F(Screen, TheStatusLineIsDrawnByItsOwnerAndMovesAfterAResize) {
  auto& events = test::useEvents(25);
  InitVideoInfo();
  int drawn = 0;
  // Makes a drawing function that writes on the last line of the window or of the screen. It
  // returns the line it used, which is how the status line's place is known when a later resize
  // has to clear it.
  auto writer = [&](const char* text, bool window) {
    return [&drawn, text, window] {
      ++drawn;
      const int line = window ? WindowLines() : screenLines();
      WriteAt(1, line, text, 0x07);
      return line;
    };
  };
  RedrawStatusLine();  // nobody owns it: nothing is drawn
  EXPECT_EQ(lineText(25).substr(0, 4), std::string(4, ' '));
  std::vector<int> cleared;
  // Records which lines are cleared, so the checks below can tell a line left alone from one
  // cleared again.
  const auto clear = [&](int line) {
    cleared.push_back(line);
    WriteAt(1, line, std::string(80, '.'), 0x07);
  };
  {
    // An owner holds the status line for its scope. Owners nest: when the inner one ends, the one
    // before it draws again at the next redraw.
    const StatusLineOwner main(writer("main", false));
    RedrawStatusLine();
    EXPECT_EQ(lineText(25).substr(0, 4), "main");
    {
      const StatusLineOwner view(writer("view", true));
      RedrawStatusLine();
      EXPECT_EQ(lineText(25).substr(0, 4), "view");
    }
    RedrawStatusLine();  // the owner before is back
    EXPECT_EQ(lineText(25).substr(0, 4), "main");

    // Grown: the old line, unchanged and now inside the window, is cleared; the new one drawn.
    events.resize(30);
    platform::waitInput(0);
    RedrawStatusLineAfterResize(clear);
    EXPECT_EQ(cleared, std::vector<int>{25});
    EXPECT_EQ(lineText(30).substr(0, 4), "main");
    // Something drew over the old line since: it is left as it is.
    WriteAt(1, 30, "menu", 0x07);
    events.resize(35);
    platform::waitInput(0);
    RedrawStatusLineAfterResize(clear);
    EXPECT_EQ(cleared, std::vector<int>{25});
    EXPECT_EQ(lineText(30).substr(0, 4), "menu");
    EXPECT_EQ(lineText(35).substr(0, 4), "main");
    // A window kept smaller: its status line stays, nothing is cleared.
    const StatusLineOwner view(writer("view", true));
    LimitWindowLines(24);
    RedrawStatusLine();
    events.resize(40);
    platform::waitInput(0);
    RedrawStatusLineAfterResize(clear);
    EXPECT_EQ(cleared, std::vector<int>{25});
    EXPECT_EQ(lineText(24).substr(0, 4), "view");
    // The limit is not tied to the owner's scope and has to be lifted by hand.
    LimitWindowLines(0);
  }
  // The text drawn last is still on the screen, so the count of calls is compared rather than the
  // line.
  const int before = drawn;
  RedrawStatusLine();
  EXPECT_EQ(drawn, before) << "no owner is left";
}

// Each test runs in a fresh directory of its own.
class Dump : public Screen {
 protected:
  // The dump's name is relative, so the working directory is changed. The process id and the test
  // name keep parallel runs apart, and leftovers are removed first because a dump appends to an
  // existing file.
  void SetUp() override {
    Screen::SetUp();
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("zk-dump-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  // The working directory goes back before the temporary one is removed. The observer is cleared
  // because it may refer to a local string of the test.
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
    setMessageObserver(nullptr);
  }
  // Binary mode keeps carriage returns as they are. If the file cannot be opened the result is an
  // empty string.
  std::string dumpFile() {
    std::ifstream in(kScreenDumpFile, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::filesystem::path dir_, old_;
};

TEST_F(Dump, TwentyFiveLinesOfCharactersThenTwoLineEnds) {
  for (int l = 1; l <= 25; ++l)
    for (int c = 1; c <= 80; ++c) PutCell(l, c, static_cast<std::uint16_t>(0x1F00 | ('A' + (l + c) % 26)));
  PutCell(1, 1, 0x4FC9);  // "╔": the byte, not its UTF-8
  ASSERT_TRUE(ScreenDump());
  const std::string bytes = dumpFile();
  // Each line is 80 characters and a line feed, so 25 * 81 + 4 = 2029 bytes. The box character as
  // UTF-8 would take three bytes instead of one and break this sum.
  ASSERT_EQ(bytes.size(), 25u * 81 + 4);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xC9);
  for (int l = 1; l <= 25; ++l) {
    const std::string line = bytes.substr(static_cast<std::size_t>(l - 1) * 81, 81);
    EXPECT_EQ(line.back(), '\n') << "line " << l;
    if (l > 1) {
      EXPECT_EQ(line.substr(0, 80), lineText(l)) << "line " << l;
    }
  }
  EXPECT_EQ(bytes.substr(25 * 81), "\r\n\r\n");
}

TEST_F(Dump, ASecondDumpIsAppended) {
  ASSERT_TRUE(ScreenDump());
  const std::string first = dumpFile();
  WriteAt(1, 1, "zweiter", 0x07);
  ASSERT_TRUE(ScreenDump());
  const std::string both = dumpFile();
  // 2 * 2029 = 4058 bytes: the second dump starts right after the closing line ends of the first,
  // with nothing between them.
  ASSERT_EQ(both.size(), 2 * first.size());
  EXPECT_EQ(both.substr(0, first.size()), first);
  EXPECT_EQ(both.substr(first.size(), 7), "zweiter");
}

TEST_F(Dump, FiftyLineScreen) {
  test::useEvents(50);
  InitVideoInfo();
  ASSERT_TRUE(ScreenDump());
  EXPECT_EQ(dumpFile().size(), 50u * 81 + 4);
}

TEST_F(Dump, UnwritableFileGivesAMessageAndNoDump) {
  // A directory of that name cannot be opened for writing, whatever the rights of the user running
  // the test.
  std::filesystem::create_directory(kScreenDumpFile);  // a directory where the file would be
  std::string shown;
  // The text arrives as a view and is copied at once, so it can be checked after the call.
  setMessageObserver([&](std::string_view text) { shown = text; });
  EXPECT_FALSE(ScreenDump());
  EXPECT_NE(shown.find("#scrndmp.asc"), std::string::npos) << shown;
}

}  // namespace
}  // namespace zk::tui
