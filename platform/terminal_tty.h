// The controlling terminal of the terminal backend: raw mode through termios, the terminal modes
// the program switches on (alternate screen, mouse, keypad, keyboard protocol) and their undoing
// on every way out — normal end, fatal signals, SIGTSTP (stop; SIGCONT resumes). Signals reach
// the backend (terminal_backend.cpp) through a wake-up pipe and flags.
#pragma once

#include <string_view>

namespace zk::platform::tty {

// Takes over the terminal on inFd/outFd: saves its settings and installs the signal handlers.
// False when the settings cannot be read (not a terminal).
bool open(int inFd, int outFd);
bool isOpen();

// Raw mode (no echo, no line editing, no signal or flow-control characters) and the program's
// terminal modes; after a suspension also the keyboard protocol chosen before.
void enterProgramMode();
// Switches on the kitty keyboard protocol (kitty) or xterm's modifyOtherKeys (otherwise); the
// restore sequence then undoes it.
void setKeyboardProtocol(bool kitty);
// Undoes every mode switched on and restores the saved settings. Safe to repeat.
void leaveProgramMode();
// While a child program has the terminal, SIGINT and SIGQUIT (its Ctrl+C and Ctrl+\) do not end
// this program.
void setChildRunning(bool running);

// Writes all of `bytes` to the terminal (retries on interruption).
void writeAll(std::string_view bytes);

// Current size; false when it cannot be read.
bool querySize(int& rows, int& cols);
// The terminal's erase character (Backspace sends it).
unsigned char eraseByte();

// Read end of the wake-up pipe: readable after SIGWINCH or SIGCONT.
int wakeFd();
struct SignalFlags {
  bool resized = false;
  bool continued = false;  // the program was stopped and runs again: modes and screen are lost
};
// Empties the pipe and returns (and clears) the flags.
SignalFlags takeSignals();

}  // namespace zk::platform::tty
