// Terminal input decoding: bytes from a terminal (UTF-8 text, control characters, xterm/VT
// escape sequences, modifyOtherKeys, the kitty keyboard protocol, SGR mouse reports, the replies
// to our queries) turned into PC KeyCodes and mouse events. A pure function over a byte buffer
// with its state in a struct; terminal_backend.cpp feeds it, tests feed it strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/backend.h"

namespace zk::platform {

// The German keyboard layout as the simulation file's tables give it (CP437, positions from 1).
// Plain characters: position = scan code. Alt and Ctrl: position + 15 = scan code of the letter.
// A "~" stands for a key with no character (Enter, Ctrl, left Shift) and is never looked up.
std::string_view plainLayoutTable();

// Scan code of a plain CP437 character (upper-cased the German way first); 0 when not found.
std::uint8_t plainScanCode(unsigned char c);
// Scan code of Alt/Ctrl + the key carrying c; 0 when c is on no such key.
std::uint8_t letterScanCode(unsigned char c);

inline constexpr KeyCode makeKeyCode(unsigned scan, unsigned character) {
  return static_cast<KeyCode>(((scan & 0xFF) << 8) | (character & 0xFF));
}

// Keys reached by escape sequences. A row gives the final byte of the CSI/SS3 form ('A' for
// "CSI A" and "SS3 A") and/or the number of the "CSI n ~" form, then the KeyCode without
// modifier and with Shift, Ctrl and Alt. Modifiers come as "CSI 1;m X" or "CSI n;m ~" with
// m = 1 + (1 Shift, 2 Alt, 4 Ctrl). Where two modifiers are held, Alt wins over Ctrl over Shift.
struct SpecialKey {
  const char* name;
  char final;      // 0 when the key has only the "~" form
  int number;      // 0 when the key has no "~" form
  int number2;     // a second "~" number some terminals send (rxvt Home 7, End 8), else 0
  KeyCode plain, shift, ctrl, alt;
};
std::span<const SpecialKey> specialKeys();

// Keypad keys sent in application keypad mode as "SS3 x": digits and operators as the keypad
// gives them with NumLock on.
struct KeypadKey {
  const char* name;
  char final;  // the byte after SS3
  KeyCode key;
};
std::span<const KeypadKey> keypadKeys();

// Control bytes 0x00-0x1F and 0x7F as the PC keyboard gives them (Ctrl + letter with the
// letter's scan code, Enter, Tab, Esc, Backspace).
KeyCode controlByteKey(unsigned char byte, unsigned char eraseByte);
// A printable CP437 character typed plainly.
KeyCode characterKey(unsigned char c);
// A key reported with modifiers as a Unicode code point (modifyOtherKeys "CSI 27;m;k~", kitty
// "CSI k;m u", or ESC + character for Alt). mods: 1 Shift, 2 Alt, 4 Ctrl. 0 when unmappable.
KeyCode modifiedKey(std::uint32_t codepoint, int mods);

enum class DecodeStatus { Accepted, Rejected, NeedMore };

// What a decoded item is. Replies are the terminal's answers to our queries.
struct TermInput {
  enum class Kind { None, Key, Mouse, KittyFlagsReply, DeviceAttributesReply };
  Kind kind = Kind::None;
  KeyCode key = 0;
  int col = 0, row = 0, buttons = 0;  // mouse: cells from 0, buttons 1 left, 2 right, 4 middle
};

struct DecodeStep {
  DecodeStatus status = DecodeStatus::Rejected;
  std::size_t length = 0;  // bytes consumed (0 with NeedMore)
  TermInput input;         // with Accepted
};

struct DecoderState {
  unsigned char eraseByte = 0x7F;  // the terminal's VERASE: this byte is Backspace
  int mouseButtons = 0;            // buttons held, from SGR presses and releases
};

// Decodes the first item of `bytes` (non-empty). With `flush` an incomplete sequence is not
// waited for: a lone ESC (or ESC + an unfinished sequence) becomes the Esc key, a cut UTF-8
// character is dropped. Rejected items (unknown sequences, key releases, wheel) are consumed.
DecodeStep decodeTerminalInput(std::string_view bytes, DecoderState& state, bool flush);

}  // namespace zk::platform
