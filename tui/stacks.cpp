// The four screen stacks; see stacks.h. Entries copy cells through screen.* so that a
// rectangle partly off the screen (or a screen saved before a resize) is restored as far as it
// still fits.
#include "tui/stacks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/cp437.h"
#include "platform/platform.h"
#include "tui/screen.h"

namespace zk::tui {

namespace {

// Keeps four independent last-in, first-out stores in one Stacks object. Areas, lines and screens
// are saved as cells together with the cursor and text attribute; a restore writes the cells
// first, then cursor and attribute, and drops the entry. Position entries hold no cells. The three
// cell stacks are vectors that grow, and restoring from an empty one does nothing; positions sit
// in a fixed array, where pushing onto a full stack or popping an empty one ends the program.
// Restores have to mirror the saves in reverse order, or old cells land on top of newer ones.
struct SavedCursor {
  int column = 1, line = 1;
  std::uint8_t attr = 0x07;

  static SavedCursor current() { return {WhereX(), WhereY(), TextAttr()}; }
  void restore() const {
    GotoXY(column, line);
    SetTextAttr(attr);
  }
};

// Holds the rectangle after clipping, not as requested, so that height x width always matches the
// number of cells.
struct AreaEntry {
  int line = 1, column = 1, height = 0, width = 0;
  SavedCursor cursor;
  std::vector<std::uint16_t> cells;  // height x width, line after line
};

struct PosEntry {
  std::uint8_t column = 1, line = 1, attr = 0x07;
};

struct LineEntry {
  int line = 1;
  SavedCursor cursor;
  std::array<std::uint16_t, kScreenColumns> cells{};
};

struct ScreenEntry {
  int lines = 0;
  SavedCursor cursor;
  std::vector<std::uint16_t> cells;  // lines x 80
};

struct Stacks {
  std::vector<AreaEntry> areas;
  std::array<PosEntry, kPosStackSize> positions{};
  // Index of the top entry; kPosStackSize, one past the last slot, means empty. The first push
  // fills slot 84.
  int posIndex = kPosStackSize;
  std::vector<LineEntry> lines;
  std::vector<ScreenEntry> screens;
};

Stacks& stacks() {
  static Stacks s;
  return s;
}

// The rectangle cut to the screen.
AreaEntry clippedArea(int line, int column, int height, int width) {
  AreaEntry e;
  const int top = std::max(line, 1), left = std::max(column, 1);
  const int bottom = std::min(line + std::max(height, 0) - 1, screenLines());
  const int right = std::min(column + std::max(width, 0) - 1, kScreenColumns);
  e.line = top;
  e.column = left;
  e.height = std::max(bottom - top + 1, 0);
  e.width = std::max(right - left + 1, 0);
  return e;
}

void saveArea(int line, int column, int height, int width, bool blank) {
  AreaEntry e = clippedArea(line, column, height, width);
  e.cells.reserve(static_cast<std::size_t>(e.height) * e.width);
  for (int i = 0; i < e.height; ++i)
    for (int j = 0; j < e.width; ++j) e.cells.push_back(GetCell(e.line + i, e.column + j));
  // Blanking has to wait until the copy above is complete. Only the character byte is replaced, so
  // the colours stay: 0x1F41 becomes 0x1F20.
  if (blank) {
    for (int i = 0; i < e.height; ++i)
      for (int j = 0; j < e.width; ++j) {
        const std::uint16_t cell = GetCell(e.line + i, e.column + j);
        PutCell(e.line + i, e.column + j, static_cast<std::uint16_t>((cell & 0xFF00) | ' '));
      }
  }
  e.cursor = SavedCursor::current();
  // A rectangle wholly off the screen is pushed too, with size 0, so that its RestoreArea does not
  // take the entry of an earlier save.
  stacks().areas.push_back(std::move(e));
}

// The program cannot go on with its positions out of step: say so and end.
[[noreturn]] void posStackFailure() {
  const std::string text = cp("POSVERW: Stacküberlauf");
  // The message goes out twice: as CP437 on the text screen, then, once the platform is shut down,
  // as UTF-8 on stderr.
  WriteText(text);
  platform::shutdownPlatform();
  const std::string utf8 = toUtf8(text) + "\n";
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  std::fflush(stderr);
  platform::endProgram(0);
}

void copyScreenBack(const ScreenEntry& e) {
  // The smaller height decides: 50 saved lines on a screen of 25 copy back 25 x 80 = 2000 cells,
  // and 25 saved lines on a screen of 50 leave the lower half untouched. The single copy relies on
  // the grid's lines lying one after another in memory, as does PushScreen.
  const int lines = std::min(e.lines, screenLines());
  std::copy_n(e.cells.begin(), static_cast<std::size_t>(lines) * kScreenColumns, LineCells(1));
  e.cursor.restore();
}

}  // namespace

// Entries are discarded without being written back to the screen.
void InitStacks() { stacks() = Stacks{}; }

void SaveArea(int line, int column, int height, int width) { saveArea(line, column, height, width, false); }
void SaveAreaBlank(int line, int column, int height, int width) { saveArea(line, column, height, width, true); }
// Goes onto the area stack, so RestoreArea undoes it, not PopLine.
void SaveLine(int line) { SaveArea(line, 1, 1, kScreenColumns); }

void RestoreArea() {
  auto& areas = stacks().areas;
  if (areas.empty()) return;
  const AreaEntry& e = areas.back();
  for (int i = 0; i < e.height; ++i)
    for (int j = 0; j < e.width; ++j)
      PutCell(e.line + i, e.column + j, e.cells[static_cast<std::size_t>(i) * e.width + j]);
  e.cursor.restore();
  // `e` refers into the vector, so the entry may be removed only after its last use.
  areas.pop_back();
}

std::size_t AreaStackDepth() { return stacks().areas.size(); }

void PushPos() {
  Stacks& s = stacks();
  // The 85th push brings the index to 0, so the 86th stops here, before the index could become
  // negative.
  if (s.posIndex < 1) posStackFailure();
  --s.posIndex;
  s.positions[s.posIndex] = {static_cast<std::uint8_t>(WhereX()), static_cast<std::uint8_t>(WhereY()), TextAttr()};
}

void PopPos() {
  Stacks& s = stacks();
  if (s.posIndex > kPosStackSize - 1) posStackFailure();
  const PosEntry& e = s.positions[s.posIndex];
  GotoXY(e.column, e.line);
  SetTextAttr(e.attr);
  ++s.posIndex;
}

void PeekPos() {
  Stacks& s = stacks();
  if (s.posIndex > kPosStackSize - 1) return;
  const PosEntry& e = s.positions[s.posIndex];
  GotoXY(e.column, e.line);
  SetTextAttr(e.attr);
}

void PokePos() {
  Stacks& s = stacks();
  if (s.posIndex > kPosStackSize - 1) return;
  s.positions[s.posIndex] = {static_cast<std::uint8_t>(WhereX()), static_cast<std::uint8_t>(WhereY()), TextAttr()};
}

int PosStackIndex() { return stacks().posIndex; }

void PushLine() {
  LineEntry e;
  e.line = WhereY();
  e.cursor = SavedCursor::current();
  for (int c = 1; c <= kScreenColumns; ++c) e.cells[static_cast<std::size_t>(c - 1)] = GetCell(e.line, c);
  stacks().lines.push_back(e);
}

void PopLine() {
  auto& lines = stacks().lines;
  if (lines.empty()) return;
  const LineEntry& e = lines.back();
  // If the screen has shrunk above the saved line, PutCell drops these cells; the entry is still
  // removed.
  for (int c = 1; c <= kScreenColumns; ++c) PutCell(e.line, c, e.cells[static_cast<std::size_t>(c - 1)]);
  e.cursor.restore();
  lines.pop_back();
}

std::size_t LineStackDepth() { return stacks().lines.size(); }

void PushScreen() {
  ScreenEntry e;
  e.lines = screenLines();
  e.cursor = SavedCursor::current();
  const std::uint16_t* first = LineCells(1);
  e.cells.assign(first, first + static_cast<std::size_t>(e.lines) * kScreenColumns);
  stacks().screens.push_back(std::move(e));
}

void PopScreen() {
  auto& screens = stacks().screens;
  if (screens.empty()) return;
  copyScreenBack(screens.back());
  screens.pop_back();
}

void PeekScreen() {
  auto& screens = stacks().screens;
  if (!screens.empty()) copyScreenBack(screens.back());
}

std::size_t ScreenStackDepth() { return stacks().screens.size(); }

}  // namespace zk::tui
