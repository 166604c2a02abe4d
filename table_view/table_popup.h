// The " Maus " pop-up menu of the table: a right click on a cell opens it at that cell; it
// inverts the cursor axis or variable mark (by handing "A" or "V" to the view) or switches the
// value mode. The click mapping itself is table_mouse.*.
#pragma once

namespace zk {

// Opens the menu at (line, column); returns "A", "V" or 0.
char TablePopupMenu(int line, int column);

}  // namespace zk
