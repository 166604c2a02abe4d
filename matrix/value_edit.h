// Typing values into the matrix: EditValue (F8) for the cursor cell, with the cumulative case
// of value mode 4, and MatrixInputMode (F7), which walks the upper triangle of a square matrix
// row by row and mirrors every value. The keys that start them are the view's (matrix_view.*).
#pragma once

namespace zk {

// What EditValue offers for the cursor cell. In value mode 4 with the cursor axis marked the
// offer is the cumulative sum of squares over the marked axes 1..curAxis (cumulative = true,
// own = the cursor cell's own square); otherwise the loading itself.
struct ValueOffer {
  double offered = 0.0;
  bool cumulative = false;
  double own = 0.0;
};
ValueOffer OfferForCursorCell();

// The loading that an entered number stands for: in the cumulative case the non-negative root
// of |entered − (offered − own)|, otherwise the number itself.
double LoadingForEntry(const ValueOffer& offer, double entered);

// F8: asks "Wert:" until the text reads as a number (ESC: no change) and stores the loading.
void EditValue();

// What MatrixInputMode does after storing a cell.
enum class InputWalk { NextInRow, NextRow, Done };
// Stores x at loadings[curAxis][curVar] and, when that element exists, at
// loadings[curVar][curAxis]; marks the sums and the Kaiser factors dirty.
void StoreMirrored(double x);
// The step after a stored cell: the next cell of the row, or (moving the cursor to the
// diagonal cell of the next row) the next row, or the end of the walk.
InputWalk AdvanceMatrixInput();

// F7: one cell of the walk. Outside value mode 1 it shows the warning note. The following cell
// is reached through queued keys (Right and F7, or F7 after the cursor was put on the diagonal),
// which the view reads as if typed. ESC in the box ends the walk.
void MatrixInputMode();

}  // namespace zk
