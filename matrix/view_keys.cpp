// Alt+letter and Shift+Tab turned into the view's control keys; see view_keys.h.
#include "matrix/view_keys.h"
#include "platform/keys.h"

#include <string_view>

namespace zk::viewkey {

namespace {
// The letters of the keyboard rows by scan code: 16.. "qwertyuiop", 30.. "asdfghjkl",
// 44.. "zxcvbnm".
char letterOfScan(int scan) {
  constexpr std::string_view top = "qwertyuiop", middle = "asdfghjkl", bottom = "zxcvbnm";
  if (scan >= 16 && scan < 16 + static_cast<int>(top.size())) return top[scan - 16];
  if (scan >= 30 && scan < 30 + static_cast<int>(middle.size())) return middle[scan - 30];
  if (scan >= 44 && scan < 44 + static_cast<int>(bottom.size())) return bottom[scan - 44];
  return 0;
}
}  // namespace

KeyCode NormaliseControlKey(KeyCode key) {
  if (key == kShiftTab) return make(key::scan::kTab, 9);
  if (charOf(key) == 0 && scanOf(key) >= 16 && scanOf(key) <= 50) {
    const char letter = letterOfScan(scanOf(key));
    if (letter) return make(scanOf(key), letter - 'a' + 1);
  }
  return key;
}

}  // namespace zk::viewkey
