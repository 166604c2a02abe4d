// Test-only wrapper that makes KeyCodes compare and print as hexadecimal in failure messages.
#pragma once

#include <cstdio>
#include <ostream>

#include "platform/backend.h"

namespace zk::keysim {

struct Key {
  platform::KeyCode code;
  Key(platform::KeyCode c) : code(c) {}  // NOLINT: implicit so vectors of codes convert
  friend bool operator==(Key a, Key b) { return a.code == b.code; }
  friend std::ostream& operator<<(std::ostream& os, Key k) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(k.code));
    return os << buf;
  }
};

}  // namespace zk::keysim
