// The cursor of the matrix view: moving it by the cursor keys and pages, keeping it inside the
// visible part of the table (scrolling as needed), and where its cell lies on the screen. The
// table itself is drawn by table_view/matrix_table.*.
#pragma once

#include <cstdint>

namespace zk {

// Rows of variables the table area holds (screenLines − tableTop − 3) and columns of axes it
// holds ((72 − labelExtra) div colWidth); both at least 1.
int RowCapacity();
int ColumnCapacity();

// Clips curVar / curAxis to the set and scrolls so that the cursor cell is visible.
void KeepCursorVisible();

// Up, Down, Left, Right, PgUp, PgDn, Ctrl+Left, Ctrl+Right, Home, End: moves the cursor and
// returns true; false for any other key.
bool MoveCursorByKey(std::uint16_t key);

// Screen line and first column (both from 1) of the cursor cell; false when it is not shown.
bool CursorCell(int& row, int& column);

}  // namespace zk
