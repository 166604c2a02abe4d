// Status line, table redraw and cursor-cell highlight of the matrix view; see view_screen.h.
#include "matrix/view_screen.h"

#include <string>

#include "matrix/view_cursor.h"
#include "table_view/matrix_table.h"
#include "platform/cp437.h"
#include "dataset/analysis_set.h"
#include "tui/colours.h"
#include "tui/messages.h"
#include "tui/screen.h"
#include "tui/stacks.h"

namespace zk {

namespace {
std::uint16_t highlighted(std::uint16_t cell, unsigned delta, bool add) {
  if (delta == 0) {
    // The attribute is the high byte, the character the low one: 0x1741 becomes 0x7141. Swapping
    // twice gives the old cell back, so `add` does not matter here.
    const unsigned attr = cell >> 8;
    return static_cast<std::uint16_t>((((attr << 4) | (attr >> 4)) & 0xFF) << 8 | (cell & 0xFF));
  }
  // The cast keeps 16 bits, so a carry out of the top is dropped and subtracting still undoes it:
  // 0x9F41 + 0x8000 gives 0x1F41, and taking 0x8000 off again gives 0x9F41.
  return static_cast<std::uint16_t>(add ? cell + delta : cell - delta);
}

void applyHighlight(const CellHighlight& h, bool add) {
  // Stops at the last screen column, as colWidth may reach past it.
  for (int c = h.column; c < h.column + h.width && c <= tui::kScreenColumns; ++c)
    tui::PutCell(h.row, c, highlighted(tui::GetCell(h.row, c), h.delta, add));
}
}  // namespace

std::string_view StatusMouseSymbols() {
  static const std::string symbols = cp("«←↑▲▼↓→» ↔|± ²≡ %");
  return symbols;
}

void DrawViewStatus(std::string_view text) {
  const tui::TableColours& colours = tui::tableColours();
  const int line = tui::WindowLines();
  tui::PushPos();
  // The line is blanked first, otherwise the end of a longer earlier text would stay behind a
  // shorter one.
  tui::WriteAt(1, line, std::string(80, ' '), colours.statusColour);
  tui::WriteAt(1, line, "F1-Hilfe  ESC-MENU         [" + std::string(text) + "]", colours.statusColour);
  tui::WriteAt(57, line, "Maus: ", colours.statusColour);
  tui::WriteAt(kStatusSymbolColumn, line, StatusMouseSymbols(), colours.statusMouseColour);
  tui::PopPos();
  tui::DrawPostedStatusNote(line);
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
  // The width is still 0 here, which Unhighlight takes as nothing to undo.
  if (!CursorCell(h.row, h.column)) return h;
  h.width = analysisSet().display.colWidth;
  h.delta = delta;
  applyHighlight(h, true);
  return h;
}

void Unhighlight(CellHighlight& h) {
  if (h.width > 0) applyHighlight(h, false);
  // A second call must do nothing: swapping the nibbles once more would put the highlight on
  // again.
  h.width = 0;
}

}  // namespace zk
