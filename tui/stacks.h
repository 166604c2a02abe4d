// The four save/restore stacks of the screen: saved areas (AreaStack), cursor positions with the
// text attribute (PosStack, "POSVERW", 85 entries), saved lines (LineStack) and whole screens
// (ScreenStack). Everything drawn over the screen is saved here first and restored in reverse
// order. Lines and columns count from 1; the cells themselves are screen.*.
#pragma once

#include <cstddef>

namespace zk::tui {

// PosStack capacity; its index counts down from 85 (empty) to 0 (full).
inline constexpr int kPosStackSize = 85;

// Empties all four stacks (start-up, tests).
void InitStacks();

// AreaStack. Parts of a rectangle off the screen are not saved (and not restored).
void SaveArea(int line, int column, int height, int width);
void SaveAreaBlank(int line, int column, int height, int width);  // then blanks its characters
void SaveLine(int line);                                           // SaveArea(line, 1, 1, 80)
void RestoreArea();                                                // nothing when empty
std::size_t AreaStackDepth();

// PosStack. Overflow and underflow print "POSVERW: Stacküberlauf" and end the program.
void PushPos();
void PopPos();
void PeekPos();  // back to the top entry, keeping it; nothing when empty
void PokePos();  // the top entry := the current cursor and attribute; nothing when empty
int PosStackIndex();

// LineStack: the cursor's line with cursor and attribute.
void PushLine();
void PopLine();  // nothing when empty
std::size_t LineStackDepth();

// ScreenStack: all cells, cursor and attribute.
void PushScreen();
void PopScreen();   // nothing when empty
void PeekScreen();  // as PopScreen, keeping the entry
std::size_t ScreenStackDepth();

}  // namespace zk::tui
