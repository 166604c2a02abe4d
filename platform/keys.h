// The key vocabulary of every layer: the characters and PC scan codes the program dispatches on
// and the key codes built of both (character in the low byte, scan code in the high byte, as
// platform::KeyCode holds them). Layers name keys only through this header.
#pragma once

#include <cstdint>

namespace zk::key {

// Characters.
inline constexpr char kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27;
// Ctrl+letter as the character it types (1 for A .. 26 for Z).
constexpr char ctrl(char letter) { return static_cast<char>(letter - 'A' + 1); }

// Scan codes.
namespace scan {
inline constexpr std::uint8_t kEsc = 1, kBackspace = 14, kTab = 15, kEnter = 28, kF1 = 59, kF2 = 60,
                              kF3 = 61, kF7 = 65, kF8 = 66, kF9 = 67, kF10 = 68, kHome = 71, kUp = 72,
                              kPgUp = 73, kLeft = 75, kCentre = 76, kRight = 77, kEnd = 79, kDown = 80,
                              kPgDn = 81, kIns = 82, kDel = 83, kCtrlLeft = 115, kCtrlRight = 116,
                              kCtrlEnd = 117, kCtrlHome = 119;
}  // namespace scan

// Whole key codes.
using Code = std::uint16_t;
constexpr Code make(int scanCode, int character) {
  return static_cast<Code>((scanCode << 8) | (character & 0xFF));
}
constexpr int charOf(Code k) { return k & 0xFF; }
constexpr int scanOf(Code k) { return k >> 8; }

inline constexpr Code kEscKey = make(scan::kEsc, kEsc);
inline constexpr Code kEnterKey = make(scan::kEnter, kEnter);

}  // namespace zk::key
