// The iteration window; see iteration_window.h.
// The window text: an empty title line (the frame's top is a plain rule), then
//   1 the command title   2 " "   3 " Iteration :"   4 "   max. α  :"   5 "   akt. α  :"
//   6 a rule   7 " ( ) Kaiser-Norm."   8 " ( ) Rel.Länge (Cov)"   9 "       Abbruch: ESC"
// so that text line k lies on screen line Y+k, with the bottom of the frame on Y+10.
#include "numerics/iteration_window.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "numerics/faktstat.h"
#include "platform/cp437.h"
#include "platform/platform.h"

namespace zk::numerics {

namespace {
constexpr std::uint16_t kFrameAttr = 0x30;    // black on cyan
constexpr std::uint16_t kCounterAttr = 0x8F;  // the running counters
constexpr int kPlaceRow = 10, kPlaceColumn = 30;
constexpr int kTextLines = 9;
constexpr unsigned char kCheck = 0xFB;  // √

// The screen under the window. A local save until the toolkit's AreaStack (tui/) is there:
// then SaveArea / RestoreArea take its place, and PushPos / PopPos the cursor part.
struct SavedArea {
  int row = 0, column = 0, height = 0, width = 0;
  std::vector<std::uint16_t> cells;
  int cursorRow = 0, cursorCol = 0;
  bool cursorVisible = false;
};

// An open window may be hidden: open says that it has a place and text, shown that it is drawn and
// that saved holds the cells beneath it. shown is true only while open is.
struct Window {
  bool open = false;
  bool shown = false;
  // Element 0 stays unused so that the index is also the row offset from y.
  std::string lines[kTextLines + 1];  // 1..9
  bool kaiser = false, sdLength = false;
  int x = 0, y = 0, width = 0, height = 0;
  SavedArea saved;
};

Window& window() {
  static Window w;
  return w;
}

// Rows and columns count from 1 here and from 0 in the screen's cells. What falls outside the
// screen is dropped, so callers need not clip. The attribute fills the high byte and the character
// the low one: 0x30 and 0xC9 make 0x30C9.
void PutChar(int row, int column, unsigned char ch, std::uint16_t attr) {
  platform::TextScreen& scr = platform::screen();
  if (row < 1 || row > scr.lines() || column < 1 || column > platform::TextScreen::kColumns) return;
  scr.setCell(row - 1, column - 1, static_cast<std::uint16_t>(attr << 8 | ch));
}

// Takes one column per byte, so the text must already be in code page 437, not UTF-8.
void PutText(int row, int column, std::string_view text, std::uint16_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i)
    PutChar(row, column + static_cast<int>(i), static_cast<unsigned char>(text[i]), attr);
}

// Positions off the screen keep a 0 in cells, which holds the row-by-row index valid; RestoreArea
// skips the same positions.
void SaveArea(SavedArea& a, int row, int column, int height, int width) {
  platform::TextScreen& scr = platform::screen();
  a.row = row;
  a.column = column;
  a.height = height;
  a.width = width;
  a.cells.assign(static_cast<std::size_t>(height) * static_cast<std::size_t>(width), 0);
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      const int sr = row + r - 1, sc = column + c - 1;
      if (sr >= 0 && sr < scr.lines() && sc >= 0 && sc < platform::TextScreen::kColumns)
        a.cells[static_cast<std::size_t>(r * width + c)] = scr.cell(sr, sc);
    }
  a.cursorRow = scr.cursorRow();
  a.cursorCol = scr.cursorCol();
  a.cursorVisible = scr.cursorVisible();
}

void RestoreArea(const SavedArea& a) {
  platform::TextScreen& scr = platform::screen();
  for (int r = 0; r < a.height; ++r)
    for (int c = 0; c < a.width; ++c) {
      const int sr = a.row + r - 1, sc = a.column + c - 1;
      if (sr >= 0 && sr < scr.lines() && sc >= 0 && sc < platform::TextScreen::kColumns)
        scr.setCell(sr, sc, a.cells[static_cast<std::size_t>(r * a.width + c)]);
    }
  scr.setCursor(a.cursorRow, a.cursorCol);
  scr.setCursorVisible(a.cursorVisible);
}

void BuildLines(Window& w, std::string_view title) {
  const std::size_t cut = title.find('\\');
  w.lines[1] = std::string(title.substr(0, cut));
  w.lines[2] = cut == std::string_view::npos ? std::string(" ") : std::string(title.substr(cut + 1));
  w.lines[3] = cp(" Iteration :             ");
  w.lines[4] = cp("   max. α  :             ");
  w.lines[5] = cp("   akt. α  :             ");
  // One character is enough: Draw recognises it as a separator and extends the rule to the full
  // width.
  w.lines[6] = cp("─");
  w.lines[7] = cp(" ( ) Kaiser-Norm. ");
  w.lines[8] = cp(" ( ) Rel.Länge (Cov)  ");
  w.lines[9] = cp("       Abbruch: ESC    ");
}

