// SDL keyboard events turned into PC KeyCodes. SDL reports USB-HID scancodes (the position of a
// key, named after the US layout); the table in sdl_keys.cpp gives each one its PC scan code,
// and the German layout tables of term_keys.* give the character on that key. Plain characters
// arrive as SDL text input and keep the character the user's layout produced. The SDL window
// (window_backend.cpp) feeds these functions; tests call them with scancodes directly.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace zk::platform {

// Modifier bits as term_keys counts them (1 Shift, 2 Alt, 4 Ctrl), plus NumLock and AltGr.
inline constexpr unsigned kModShift = 1, kModAlt = 2, kModCtrl = 4, kModNumLock = 8, kModAltGr = 16;

// SDL's KMOD_* bits of an event turned into the bits above (left Alt is Alt, right Alt AltGr).
unsigned modsFromSdl(std::uint16_t sdlMod);

// PC scan code of the key at a USB-HID scancode (SDL_Scancode value); 0 for keys we do not use.
std::uint8_t pcScanCode(int hidScancode);

// What the keyboard half of an SDL window remembers between events.
struct SdlKeyState {
  unsigned mods = 0;      // from the last key event
  bool skipText = false;  // the text input that follows a keypad key is that key again
};

// The KeyCode of a key press, or 0 when the key gives nothing or its character will come as
// text input.
KeyCode sdlKeyDown(SdlKeyState& state, int hidScancode, std::uint16_t sdlMod);
void sdlKeyUp(SdlKeyState& state, std::uint16_t sdlMod);
// The KeyCodes of SDL text input (UTF-8): characters with a CP437 glyph; nothing while Ctrl or
// Alt is held (those keys were given by sdlKeyDown).
std::vector<KeyCode> sdlTextInput(SdlKeyState& state, std::string_view utf8);

}  // namespace zk::platform
