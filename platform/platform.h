// The platform seen by the program: one text screen, keyboard with the PushKey queue, mouse,
// clock, and the idle wait. The backend behind it is chosen once at start-up (ZK_DISPLAY:
// terminal, window, headless). Nothing above platform/ includes a system header for these.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/text_screen.h"

namespace zk::platform {

// Chooses and starts the backend: ZK_DISPLAY=terminal|window|headless, else terminal when
// standard input and output are terminals, else headless. Safe to call again (tests).
void initPlatform();
// Restores the terminal (or writes the headless dumps); idempotent, also called at exit.
void shutdownPlatform();
// Ends the program: shutdown, then exit with the code.
[[noreturn]] void endProgram(int code);
const char* backendName();

TextScreen& screen();
// Shows the screen, at most about 60 times a second unless forced; the idle wait always shows it.
void present(bool force = false);

// Keyboard. A KeyCode holds the character in the low byte and the PC scan code in the high byte.
bool keyAvailable();
KeyCode readKey();  // idle-waits until a key is there
void pushKey(KeyCode key);
// The pushed-key queue alone (the key input layer serves it first whatever its mode).
bool pushedKeyPending();
bool takePushedKey(KeyCode& key);
// The idle wait: shows the screen, then blocks up to timeoutMs (negative: no limit) until an
// event is waiting. Returns true when a key or mouse event is waiting. Loops that wait for
// input call this; loops that only poll for ESC during a computation call keyAvailable.
bool waitInput(int timeoutMs);

// Mouse: position in text cells counted from 0, buttons 1 left, 2 right, 4 middle.
struct MouseState {
  int col = 0, row = 0, buttons = 0;
};
bool mousePresent();
MouseState mouseState();
// The state as the last poll left it, without polling: every poll moves the state on by at most
// one press or release, so a caller that polls through keyAvailable or waitInput reads it here.
MouseState peekMouseState();
// A press seen by any poll since the last call: where the first button went down, and every
// button pressed since. A click whose press and release came in one poll is not lost.
bool takeMousePress(MouseState& press);
void setMousePosition(int col, int row);

// Clock: 18.2 Hz ticks since start, millisecond delays, tones.
std::uint32_t ticks();
std::uint64_t nowMs();
void delayMs(int ms);
void tone(int hz, int ms);

// Child processes: the terminal is handed back while they run.
void suspendScreen();
void resumeScreen();

// Resize notifications for the toolkit (called after screenLines changed).
void setResizeHandler(std::function<void(int lines)> handler);

// Headless key files: the decoder of the key-token format, registered at start-up by the
// layer that owns the format. It turns the tokens of one key line into KeyCodes.
using KeyLineDecoder = std::function<std::vector<KeyCode>(std::string_view tokens)>;
void setKeyLineDecoder(KeyLineDecoder decoder);
const KeyLineDecoder& keyLineDecoder();

// Replaces the backend (tests).
void useBackend(std::unique_ptr<Backend> backend);
Backend& backend();

}  // namespace zk::platform
