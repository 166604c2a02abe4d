// The mouse of the toolkit: presence, the pointer flag, position in text lines and columns
// (from 1), the button state of the last click, the idle hook, and PollEvent, the wait step of
// every menu loop. The platform delivers the events; keys come from key_input.*.
#pragma once

#include <functional>

namespace zk::tui {

// Buttons: 1 left, 2 right, 3 both (4 middle).
struct MouseInfo {
  bool present = false;
  bool pointerShown = false;
  int line = 1, column = 1;          // last position read
  int prevLine = 1, prevColumn = 1;  // the one before
  int buttons = 0;                   // button state of the last click
  std::function<void()> idleHook;    // called on every poll; empty by default
};

MouseInfo& mouse();

// Start-up step 3: the driver reset (present := a mouse can report) and an empty idle hook.
void ResetMouse();
void SetIdleHook(std::function<void()> hook);

// The pointer: only a change of state is passed on.
void ShowPointer();
void HidePointer();

// The position in text cells and the buttons held now; also stored in mouse().
void ReadPosition(int& column, int& line, int& buttons);
void SetPosition(int column, int line);

// Event kinds of PollEvent.
inline constexpr int kEventKey = 1;
inline constexpr int kEventClick = 2;

// Calls the idle hook; kind := 1 if a key is available (from the key input layer) plus 2 if a
// mouse button is down. After a press it waits until all buttons are released and keeps the
// buttons of the press in mouse().buttons (and where it happened in line/column). When nothing
// happened it waits idle a moment (so a waiting loop never spins) and looks once more.
// Returns whether anything happened.
bool PollEvent(int& kind);

}  // namespace zk::tui