// Size and place as the toolkit places a menu: moved left and up until it fits.
void Place(Window& w) {
  std::size_t longest = 0;
  for (int k = 1; k <= kTextLines; ++k) longest = std::max(longest, w.lines[k].size());
  w.width = static_cast<int>(longest) + 2;
  w.height = kTextLines + 2;
  const int screenLines = platform::screen().lines();
  w.x = kPlaceColumn;
  w.y = kPlaceRow;
  // Column 80 is the last that may be used: a width of 60 at column 30 would end on 89, so x
  // becomes 21. A window wider than the screen starts at column 1 and PutChar cuts off the rest.
  if (w.width <= 80 && w.x + w.width > 81) w.x = 81 - w.width;
  if (w.width > 80) w.x = 1;
  // With 11 rows from row 10 the window fits on 20 lines or more; on 15 lines y becomes 5 and the
  // bottom of the frame lies on row 15.
  if (w.height > screenLines) w.y = 1;
  else if (w.y + w.height > screenLines + 1) w.y = screenLines - w.height + 1;
}

void Draw(Window& w) {
  const unsigned char rule = 0xCD, side = 0xBA;  // ═ ║
  const int right = w.x + w.width - 1;
  PutChar(w.y, w.x, 0xC9, kFrameAttr);  // ╔
  for (int c = w.x + 1; c < right; ++c) PutChar(w.y, c, rule, kFrameAttr);
  PutChar(w.y, right, 0xBB, kFrameAttr);  // ╗
  for (int k = 1; k <= kTextLines; ++k) {
    const int row = w.y + k;
    const std::string& text = w.lines[k];
    // Only the first character decides, so a title part that begins with '-' is drawn as a
    // separator as well.
    const bool separator = !text.empty() && (text[0] == '-' || static_cast<unsigned char>(text[0]) == 0xC4);
    PutChar(row, w.x, separator ? 0xC7 : side, kFrameAttr);  // ╟ or ║
    for (int c = w.x + 1; c < right; ++c) {
      const std::size_t i = static_cast<std::size_t>(c - w.x - 1);
      unsigned char ch = separator ? 0xC4 : ' ';
      if (i < text.size()) ch = static_cast<unsigned char>(text[i]);
      PutChar(row, c, ch, kFrameAttr);
    }
    PutChar(row, right, separator ? 0xB6 : side, kFrameAttr);  // ╢ or ║
  }
  const int bottom = w.y + w.height - 1;
  PutChar(bottom, w.x, 0xC8, kFrameAttr);  // ╚
  for (int c = w.x + 1; c < right; ++c) PutChar(bottom, c, rule, kFrameAttr);
  PutChar(bottom, right, 0xBC, kFrameAttr);  // ╝
  // Written after the text lines, since these would overwrite the marks; x + 3 is the blank
  // between the parentheses.
  PutChar(w.y + 7, w.x + 3, w.kaiser ? kCheck : '-', kFrameAttr);
  PutChar(w.y + 8, w.x + 3, w.sdLength ? kCheck : '-', kFrameAttr);
}

// The save must come before Draw, otherwise the window would be saved as its own background.
void ShowOnScreen(Window& w) {
  SaveArea(w.saved, w.y, w.x, w.height, w.width);
  Draw(w);
  w.shown = true;
  platform::present();
}

// Does nothing while the window is closed or hidden, so a running rotation may report without
// asking. The text goes to the screen only, not into lines: after hiding and showing again the
// fields are blank until the next write.
void WriteCounter(int dx, int dy, std::string_view text) {
  Window& w = window();
  if (!w.open || !w.shown) return;
  PutText(w.y + dy, w.x + dx, text, kCounterAttr);
  platform::present();
}
}  // namespace

void OpenIterationWindow(std::string_view title, const AnalysisOptions& options) {
  Window& w = window();
  // There is one saved area: the old window has to give back its background before the new one
  // saves over it.
  if (w.open) CloseIterationWindow();
  BuildLines(w, title);
  w.kaiser = options.rotKaiser;
  w.sdLength = options.rotSdLength;
  Place(w);
  w.open = true;
  ShowOnScreen(w);
}

void CloseIterationWindow() {
  Window& w = window();
  if (!w.open) return;
  // A hidden window has already restored its background; doing so again would overwrite what was
  // drawn there since.
  if (w.shown) RestoreArea(w.saved);
  w.open = false;
  w.shown = false;
  platform::present();
}

bool iterationWindowOpen() { return window().open; }

// Keeps the text and the place for ShowIterationWindowAgain, and leaves platform::present() to a
// later call.
void HideIterationWindow() {
  Window& w = window();
  if (!w.open || !w.shown) return;
  RestoreArea(w.saved);
  w.shown = false;
}

void ShowIterationWindowAgain() {
  Window& w = window();
  if (!w.open || w.shown) return;
  // Saves the background afresh, so changes made while the window was hidden survive its closing.
  ShowOnScreen(w);
}

void ShowIteration(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%6d", n);
  WriteCounter(13, 3, text);
}

void ShowAngles() {
  const RotationState& st = rotationState();
  char text[48];
  std::snprintf(text, sizeof text, "%10.4f", st.sweepMax);
  WriteCounter(11, 4, text);
  std::snprintf(text, sizeof text, "%10.4f", st.stepMax);
  WriteCounter(11, 5, text);
}

// Shares the field of ShowIteration: whichever writes later covers the other.
void WriteCountField(std::string_view text) { WriteCounter(13, 3, text); }

// Placed windows start at 1 or more, so 0 means closed; a hidden window still reports its place.
int iterationWindowLeft() { return window().open ? window().x : 0; }
int iterationWindowTop() { return window().open ? window().y : 0; }
int iterationWindowWidth() { return window().open ? window().width : 0; }
int iterationWindowHeight() { return window().open ? window().height : 0; }

}  // namespace zk::numerics
