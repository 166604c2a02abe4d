// Status line, table redraw and cursor-cell highlight of the matrix view; see view_screen.h.
#include "matrix/view_screen.h"

#include <string>

#include "matrix/view_cursor.h"
#include "output/matrix_table.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "shell/analysis_set.h"
#include "tui/colours.h"

namespace zk {

namespace {
std::uint16_t highlighted(std::uint16_t cell, unsigned delta, bool add) {
  if (delta == 0) {
    const unsigned attr = cell >> 8;
    return static_cast<std::uint16_t>((((attr << 4) | (attr >> 4)) & 0xFF) << 8 | (cell & 0xFF));
  }
  return static_cast<std::uint16_t>(add ? cell + delta : cell - delta);
}

void applyHighlight(const CellHighlight& h, bool add) {
  platform::TextScreen& screen = platform::screen();
  for (int c = h.column; c < h.column + h.width && c <= platform::TextScreen::kColumns; ++c)
    screen.setCell(h.row - 1, c - 1, highlighted(screen.cell(h.row - 1, c - 1), h.delta, add));
}

void putText(int row, int column, std::string_view text, std::uint8_t attr) {
  platform::TextScreen& screen = platform::screen();
  for (char c : text) {
    if (column > platform::TextScreen::kColumns) break;
    screen.setCell(row - 1, column - 1, static_cast<std::uint16_t>((attr << 8) | static_cast<unsigned char>(c)));
    ++column;
  }
}
}  // namespace

std::string_view StatusMouseSymbols() {
  static const std::string symbols = cp("«←↑▲▼↓→» ↔|± ²≡ %");
  return symbols;
}

void DrawViewStatus(std::string_view text) {
  platform::TextScreen& screen = platform::screen();
  const int cursorRow = screen.cursorRow(), cursorCol = screen.cursorCol();
  const tui::TableColours& colours = tui::tableColours();
  const int line = screen.lines();
  putText(line, 1, std::string(80, ' '), colours.statusColour);
  putText(line, 1, "F1-Hilfe  ESC-MENU         [" + std::string(text) + "]", colours.statusColour);
  putText(line, 57, "Maus: ", colours.statusColour);
  putText(line, kStatusSymbolColumn, StatusMouseSymbols(), colours.statusMouseColour);
  screen.setCursor(cursorRow, cursorCol);
}

void RedrawViewTable() {
  AnalysisSet& s = analysisSet();
  if (!s.loaded) return;
  UpdateSums(s.loadings);
  s.display.redraw = true;
  DrawTable(s.loadings);
}

CellHighlight HighlightCursorCell(unsigned delta) {
  CellHighlight h;
  if (!CursorCell(h.row, h.column)) return h;
  h.width = analysisSet().display.colWidth;
  h.delta = delta;
  applyHighlight(h, true);
  return h;
}

void Unhighlight(CellHighlight& h) {
  if (h.width > 0) applyHighlight(h, false);
  h.width = 0;
}

}  // namespace zk
