// The quiet platform of the fuzz targets; see fuzz_support.h.
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "tui/colours.h"
#include "tui/key_input.h"
#include "tui/messages.h"
#include "tui/stacks.h"

namespace zk::fuzz {

// The static's initialiser runs the set-up on the first call only, so later inputs reuse the same
// backend and tui state. The observer ignores the text it is given.
void QuietPlatform() {
  static const bool ready = [] {
    platform::useBackend(std::make_unique<platform::HeadlessBackend>("", "", 25));
    tui::InitColours(false);
    tui::InitStacks();
    tui::InitKeyInput();
    tui::setMessageObserver([](std::string_view) {});
    return true;
  }();
  (void)ready;
}

// abort() ends the process, which libFuzzer reports as a crash and keeps the input for.
void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

}  // namespace zk::fuzz
