// Structural operations on the axes of the live set: reversing, deleting and swapping axes
// (inserting is the data set's own InsertAxis, shell/analysis_set.h). The variable side is
// variable_ops.*; the keys and command strings that lead here are view_commands.*.
#pragma once

namespace zk {

// loadings[curAxis][v] := −loadings[curAxis][v] for every variable; sums and table marked.
void ReverseAxis();

// Removes the cursor axis: later vectors and marks move down one slot, the last slot becomes
// empty and unmarked, curAxis is clipped. Nothing with fewer than two axes (false).
bool DeleteAxis();

// Exchanges two axis vectors with their sums of squares and marks; the cumulative sums are
// recomputed for all axes.
void SwapAxes(int c1, int c2);

// Sets the flags every axis change needs: sums, redraw, and norm factors when a Kaiser option
// is on.
void MarkAxesChanged();

}  // namespace zk
