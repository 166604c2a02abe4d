// Mouse clicks on the main screen: which key a click on the bar, the status line, a row
// heading, an axis heading or a cell stands for, and how it moves the cursor. The table itself
// is drawn by matrix_table.*.
#pragma once

#include <cstdint>

namespace zk {

struct TableClick {
  std::uint16_t key = 0;   // key to hand to the matrix view (0: none)
  bool moved = false;      // the cursor moved
  bool popupMenu = false;  // right button on a cell: open the " Maus " menu
};

// x = column, y = line (both from 1), buttons 1 left, 2 right. Moves the cursor of the live set.
TableClick MapTableClick(int x, int y, int buttons);

}  // namespace zk
