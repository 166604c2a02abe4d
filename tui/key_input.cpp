// The key input layer; see key_input.h. Normal mode reads the platform keyboard; the other
// modes go to the registered handler.
#include "tui/key_input.h"

#include "platform/platform.h"

namespace zk::tui {

namespace {

KeyModeHandler& handler() {
  static KeyModeHandler h;
  return h;
}

// The mode in force for dispatch: a mode without a handler reads the keyboard.
bool dispatchesToHandler() { return keyInput().mode != KeyMode::Normal && handler().readKeyCode; }

}  // namespace

KeyInputState& keyInput() {
  static KeyInputState s;
  return s;
}

void InitKeyInput() { keyInput() = KeyInputState{}; }

void SetKeyModeHandler(KeyModeHandler h) { handler() = std::move(h); }

bool realKeyWaiting() { return platform::keyAvailable(); }
KeyCode readRealKey() { return platform::readKey(); }

bool keyAvailable() {
  if (platform::pushedKeyPending()) return true;
  if (dispatchesToHandler() && handler().keyAvailable) return handler().keyAvailable();
  return realKeyWaiting();
}

bool realKeyPending() {
  if (dispatchesToHandler() && handler().realKeyPending) return handler().realKeyPending();
  return realKeyWaiting();
}

KeyCode readKeyCode() {
  KeyCode pushed = 0;
  if (platform::takePushedKey(pushed)) return pushed;
  if (dispatchesToHandler()) return handler().readKeyCode();
  return readRealKey();
}

unsigned char readKeyChar() {
  KeyInputState& s = keyInput();
  if (keyChar(s.lastKey) != 0) {
    s.lastKey = readKeyCode();
    return keyChar(s.lastKey);
  }
  // The second half of an extended key: its scan code, then a fresh key next time.
  const std::uint8_t scan = keyScan(s.lastKey);
  const unsigned char result = scan != 0 ? scan : 254;
  s.lastKey = static_cast<KeyCode>((254 << 8) | result);
  return result;
}

void readKeyPair(unsigned char& character, std::uint8_t& scanCode) {
  const KeyCode k = readKeyCode();
  character = keyChar(k);
  scanCode = keyScan(k);
}

void SaveKeyMode() { keyInput().savedMode = keyInput().mode; }
void ForceNormalMode() { keyInput().mode = KeyMode::Normal; }
void RestoreKeyMode() { keyInput().mode = keyInput().savedMode; }

void PushKey(unsigned char character, std::uint8_t scanCode) {
  platform::pushKey(static_cast<KeyCode>((scanCode << 8) | character));
}

}  // namespace zk::tui
