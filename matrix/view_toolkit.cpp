// Whole-screen saves of the matrix subsystem; see view_toolkit.h.
#include "matrix/view_toolkit.h"

#include <vector>

#include "platform/platform.h"

namespace zk {

namespace {
std::vector<platform::TextScreen>& savedScreens() {
  static std::vector<platform::TextScreen> stack;
  return stack;
}
}  // namespace

void SaveWholeScreen() { savedScreens().push_back(platform::screen()); }

void RestoreWholeScreen() {
  auto& stack = savedScreens();
  if (stack.empty()) return;
  platform::TextScreen& screen = platform::screen();
  const platform::TextScreen& saved = stack.back();
  // After a resize the saved image no longer fits; the next redraw fills the screen instead.
  if (saved.lines() == screen.lines()) screen = saved;
  stack.pop_back();
}

}  // namespace zk
