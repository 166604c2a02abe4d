// Terminal backend: raw mode, changed-cell output as ANSI sequences, key and mouse decoding.
#include "platform/backend.h"

namespace zk::platform {

// Not yet available: the headless backend is used instead.
std::unique_ptr<Backend> makeTerminalBackend() { return nullptr; }

}  // namespace zk::platform
