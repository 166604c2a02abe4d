// The four screen stacks: what is saved comes back exactly (cells, cursor, text attribute), in
// reverse order, and the position stack ends the program on overflow and underflow.
#include <gtest/gtest.h>

#include <vector>

#include "event_backend.h"
#include "tui/screen.h"
#include "tui/stacks.h"

namespace zk::tui {
namespace {

// What a restore must bring back. Comparing whole pictures also finds cells changed outside the
// saved area.
struct Picture {
  std::vector<std::uint16_t> cells;
  int column = 0, line = 0;
  std::uint8_t attr = 0;
  bool operator==(const Picture&) const = default;
};

// Cells are stored line by line, so line l, column c is at index (l - 1) * 80 + c - 1. Reading
// them moves neither the cursor nor the attribute.
Picture picture() {
  Picture p;
  for (int l = 1; l <= screenLines(); ++l)
    for (int c = 1; c <= kScreenColumns; ++c) p.cells.push_back(GetCell(l, c));
  p.column = WhereX();
  p.line = WhereY();
  p.attr = TextAttr();
  return p;
}

// Every cell different in character and attribute, so a cell restored to the wrong place shows.
void fillDistinct() {
  for (int l = 1; l <= screenLines(); ++l)
    for (int c = 1; c <= kScreenColumns; ++c)
      PutCell(l, c, static_cast<std::uint16_t>((((l * 3 + c) & 0xFF) << 8) | ((l * 80 + c) % 223 + 32)));
}

void paint(int line, int column, int height, int width, std::uint16_t cell) {
  for (int i = 0; i < height; ++i)
    for (int j = 0; j < width; ++j) PutCell(line + i, column + j, cell);
}

class Stacks : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useEvents(25);
    InitVideoInfo();
    InitStacks();
    fillDistinct();
    GotoXY(7, 3);
    SetTextAttr(0x1E);
  }
};

TEST_F(Stacks, SavedAreaComesBackExactly) {
  const Picture before = picture();
  // The arguments are line, column, height and width. RestoreArea takes none: the place is kept in
  // the entry, together with the cursor and the text attribute.
  SaveArea(5, 10, 3, 10);
  paint(5, 10, 3, 10, 0x4F58);
  GotoXY(40, 20);
  SetTextAttr(0x70);
  RestoreArea();
  EXPECT_EQ(picture(), before);
  EXPECT_EQ(AreaStackDepth(), 0u);
}

TEST_F(Stacks, NestedOverlappingAreasRestoreInReverseOrder) {
  const Picture start = picture();
  SaveArea(3, 5, 6, 20);
  paint(3, 5, 6, 20, 0x1F41);
  GotoXY(1, 1);
  const Picture afterFirst = picture();
  SaveArea(6, 15, 5, 30);
  paint(6, 15, 5, 30, 0x2E42);
  SetTextAttr(0x0C);
  RestoreArea();
  EXPECT_EQ(picture(), afterFirst);
  RestoreArea();
  EXPECT_EQ(picture(), start);
}

TEST_F(Stacks, BlankSaveKeepsTheAttributes) {
  const std::uint16_t before = GetCell(4, 4);
  SaveAreaBlank(4, 4, 2, 3);
  EXPECT_EQ(GetCell(4, 4), (before & 0xFF00) | ' ');
  EXPECT_EQ(GetCell(5, 6) & 0xFF, ' ');
  EXPECT_NE(GetCell(6, 4) & 0xFF, ' ');  // outside the rectangle
  RestoreArea();
  EXPECT_EQ(GetCell(4, 4), before);
}

TEST_F(Stacks, AreaPartlyOffTheScreenRestoresWhatIsOnIt) {
  const Picture before = picture();
  SaveArea(23, 70, 6, 20);
  paint(23, 70, 3, 11, 0x0720);
  RestoreArea();
  EXPECT_EQ(picture(), before);
  SaveArea(0, -5, 0, 300);  // nothing on the screen: an empty entry that still pairs up
  EXPECT_EQ(AreaStackDepth(), 1u);
  RestoreArea();
  EXPECT_EQ(picture(), before);
}

TEST_F(Stacks, SaveLineIsTheWholeLine) {
  const Picture before = picture();
  // A saved line goes on the area stack, so RestoreArea brings it back. The key line is padded to
  // 80 columns and so overwrites all of it.
  SaveLine(25);
  WriteKeyLine(25, "F1-Hilfe");
  RestoreArea();
  EXPECT_EQ(picture(), before);
}

// PopPos is not among these calls, since on an empty stack it ends the program. The position index
// counts down from kPosStackSize, so that value means nothing is saved.
TEST_F(Stacks, EmptyStacksIgnoreRestores) {
  const Picture before = picture();
  RestoreArea();
  PopLine();
  PopScreen();
  PeekScreen();
  PeekPos();
  PokePos();
  EXPECT_EQ(picture(), before);
  EXPECT_EQ(PosStackIndex(), kPosStackSize);
}

