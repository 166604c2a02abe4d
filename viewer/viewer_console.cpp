// Text-mode output of the viewer; see viewer_console.h. The cells are the toolkit's screen
// (tui/screen.h).
#include "viewer/viewer_console.h"

#include <algorithm>

#include "tui/screen.h"

namespace zk::viewer {

namespace {

// Moves every line up by one and blanks the last, as a console does at its bottom.
void scrollUp() {
  const int lines = tui::screenLines();
  for (int line = 1; line < lines; ++line) std::copy_n(tui::LineCells(line + 1), tui::kScreenColumns, tui::LineCells(line));
  const std::uint16_t blank = static_cast<std::uint16_t>(tui::TextAttr() << 8 | ' ');
  std::fill_n(tui::LineCells(lines), tui::kScreenColumns, blank);
}

void newLine() {
  if (tui::WhereY() >= tui::screenLines()) {
    scrollUp();
    tui::GotoXY(1, tui::screenLines());
  } else {
    tui::GotoXY(1, tui::WhereY() + 1);
  }
}

}  // namespace

void PrintText(std::string_view text) {
  for (char c : text) {
    if (c == '\r') {
      tui::GotoXY(1, tui::WhereY());
    } else if (c == '\n') {
      newLine();
    } else {
      const int x = tui::WhereX();
      tui::PutCell(tui::WhereY(), x, static_cast<std::uint16_t>(tui::TextAttr() << 8 | static_cast<unsigned char>(c)));
      if (x >= tui::kScreenColumns) newLine();
      else tui::GotoXY(x + 1, tui::WhereY());
    }
  }
}

void PrintLine(std::string_view text) {
  PrintText(text);
  newLine();
}

void CursorLineUp() { tui::GotoXY(1, std::max(1, tui::WhereY() - 1)); }

}  // namespace zk::viewer
