// Keys and events as the menu runners see them: ReadMenuKey (key 5 makes a screen dump), the
// Ctrl-letter rule, the F1 / F2 hooks that the help viewer and the palette editor fill at
// start-up, and the wait for a key or a click that follows the mouse meanwhile.
// The runners themselves are menu_runners.* and option_dialog.*.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/keys.h"

namespace zk::tui {

// Scan codes of the keys the toolkit dispatches on: the program's one set (platform/keys.h).
namespace scan = key::scan;

struct MenuKey {
  char ch = 0;            // 0 for extended keys
  std::uint8_t scan = 0;  // PC scan code
  bool extended() const { return ch == 0; }
  bool is(std::uint8_t s) const { return ch == 0 && scan == s; }
};

// Reads a key from the key input layer; the KeyCode 5 runs ScreenDump and reads again.
MenuKey ReadMenuKey();

// Ctrl+letter (characters 1..26 from the letter rows of the keyboard) as the letter itself,
// so that Ctrl+U acts as "U". Enter, Tab, Backspace and ESC keep their own codes.
char CtrlLetterAsLetter(MenuKey key);

// F1 opens help on the menu or the option-dialog help file; F2 the colour settings.
enum class HelpTopic { Menus, Options };
void setHelpKeyHook(std::function<void(HelpTopic)> hook);
void setColourKeyHook(std::function<void()> hook);
// Runs the hook of F1 or F2; true when the key was one of them.
bool RunHelpOrColourKey(MenuKey key, HelpTopic topic);

// One event of a runner's wait: a key, or a click (buttons of the press: 1 left, 2 right,
// 3 both) with the pointer's cell at the release.
struct MenuEvent {
  bool click = false;
  MenuKey key;
  int buttons = 0;
  int row = 0, col = 0;  // 1-based
};
// Lets the current item of a runner follow the mouse: `follow` is called with the pointer's
// cell whenever the pointer has moved since the last look (a pointer that stays where it is
// does not fight the keyboard), and at every click.
using FollowMouse = std::function<void(int row, int col)>;
class MouseFollower {
 public:
  explicit MouseFollower(FollowMouse follow);  // takes the pointer's cell now as seen
  void look();                                 // follows when the pointer has moved
  void clickedAt(int row, int col);            // follows to the place of a click
 private:
  FollowMouse follow_;
  int row_ = 0, col_ = 0;
};

// Shows the pointer and waits for a key or a click, letting `follower` follow the mouse
// before every poll.
MenuEvent WaitMenuEvent(MouseFollower* follower = nullptr);

// The wait of the message boxes: a key or a click; true for Enter or a left click.
bool WaitKeyOrClick();

}  // namespace zk::tui