// A position entry holds column, line and attribute but no cells.
TEST_F(Stacks, PositionsComeBackInReverseOrder) {
  PushPos();  // 7,3 in 0x1E
  GotoXY(1, 25);
  SetTextAttr(0x87);
  PushPos();
  GotoXY(60, 10);
  SetTextAttr(0x4F);
  PopPos();
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 25);
  EXPECT_EQ(TextAttr(), 0x87);
  PopPos();
  EXPECT_EQ(WhereX(), 7);
  EXPECT_EQ(WhereY(), 3);
  EXPECT_EQ(TextAttr(), 0x1E);
}

TEST_F(Stacks, PeekAndPokeTheTopPosition) {
  PushPos();
  GotoXY(30, 12);
  SetTextAttr(0x30);
  // A peek restores the position and leaves the entry, so the index stays one below the top.
  // PokePos then replaces that entry with the current position, which is why the pop gives 30, 12
  // and not 7, 3.
  PeekPos();
  EXPECT_EQ(WhereX(), 7);
  EXPECT_EQ(TextAttr(), 0x1E);
  EXPECT_EQ(PosStackIndex(), kPosStackSize - 1);
  GotoXY(30, 12);
  SetTextAttr(0x30);
  PokePos();
  GotoXY(1, 1);
  PopPos();
  EXPECT_EQ(WhereX(), 30);
  EXPECT_EQ(WhereY(), 12);
  EXPECT_EQ(TextAttr(), 0x30);
}

TEST_F(Stacks, EightyFivePositionsFit) {
  for (int i = 0; i < kPosStackSize; ++i) PushPos();
  // Index 0 is a full stack, still without an error; it is the next push that fails.
  EXPECT_EQ(PosStackIndex(), 0);
  for (int i = 0; i < kPosStackSize; ++i) PopPos();
  EXPECT_EQ(PosStackIndex(), kPosStackSize);
}

TEST_F(Stacks, TheEightySixthPushEndsTheProgram) {
  // The statement runs in a child process, so its exit does not end the test run. The exit code is
  // 0 even for this error; the text on standard error tells it from a normal end.
  EXPECT_EXIT(
      {
        for (int i = 0; i < kPosStackSize; ++i) PushPos();
        PushPos();
      },
      ::testing::ExitedWithCode(0), "POSVERW: Stacküberlauf");
}

TEST_F(Stacks, PopWithNothingSavedEndsTheProgram) {
  // Underflow ends with the same text and exit code as overflow.
  EXPECT_EXIT(PopPos(), ::testing::ExitedWithCode(0), "POSVERW: Stacküberlauf");
}

TEST_F(Stacks, LineStackSavesTheCursorsLine) {
  const Picture before = picture();
  PushLine();  // line 3
  paint(3, 1, 1, 80, 0x7020);
  paint(4, 1, 1, 80, 0x7020);
  GotoXY(1, 9);
  PopLine();
  EXPECT_EQ(GetCell(3, 1), before.cells[2 * 80]);
  EXPECT_EQ(GetCell(4, 1), 0x7020);  // another line: not saved
  EXPECT_EQ(WhereY(), 3);
  EXPECT_EQ(LineStackDepth(), 0u);
}

TEST_F(Stacks, ScreenStackWithPeek) {
  const Picture before = picture();
  PushScreen();
  SetTextAttr(0x07);
  ClrScr();
  // The peek restores everything and keeps the entry, so the screen can be cleared again and the
  // same entry popped.
  PeekScreen();
  EXPECT_EQ(picture(), before);
  EXPECT_EQ(ScreenStackDepth(), 1u);
  ClrScr();
  PopScreen();
  EXPECT_EQ(picture(), before);
  EXPECT_EQ(ScreenStackDepth(), 0u);
}

TEST_F(Stacks, ScreenSavedBeforeAResizeComesBackAsFarAsItFits) {
  auto& events = test::useEvents(30);
  InitVideoInfo();
  fillDistinct();
  const Picture tall = picture();
  PushScreen();
  events.resize(25);
  // The resize takes effect here, after 30 lines have been pushed.
  platform::waitInput(0);
  ASSERT_EQ(screenLines(), 25);
  ClrScr();
  PopScreen();
  const Picture now = picture();
  // The 25 lines now on the screen, 2000 cells, must equal the first 2000 of the 2400 saved. Whole
  // pictures cannot be compared, as their sizes differ.
  EXPECT_TRUE(std::equal(now.cells.begin(), now.cells.end(), tall.cells.begin()));
}

}  // namespace
}  // namespace zk::tui
