// Placing, showing and closing menu records; the AreaStack (screen.*) keeps what they cover.
#include "tui/menu_place.h"

#include <algorithm>

#include "tui/colours.h"
#include "tui/screen.h"
#include "tui/stacks.h"

namespace zk::tui {

namespace {

// Copies the visible part of the image to the screen at the record's position.
void copyToScreen(const MenuRecord& m) {
  // Clipped at the bottom and right, since a record may be taller or wider than the screen.
  const int lastRow = std::min(m.row + m.height - 1, screenLines());
  const int lastCol = std::min(m.column + m.width - 1, kScreenColumns);
  for (int r = m.row; r <= lastRow; ++r)
    for (int c = m.column; c <= lastCol; ++c) PutCell(r, c, m.cell(r - m.row + 1, c - m.column + 1));
}

}  // namespace

void ClampMenuPosition(const MenuRecord& m, int& row, int& column) {
  const int lines = screenLines();
  if (m.width <= 80 && column + m.width > 81) column = 81 - m.width;
  if (m.width > 80) column = 1;
  if (m.height > lines) row = 1;
  else if (row + m.height > lines + 1) row = lines - m.height + 1;
  if (m.height == 1) column = 1;
  row = std::max(row, 1);
  column = std::max(column, 1);
}

void PlaceMenu(MenuRef& ref, int& row, int& column) {
  if (!ref) return;
  MenuRecord& m = *ref;
  ClampMenuPosition(m, row, column);
  m.row = row;
  m.column = column;
  // Must run before the copy, or the menu itself would be saved as the background. The size is cut
  // to what fits on the screen, as in copyToScreen.
  SaveArea(row, column, std::min(m.height, screenLines() - row + 1), std::min(m.width, 81 - column));
  copyToScreen(m);
}

// row and column are copies here: the clamped position reaches only the record, not the caller.
void ShowBar(MenuRef& ref, int row, int column) {
  if (!ref) return;
  MenuRecord& m = *ref;
  ClampMenuPosition(m, row, column);
  m.row = row;
  m.column = column;
  copyToScreen(m);
}

void CloseMenu() { RestoreArea(); }

void RedrawMenu(const MenuRecord& m) { copyToScreen(m); }

void DimBarKeys(MenuRef& ref, bool on) {
  if (!ref) return;
  const MenuRecord& m = *ref;
  const auto delta = colourWords().barDimDelta;
  for (int k = 0; k < m.itemCount(); ++k) {
    // For a bar, hotLines holds screen columns, not line numbers.
    const int col = m.hotLines[k];
    if (on) AddToCells(m.row, col, col, delta);
    else SubtractFromCells(m.row, col, col, delta);
  }
}

// A plain sum on the cell, so every addition needs exactly one matching subtraction to restore the
// colours. An empty range (fromCol above toCol) changes nothing.
void AddToCells(int row, int fromCol, int toCol, std::uint16_t delta) {
  if (row < 1 || row > screenLines()) return;
  fromCol = std::max(fromCol, 1);
  toCol = std::min(toCol, kScreenColumns);
  for (int c = fromCol; c <= toCol; ++c) PutCell(row, c, static_cast<std::uint16_t>(GetCell(row, c) + delta));
}

}  // namespace zk::tui
