// The engine's record of screen functions and the ESC poll; see engine_ui.h.
#include "numerics/engine_ui.h"

#include <algorithm>

#include "platform/keys.h"
#include "platform/platform.h"

namespace zk::numerics {

namespace {
// Routes the engine's screen calls through a record of function pointers, where a null pointer
// makes the call do nothing or decline. One record is the current one and a second keeps what was
// installed, so that a reset can copy it back. A quiet flag for each thread puts an empty record
// in their place, and value prompts then draw on a prepared list of answers.
EngineUi& installedUi() {
  static EngineUi ui;
  return ui;
}

// Thread-local, so a quiet worker does not silence the thread that owns the screen. The answers
// are only pointed to and must outlive the QuietEngine.
thread_local bool quiet = false;
thread_local const std::vector<std::string>* quietAnswers = nullptr;
thread_local std::size_t nextAnswer = 0;

// The record the engine's calls go through: an empty one on a quiet thread.
const EngineUi& activeUi() {
  static const EngineUi none;
  return quiet ? none : engineUi();
}
}  // namespace

EngineUi& engineUi() {
  static EngineUi ui;
  return ui;
}

// Keeps the outer state, including the position in its answers, so that nested instances resume
// correctly when destroyed in reverse order.
QuietEngine::QuietEngine(const std::vector<std::string>* answers)
    : was_(quiet), wasAnswers_(quietAnswers), wasNext_(nextAnswer) {
  quiet = true;
  quietAnswers = answers;
  nextAnswer = 0;
}
QuietEngine::~QuietEngine() {
  quiet = was_;
  quietAnswers = wasAnswers_;
  nextAnswer = wasNext_;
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
  // Handled before activeUi, whose empty record would decline each prompt. Once the answers run
  // out, text stays unchanged and the result is false.
  if (quiet) {
    if (!quietAnswers || nextAnswer >= quietAnswers->size()) return false;
    text = (*quietAnswers)[nextAnswer++];
    return true;
  }
  const EngineUi& ui = activeUi();
  return ui.inputValue && ui.inputValue(text, prompt, width, column, row);
}
char ConfirmWarning(std::string_view text) {
  const EngineUi& ui = activeUi();
  return ui.confirmWarning ? ui.confirmWarning(text) : 0;
}
void ShowMessage(std::string_view text) {
  if (activeUi().showText) activeUi().showText(text);
}
void RedrawTable() {
  if (activeUi().redrawTable) activeUi().redrawTable();
}
void OpenIterationWindow(std::string_view title, const AnalysisOptions& options) {
  if (activeUi().openWindow) activeUi().openWindow(title, options);
}
void CloseIterationWindow() {
  if (activeUi().closeWindow) activeUi().closeWindow();
}
void HideIterationWindow() {
  if (activeUi().hideWindow) activeUi().hideWindow();
}
void ShowIterationWindowAgain() {
  if (activeUi().showWindowAgain) activeUi().showWindowAgain();
}
void ShowIteration(int n) {
  if (activeUi().showIteration) activeUi().showIteration(n);
}
void ShowAngles() {
  if (activeUi().showAngles) activeUi().showAngles();
}
void WriteCountField(std::string_view text) {
  if (activeUi().writeCountField) activeUi().writeCountField(text);
}

int EscapePoll::readWaitingKey() { return activeUi().readWaitingKey ? activeUi().readWaitingKey() : 0; }

bool EscapePoll::escapeNow() {
  // Stops at ESC, so keys typed after it stay in the queue.
  for (int key = readWaitingKey(); key != 0; key = readWaitingKey())
    if (key == key::kEsc) return true;
  return false;
}

bool EscapePoll::pause(int ms) {
  for (int waited = 0; waited < ms; waited += kPauseSliceMs) {
    if (escapeNow()) return true;
    // A pause of 25 ms sleeps 10, 10 and 5; the poll after the loop catches an ESC from the last
    // slice.
    platform::delayMs(std::min(kPauseSliceMs, ms - waited));
  }
  return escapeNow();
}

void EscapePoll::discardWaitingKeys() {
  while (readWaitingKey() != 0) {
  }
}

}  // namespace zk::numerics
