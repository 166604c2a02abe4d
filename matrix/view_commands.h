// The axis and variable commands of the matrix view ("A" or "V" followed by one character) and
// the free-memory note: what the axis and variable menus send and what the view's own keys do.
// The keys, the loop and the command texts are matrix_view.*.
#pragma once

namespace zk {

// "A" + command: ! + - < > ? M I (marks), U D (mark stack), E (insert an axis), L (delete it),
// S (sort, axes preset), V (reverse). Afterwards the marked lists and the flags of a mark
// change. False for a character that is no axis command.
bool AxisCommand(char command);
// "V" + command: the same marks and stack, E (marking variable), L (delete the variable),
// S (sort, variables preset).
bool VariableCommand(char command);

// The "Freier Speicher" note with the memory available to the program and the largest block it
// could get, in bytes.
void ShowFreeMemory();

}  // namespace zk
