// The few toolkit services the matrix subsystem needs beyond messages and menus, in one place:
// saving and restoring the whole screen around sub-analyses and the complex test.
#pragma once

namespace zk {

// Saves every cell, the cursor and its visibility on a stack; RestoreWholeScreen puts the most
// recent one back (nothing when the stack is empty).
void SaveWholeScreen();
void RestoreWholeScreen();

}  // namespace zk
