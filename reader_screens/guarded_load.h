// The one frame of every load with its screen: a load that runs out of memory on the way ends
// with its own message instead of the exception.
#pragma once

#include <new>
#include <string_view>

#include "tui/messages.h"

namespace zk {

// load(); when it throws std::bad_alloc, shows outOfMemory (CP437) and gives false.
template <typename Load>
bool GuardedLoad(std::string_view outOfMemory, Load load) {
  try {
    return load();
  } catch (const std::bad_alloc&) {
    tui::ShowText(outOfMemory);
    return false;
  }
}

}  // namespace zk
