// Putting compiled menu records on the screen: PlaceMenu with its clamping (saving what the
// record covers on the AreaStack), ShowBar, CloseMenu, DimBarKeys, and the in-place highlight
// helpers the runners use. The records themselves are compiled in menu_text.*.
#pragma once

#include <cstdint>

#include "tui/menu_text.h"

namespace zk::tui {

// Moves the record fully onto the screen: column 81 - width when it would stick out on the
// right, column 1 when wider than 80 or a bar; row 1 when taller than the screen, else
// screenLines - height + 1 when it would stick out at the bottom.
void ClampMenuPosition(const MenuRecord& m, int& row, int& column);

// Clamps, saves the covered area (SaveArea), copies the image there and stores the position.
void PlaceMenu(MenuRef& ref, int& row, int& column);
// The same without saving: the bar is drawn over itself on every pass of the main loop.
void ShowBar(MenuRef& ref, int row, int column);
// Puts back the area saved by the most recent PlaceMenu.
void CloseMenu();
// Copies the record's image to its stored place again (no save).
void RedrawMenu(const MenuRecord& m);

// Adds (on) or subtracts (off) barDimDelta at every hot-key letter of a shown bar.
void DimBarKeys(MenuRef& ref, bool on);

// Adds delta to the attribute of the screen cells row, fromCol..toCol (1-based; clipped to the
// screen). Subtracting is adding the two's complement, so the character never changes.
void AddToCells(int row, int fromCol, int toCol, std::uint16_t delta);
inline void SubtractFromCells(int row, int fromCol, int toCol, std::uint16_t delta) {
  AddToCells(row, fromCol, toCol, static_cast<std::uint16_t>(0x10000 - delta));
}

}  // namespace zk::tui
