// Where the matrix view, the calculator and the walk of the matrix input mode get their keys
// and clicks, and how they queue keys to be read as if typed. The one place that knows the key
// source; the key codes themselves are view_keys.h.
#pragma once

#include <cstdint>

namespace zk {

struct ViewEvent {
  bool isKey = true;
  std::uint16_t key = 0;
  // A click: screen line and column counted from 1, the buttons of the press (1 left, 2 right).
  int row = 0, column = 0, buttons = 0;
};

// Waits for the next key, or for a mouse button pressed and released again.
ViewEvent WaitViewEvent();
// Waits for the next key (clicks are passed over).
std::uint16_t ReadViewKey();
// Queues a key that is read before any other key, after the keys queued before it.
void QueueViewKey(std::uint16_t key);

}  // namespace zk
