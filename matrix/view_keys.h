// Key codes of the matrix view (character in the low byte, PC scan code in the high byte) and
// the turning of Alt+letter and Shift+Tab into the control keys the view tests. The view reads
// its keys through ReadViewKey, the one place that knows where keys come from.
#pragma once

#include <cstdint>

namespace zk::viewkey {

using KeyCode = std::uint16_t;

constexpr KeyCode make(int scan, int character) {
  return static_cast<KeyCode>((scan << 8) | (character & 0xFF));
}
constexpr int charOf(KeyCode k) { return k & 0xFF; }
constexpr int scanOf(KeyCode k) { return k >> 8; }

// Scan codes.
enum Scan : int {
  kScanEsc = 1, kScanBackspace = 14, kScanTab = 15, kScanEnter = 28,
  kScanF1 = 59, kScanF2 = 60, kScanF3 = 61, kScanF7 = 65, kScanF8 = 66, kScanF9 = 67,
  kScanF10 = 68, kScanHome = 71, kScanUp = 72, kScanPgUp = 73, kScanLeft = 75,
  kScanCentre = 76, kScanRight = 77, kScanEnd = 79, kScanDown = 80, kScanPgDn = 81,
  kScanIns = 82, kScanDel = 83, kScanCtrlLeft = 115, kScanCtrlRight = 116,
};

constexpr KeyCode kEsc = make(kScanEsc, 27);
constexpr KeyCode kEnter = make(kScanEnter, 13);
constexpr KeyCode kBackspace = make(kScanBackspace, 8);
constexpr KeyCode kShiftTab = make(kScanTab, 0);
constexpr KeyCode kUp = make(kScanUp, 0), kDown = make(kScanDown, 0);
constexpr KeyCode kLeft = make(kScanLeft, 0), kRight = make(kScanRight, 0);
constexpr KeyCode kPgUp = make(kScanPgUp, 0), kPgDn = make(kScanPgDn, 0);
constexpr KeyCode kHome = make(kScanHome, 0), kEnd = make(kScanEnd, 0);
constexpr KeyCode kCtrlLeft = make(kScanCtrlLeft, 0), kCtrlRight = make(kScanCtrlRight, 0);
constexpr KeyCode kF1 = make(kScanF1, 0), kF2 = make(kScanF2, 0), kF3 = make(kScanF3, 0);
constexpr KeyCode kF7 = make(kScanF7, 0), kF8 = make(kScanF8, 0), kF9 = make(kScanF9, 0);
constexpr KeyCode kF10 = make(kScanF10, 0);

// Alt+letter (character 0, scan code 16..50 on a letter key) becomes the control character of
// the letter with the scan code kept, Shift+Tab becomes character 9 with scan code 15; every
// other key is returned unchanged.
KeyCode NormaliseControlKey(KeyCode key);

}  // namespace zk::viewkey
