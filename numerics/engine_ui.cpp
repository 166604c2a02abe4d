// The engine's record of screen functions and the ESC poll; see engine_ui.h.
#include "numerics/engine_ui.h"

#include <algorithm>

#include "platform/keys.h"
#include "platform/platform.h"

namespace zk::numerics {

namespace {
EngineUi& installedUi() {
  static EngineUi ui;
  return ui;
}
}  // namespace

EngineUi& engineUi() {
  static EngineUi ui;
  return ui;
}

void InstallEngineUi(const EngineUi& ui) {
  installedUi() = ui;
  engineUi() = ui;
}

void ResetEngineUi() {
  engineUi() = installedUi();
  engineUi().redrawTable = nullptr;
}

bool AskValue(std::string& text, std::string_view prompt, int width, int column, int row) {
  const EngineUi& ui = engineUi();
  return ui.inputValue && ui.inputValue(text, prompt, width, column, row);
}
char ConfirmWarning(std::string_view text) {
  const EngineUi& ui = engineUi();
  return ui.confirmWarning ? ui.confirmWarning(text) : 0;
}
void ShowMessage(std::string_view text) {
  if (engineUi().showText) engineUi().showText(text);
}
void RedrawTable() {
  if (engineUi().redrawTable) engineUi().redrawTable();
}
void OpenIterationWindow(std::string_view title, const AnalysisOptions& options) {
  if (engineUi().openWindow) engineUi().openWindow(title, options);
}
void CloseIterationWindow() {
  if (engineUi().closeWindow) engineUi().closeWindow();
}
void HideIterationWindow() {
  if (engineUi().hideWindow) engineUi().hideWindow();
}
void ShowIterationWindowAgain() {
  if (engineUi().showWindowAgain) engineUi().showWindowAgain();
}
void ShowIteration(int n) {
  if (engineUi().showIteration) engineUi().showIteration(n);
}
void ShowAngles() {
  if (engineUi().showAngles) engineUi().showAngles();
}
void WriteCountField(std::string_view text) {
  if (engineUi().writeCountField) engineUi().writeCountField(text);
}

int EscapePoll::readWaitingKey() { return engineUi().readWaitingKey ? engineUi().readWaitingKey() : 0; }

bool EscapePoll::escapeNow() {
  for (int key = readWaitingKey(); key != 0; key = readWaitingKey())
    if (key == key::kEsc) return true;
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
