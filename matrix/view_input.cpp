// Keys and clicks of the matrix view from the platform's keyboard queue and mouse; see
// view_input.h.
#include "matrix/view_input.h"

#include "platform/platform.h"

namespace zk {

ViewEvent WaitViewEvent() {
  for (;;) {
    if (platform::keyAvailable()) return ViewEvent{true, platform::readKey(), 0, 0, 0};
    const platform::MouseState pressed = platform::mouseState();
    if (pressed.buttons != 0) {
      // The click counts when the buttons are released; its place is where they went down.
      while (platform::mouseState().buttons != 0) platform::waitInput(-1);
      return ViewEvent{false, 0, pressed.row + 1, pressed.col + 1, pressed.buttons};
    }
    platform::waitInput(-1);
  }
}

std::uint16_t ReadViewKey() { return platform::readKey(); }

bool ViewKeyWaiting() { return platform::keyAvailable(); }

void QueueViewKey(std::uint16_t key) { platform::pushKey(key); }

}  // namespace zk
