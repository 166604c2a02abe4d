// Key reading and event waiting for the menu runners; see menu_keys.h.
#include "tui/menu_keys.h"

#include "tui/key_input.h"
#include "tui/mouse.h"
#include "tui/screen_dump.h"
#include "platform/keys.h"

namespace zk::tui {

namespace {

// The hook is a function-local static, created empty on first use, so it can be set during
// start-up whatever the order in which the source files are initialised.
std::function<void(HelpTopic)>& helpHook() {
  static std::function<void(HelpTopic)> hook;
  return hook;
}
std::function<void()>& colourHook() {
  static std::function<void()> hook;
  return hook;
}

constexpr KeyCode kDumpKey = 5;

// Leaves out ESC (1), Backspace (14), Tab (15) and Enter (28), whose characters can also come from
// a Ctrl key in the letter rows.
bool letterRowScan(std::uint8_t s) {
  return (s >= 16 && s <= 26) || (s >= 30 && s <= 40) || (s >= 44 && s <= 50);
}

}  // namespace

MenuKey ReadMenuKey() {
  for (;;) {
    const KeyCode code = readKeyCode();
    // The whole code is compared, so character 5 with a scan code other than 0 is returned like
    // other keys.
    if (code == kDumpKey) {
      ScreenDump();
      continue;
    }
    return MenuKey{static_cast<char>(code & 0xFF), static_cast<std::uint8_t>(code >> 8)};
  }
}

char CtrlLetterAsLetter(MenuKey key) {
  const auto c = static_cast<unsigned char>(key.ch);
  // Ctrl+M and Enter both give character 13: with scan code 50 it becomes 13 + 64 = 77, "M", with
  // 28 it stays 13.
  if (c >= 1 && c <= 26 && letterRowScan(key.scan)) return static_cast<char>(c + 64);
  return key.ch;
}

void setHelpKeyHook(std::function<void(HelpTopic)> hook) { helpHook() = std::move(hook); }
void setColourKeyHook(std::function<void()> hook) { colourHook() = std::move(hook); }

// The result is true even while no hook is set, so a runner never goes on to treat F1 or F2 as a
// key of its own.
bool RunHelpOrColourKey(MenuKey key, HelpTopic topic) {
  if (key.is(scan::kF1)) {
    if (helpHook()) helpHook()(topic);
    return true;
  }
  if (key.is(scan::kF2)) {
    if (colourHook()) colourHook()();
    return true;
  }
  return false;
}

MouseFollower::MouseFollower(FollowMouse follow) : follow_(std::move(follow)) {
  int buttons = 0;
  ReadPosition(col_, row_, buttons);
}

void MouseFollower::look() {
  int column = 0, line = 0, buttons = 0;
  ReadPosition(column, line, buttons);
  if (line == row_ && column == col_) return;
  row_ = line;
  col_ = column;
  if (follow_) follow_(line, column);
}

// Follows even when the pointer has not moved, because the keyboard may have taken the current
// item elsewhere since the last look.
void MouseFollower::clickedAt(int row, int col) {
  row_ = row;
  col_ = col;
  if (follow_) follow_(row, col);
}

MenuEvent WaitMenuEvent(MouseFollower* follower) {
  for (;;) {
    ShowPointer();
    if (follower) follower->look();
    int kind = 0;
    if (!PollEvent(kind)) continue;  // PollEvent has waited idle meanwhile
    MenuEvent e;
    if (kind & kEventKey) {
      e.key = ReadMenuKey();
      return e;
    }
    // A click: where and with which buttons it was pressed. The current item follows that
    // place first, as it would have followed the pointer moving there.
    e.click = true;
    e.buttons = mouse().buttons;
    e.row = mouse().line;
    e.col = mouse().column;
    if (follower) follower->clickedAt(e.row, e.col);
    return e;
  }
}

bool WaitKeyOrClick() {
  const MenuEvent e = WaitMenuEvent();
  if (e.click) return e.buttons == 1;
  return e.key.ch == key::kEnter;
}

}  // namespace zk::tui
