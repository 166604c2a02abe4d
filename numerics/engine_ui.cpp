// The engine's user-interface seam and the ESC poll; see engine_ui.h.
#include "numerics/engine_ui.h"

#include <algorithm>

#include "platform/platform.h"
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

// Only a key the user really typed interrupts a computation: while a simulation or a replay
// runs, its own keys are waiting all the time and belong to the menus after the computation.
int EscapePoll::readWaitingKey() {
  if (!tui::realKeyPending()) return 0;
  const tui::KeyMode mode = tui::keyInput().mode;
  const bool playing = mode == tui::KeyMode::Replaying || mode == tui::KeyMode::Simulating;
  const tui::KeyCode key = playing ? tui::readRealKey() : tui::readKeyCode();
  const int ch = tui::keyChar(key);
  return ch != 0 ? ch : 0x100 | tui::keyScan(key);
}

bool EscapePoll::escapeNow() {
  for (int key = readWaitingKey(); key != 0; key = readWaitingKey())
    if (key == 27) return true;
  return false;
}

bool EscapePoll::pause(int ms) {
  for (int waited = 0; waited < ms; waited += kPauseSliceMs) {
    if (escapeNow()) return true;
    platform::delayMs(std::min(kPauseSliceMs, ms - waited));
  }
  return escapeNow();
}

void EscapePoll::discardWaitingKeys() {
  while (readWaitingKey() != 0) {
  }
}

}  // namespace zk::numerics
