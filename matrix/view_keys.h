// Key codes of the matrix view (character in the low byte, PC scan code in the high byte) and
// the turning of Alt+letter and Shift+Tab into the control keys the view tests. The view reads
// its keys through ReadViewKey, the one place that knows where keys come from.
#pragma once

#include <cstdint>

#include "platform/keys.h"

namespace zk::viewkey {

using KeyCode = key::Code;
using key::charOf;
using key::make;
using key::scanOf;

constexpr KeyCode kEsc = key::kEscKey;
constexpr KeyCode kEnter = key::kEnterKey;
constexpr KeyCode kBackspace = make(key::scan::kBackspace, key::kBackspace);
constexpr KeyCode kShiftTab = make(key::scan::kTab, 0);
constexpr KeyCode kUp = make(key::scan::kUp, 0), kDown = make(key::scan::kDown, 0);
constexpr KeyCode kLeft = make(key::scan::kLeft, 0), kRight = make(key::scan::kRight, 0);
constexpr KeyCode kPgUp = make(key::scan::kPgUp, 0), kPgDn = make(key::scan::kPgDn, 0);
constexpr KeyCode kHome = make(key::scan::kHome, 0), kEnd = make(key::scan::kEnd, 0);
constexpr KeyCode kCtrlLeft = make(key::scan::kCtrlLeft, 0), kCtrlRight = make(key::scan::kCtrlRight, 0);
constexpr KeyCode kF1 = make(key::scan::kF1, 0), kF2 = make(key::scan::kF2, 0), kF3 = make(key::scan::kF3, 0);
constexpr KeyCode kF7 = make(key::scan::kF7, 0), kF8 = make(key::scan::kF8, 0), kF9 = make(key::scan::kF9, 0);
constexpr KeyCode kF10 = make(key::scan::kF10, 0);

// Alt+letter (character 0, scan code 16..50 on a letter key) becomes the control character of
// the letter with the scan code kept, Shift+Tab becomes character 9 with scan code 15; every
// other key is returned unchanged.
KeyCode NormaliseControlKey(KeyCode key);

}  // namespace zk::viewkey
