// The engine's user-interface seam and the ESC poll; see engine_ui.h.
#include "numerics/engine_ui.h"

#include "platform/platform.h"
#include "tui/messages.h"

namespace zk::numerics {

namespace {
EngineUi toolkitUi() {
  return EngineUi{&tui::InputValue, &tui::ConfirmWarning, &tui::ShowText, nullptr};
}
}  // namespace

EngineUi& engineUi() {
  static EngineUi ui = toolkitUi();
  return ui;
}

void ResetEngineUi() { engineUi() = toolkitUi(); }

int EscapePoll::readWaitingKey() {
  // Switch to the key input layer (tui/key_input.h) when it exists, so that simulated keys
  // reach the computation too.
  if (!platform::keyAvailable()) return 0;
  const platform::KeyCode key = platform::readKey();
  const int ch = key & 0xFF;
  return ch != 0 ? ch : 0x100 | (key >> 8);
}

bool EscapePoll::escapeNow() { return readWaitingKey() == 27; }

}  // namespace zk::numerics
