// The engine's user-interface seam and the ESC poll; see engine_ui.h.
#include "numerics/engine_ui.h"

#include "tui/key_input.h"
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
  if (!tui::keyAvailable()) return 0;
  const tui::KeyCode key = tui::readKeyCode();
  const int ch = tui::keyChar(key);
  return ch != 0 ? ch : 0x100 | tui::keyScan(key);
}

bool EscapePoll::escapeNow() { return readWaitingKey() == 27; }

}  // namespace zk::numerics
