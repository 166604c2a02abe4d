// KeyInput: the single keyboard input layer. Every menu, dialog, line editor and interruptible
// computation reads its keys here and never from the keyboard directly. This file has the
// Normal mode (real keys pass straight through) and the mode dispatch; the recorder and the
// simulation player (keysim/) register their modes through SetKeyModeHandler at start-up.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/backend.h"

namespace zk::tui {

// Character in the low byte, PC scan code in the high byte; extended keys have character 0.
using KeyCode = platform::KeyCode;

inline constexpr unsigned char keyChar(KeyCode k) { return static_cast<unsigned char>(k & 0xFF); }
inline constexpr std::uint8_t keyScan(KeyCode k) { return static_cast<std::uint8_t>(k >> 8); }

enum class KeyMode : std::uint8_t { Normal = 0, Armed = 1, Recording = 2, Replaying = 3, Recorded = 4, Simulating = 5 };

struct KeyInputState {
  KeyMode mode = KeyMode::Normal;
  KeyMode savedMode = KeyMode::Normal;
  KeyCode lastKey = 0xFFFF;  // the last key readKeyChar delivered
};

// The layer's one instance (the mode handler reads and sets the mode here).
KeyInputState& keyInput();
// Start-up: mode Normal, last delivered key FFFF.
void InitKeyInput();

// What the modes other than Normal do, registered by the layer that owns them. Each function
// is called only when the mode is not Normal; pushed keys (PushKey) are served before it.
struct KeyModeHandler {
  std::function<bool()> keyAvailable;
  std::function<bool()> realKeyPending;
  // Draws the mode's indicator and fetches the key (it may call readKeyCode again).
  std::function<KeyCode()> readKeyCode;
};
void SetKeyModeHandler(KeyModeHandler handler);

// True when a key can be read without waiting (polls, never waits).
bool keyAvailable();
// True when a real key is waiting (false while keys come from a replay or a simulation).
// Callers discard type-ahead with it and let the user interrupt long computations.
bool realKeyPending();
// The central read: waits for the next key of the current mode.
KeyCode readKeyCode();
// One character at a time: an extended key gives 0, then its scan code (254 for scan code 0).
unsigned char readKeyChar();
// readKeyCode split into its two bytes.
void readKeyPair(unsigned char& character, std::uint8_t& scanCode);

void SaveKeyMode();
void ForceNormalMode();
void RestoreKeyMode();

// The real keyboard, for the mode handlers: a key waiting, and the (idle-waiting) read.
bool realKeyWaiting();
KeyCode readRealKey();

// Makes a key the next one read, whatever the mode (the pending-key queue).
void PushKey(unsigned char character, std::uint8_t scanCode);

}  // namespace zk::tui
