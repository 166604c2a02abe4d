// Keys and clicks of the matrix view through the toolkit's key input layer and mouse; see
// view_input.h.
#include "matrix/view_input.h"

#include "tui/key_input.h"
#include "tui/mouse.h"

namespace zk {

ViewEvent WaitViewEvent() {
  for (;;) {
    int kind = 0;
    if (!tui::PollEvent(kind)) continue;
    if (kind & tui::kEventKey) return ViewEvent{true, tui::readKeyCode(), 0, 0, 0};
    if (kind & tui::kEventClick) {
      const tui::MouseInfo& m = tui::mouse();
      return ViewEvent{false, 0, m.line, m.column, m.buttons};
    }
  }
}

std::uint16_t ReadViewKey() { return tui::readKeyCode(); }


void QueueViewKey(std::uint16_t key) {
  tui::PushKey(static_cast<unsigned char>(key & 0xFF), static_cast<std::uint8_t>(key >> 8));
}

}  // namespace zk
