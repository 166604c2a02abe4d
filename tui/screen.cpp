// Screen model; see screen.h. The cells live in the platform's TextScreen (rows and columns from
// 0 there); this file adds the toolkit's addressing from 1, the text attribute and text output.
#include "tui/screen.h"

#include <cstdlib>

#include "platform/files.h"
#include "platform/platform.h"
#include "tui/colours.h"

namespace zk::tui {

namespace {

// Adds to the platform's grid what it does not hold: the attribute in force, the window limit and
// the resize hook. InitVideoInfo installs the handler that keeps the sizes current; InitToolkit
// sets up the display and saves the attribute that ToolkitExitAction gives back. GetCell and
// PutCell go through onScreen, so callers may draw past the edges, whereas WriteText works on the
// grid directly and watches the bottom line itself.
constexpr std::uint16_t kBlank = 0x0720;

struct ScreenState {
  VideoInfo info;
  std::uint8_t textAttr = 0x07;
  std::uint8_t startAttr = 0x07;
  std::function<void(int)> resizeHook;
  int windowLimit = 0;  // 0: the text window is the whole screen
  bool exitActionRegistered = false;
};

ScreenState& state() {
  static ScreenState s;
  return s;
}

platform::TextScreen& cells() { return platform::screen(); }

bool onScreen(int line, int column) {
  return line >= 1 && line <= cells().lines() && column >= 1 && column <= kScreenColumns;
}

void refreshVideoInfo() {
  VideoInfo& v = state().info;
  v.screenLines = cells().lines();
  v.windowColumns = kScreenColumns;
  const int limit = state().windowLimit;
  // A limit of 24 on 25 lines gives 24. A limit of 30 gives 25 there, but 30 once the screen grows
  // to 50, since the limit itself is kept.
  v.windowLines = limit > 0 && limit < v.screenLines ? limit : v.screenLines;
}

void atExitAction() { ToolkitExitAction(); }

}  // namespace

VideoInfo& videoInfo() { return state().info; }
int screenLines() { return cells().lines(); }

// Refreshes before answering, so the result follows the grid's height even when the resize handler
// has not run.
int WindowLines() {
  refreshVideoInfo();
  return state().info.windowLines;
}

void LimitWindowLines(int lines) {
  state().windowLimit = lines > 0 ? lines : 0;
  refreshVideoInfo();
}

void InitVideoInfo() {
  VideoInfo& v = state().info;
  v.videoMode = kColourTextMode;
  refreshVideoInfo();
  const platform::PathParts parts = platform::splitPath(platform::programDir() + platform::programFileName());
  v.programDir = parts.dir;
  v.programName = parts.name;
  v.programExt = parts.ext;
  platform::setResizeHandler([](int lines) {
    // The sizes are renewed first so that a hook asking videoInfo() finds the new height. The hook
    // is looked up at each resize, so one set after InitVideoInfo still takes effect.
    refreshVideoInfo();
    if (state().resizeHook) state().resizeHook(lines);
  });
}

void SetScreenResizeHook(std::function<void(int)> hook) { state().resizeHook = std::move(hook); }

std::uint16_t GetCell(int line, int column) {
  return onScreen(line, column) ? cells().cell(line - 1, column - 1) : kBlank;
}

void PutCell(int line, int column, std::uint16_t cell) {
  if (onScreen(line, column)) cells().setCell(line - 1, column - 1, cell);
}

// A line off the screen is clamped to the first or last one, so unlike with PutCell a write meant
// for it lands in a visible line.
std::uint16_t* LineCells(int line) {
  if (line < 1) line = 1;
  if (line > cells().lines()) line = cells().lines();
  return cells().rowCells(line - 1);
}

std::uint8_t TextAttr() { return state().textAttr; }
void SetTextAttr(std::uint8_t attr) { state().textAttr = attr; }

void GotoXY(int column, int line) { cells().setCursor(line - 1, column - 1); }
int WhereX() { return cells().cursorCol() + 1; }
int WhereY() { return cells().cursorRow() + 1; }

void WriteText(std::string_view text) {
  platform::TextScreen& s = cells();
  int row = s.cursorRow(), col = s.cursorCol();
  const std::uint16_t attr = static_cast<std::uint16_t>(state().textAttr << 8);
  for (char ch : text) {
    if (row >= s.lines()) break;
    if (ch == '\r') {
      col = 0;
      continue;
    }
    if (ch == '\n') {
      // The column stays; only CR sets it back. A line feed right after a character in column 80
      // goes down a second line, as the wrap has already taken one.
      ++row;
      continue;
    }
    s.setCell(row, col, static_cast<std::uint16_t>(attr | static_cast<unsigned char>(ch)));
    if (++col == kScreenColumns) {
      col = 0;
      ++row;
    }
  }
  if (row >= s.lines()) {  // ran off the bottom: the cursor stays after the last cell
    row = s.lines() - 1;
    col = kScreenColumns - 1;
  }
  s.setCursor(row, col);
}

void WriteAt(int column, int line, std::string_view text, std::uint8_t attr) {
  if (line < 1 || line > cells().lines()) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int c = column + static_cast<int>(i);
    if (c > kScreenColumns) break;
    // PutCell drops columns left of 1, so text placed at column -1 shows from its third character.
    PutCell(line, c, static_cast<std::uint16_t>((attr << 8) | static_cast<unsigned char>(text[i])));
  }
}

void ClrEol() {
  const std::uint16_t blank = static_cast<std::uint16_t>((state().textAttr << 8) | ' ');
  const int line = WhereY();
  for (int c = WhereX(); c <= kScreenColumns; ++c) PutCell(line, c, blank);
}

void ClrScr() {
  cells().fill(static_cast<std::uint16_t>((state().textAttr << 8) | ' '));
  GotoXY(1, 1);
}

void WriteKeyLine(int line, std::string_view text) {
  const std::uint16_t attr = colourWords().keyLineAttr;
  for (int c = 1; c <= kScreenColumns; ++c) {
    const std::size_t i = static_cast<std::size_t>(c - 1);
    const unsigned char ch = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
    PutCell(line, c, static_cast<std::uint16_t>(attr + ch));
  }
}

int GetVideoMode() { return state().info.videoMode; }

void SetVideoMode(int mode) {
  // Only the colour text mode exists; a request for another one keeps it.
  (void)mode;
  state().info.videoMode = kColourTextMode;
  refreshVideoInfo();
}


// Blinking and the bright backgrounds share one attribute bit, so turning one on turns the other
// off.
void SetBackgroundIntensity(bool on) { cells().setBlinking(!on); }

void HideCursor() { cells().setCursorVisible(false); }

void ShowCursor() {
  cells().setCursorShape(2, 4);
  cells().setCursorVisible(true);
}

bool CursorHidden() { return !cells().cursorVisible(); }

void InitToolkit() {
  ScreenState& s = state();
  InitColours(s.info.videoMode == kMonochromeTextMode);
  s.startAttr = s.textAttr;
  SetBackgroundIntensity(true);
  HideCursor();
  // atexit runs a function once per registration, so the flag keeps repeated calls down to one.
  // The state exists before it is registered, so it is still alive when the action runs.
  if (!s.exitActionRegistered) {
    std::atexit(atExitAction);
    s.exitActionRegistered = true;
  }
}

void ToolkitExitAction() {
  ShowCursor();
  SetBackgroundIntensity(false);
  state().textAttr = state().startAttr;
}

}  // namespace zk::tui
