// The engine's screen record filled from the toolkit; see toolkit_engine_ui.h.
#include "iteration/toolkit_engine_ui.h"

#include "iteration/iteration_window.h"
#include "platform/platform.h"
#include "tui/key_input.h"
#include "tui/messages.h"

namespace zk::iteration {

namespace {
// Only a key the user really typed interrupts a computation: while a simulation or a replay
// runs, its own keys are waiting all the time and belong to the menus after the computation.
int ReadWaitingKey() {
  if (!tui::realKeyPending()) return 0;
  const tui::KeyMode mode = tui::keyInput().mode;
  const bool playing = mode == tui::KeyMode::Replaying || mode == tui::KeyMode::Simulating;
  const tui::KeyCode key = playing ? tui::readRealKey() : tui::readKeyCode();
  const int ch = tui::keyChar(key);
  return ch != 0 ? ch : 0x100 | tui::keyScan(key);
}
// The value prompt; kMiddleRow is the middle line of the screen as it is now.
bool InputValue(std::string& text, std::string_view prompt, int width, int column, int row) {
  if (row == numerics::kMiddleRow) row = platform::screen().lines() / 2;
  return tui::InputValue(text, prompt, width, column, row);
}
}  // namespace

numerics::EngineUi ToolkitEngineUi() {
  numerics::EngineUi ui;
  ui.inputValue = &InputValue;
  ui.confirmWarning = &tui::ConfirmWarning;
  ui.showText = &tui::ShowText;
  ui.readWaitingKey = &ReadWaitingKey;
  ui.openWindow = &OpenIterationWindow;
  ui.closeWindow = &CloseIterationWindow;
  ui.hideWindow = &HideIterationWindow;
  ui.showWindowAgain = &ShowIterationWindowAgain;
  ui.showIteration = &ShowIteration;
  ui.showAngles = &ShowAngles;
  ui.writeCountField = &WriteCountField;
  return ui;
}

void UseToolkitEngineUi() {
  numerics::EngineUi ui = ToolkitEngineUi();
  ui.redrawTable = numerics::engineUi().redrawTable;
  numerics::InstallEngineUi(ui);
}

}  // namespace zk::iteration
