// What the numerical engine asks of the screen while it works: value prompts, the "Achtung!"
// warning, messages, the table redraw, the iteration window's fields and the key poll for ESC.
// A record of functions: empty by default (no prompts answered, nothing shown, no key), so the
// engine runs without a screen; the screens (iteration/toolkit_engine_ui.h) install the
// toolkit's once at start-up, and tests put their own in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dataset/analysis_set.h"

namespace zk::numerics {

// The row of a prompt that stands on the middle line of the screen, whatever its height.
inline constexpr int kMiddleRow = 0;

struct EngineUi {
  bool (*inputValue)(std::string& text, std::string_view prompt, int width, int column, int row) = nullptr;
  char (*confirmWarning)(std::string_view text) = nullptr;
  void (*showText)(std::string_view text) = nullptr;
  void (*redrawTable)() = nullptr;  // null until the table layer registers itself
  // One key the user really typed that is waiting: its character, or 0x100 | scan code for an
  // extended key; 0 when none waits.
  int (*readWaitingKey)() = nullptr;
  // The iteration window of a running command (iteration/iteration_window.h).
  void (*openWindow)(std::string_view title, const AnalysisOptions& options) = nullptr;
  void (*closeWindow)() = nullptr;
  void (*hideWindow)() = nullptr;
  void (*showWindowAgain)() = nullptr;
  void (*showIteration)(int n) = nullptr;
  void (*showAngles)() = nullptr;  // sweepMax and stepMax of rotationState()
  void (*writeCountField)(std::string_view text) = nullptr;
};

EngineUi& engineUi();
// While one lives, the engine's calls on its thread reach no screen: nothing is shown, no key
// is read, and the questions get `answers` in turn, then none (a command rerun on a worker
// thread with the answers its journal entry kept).
class QuietEngine {
 public:
  explicit QuietEngine(const std::vector<std::string>* answers = nullptr);
  ~QuietEngine();
  QuietEngine(const QuietEngine&) = delete;
  QuietEngine& operator=(const QuietEngine&) = delete;

 private:
  bool was_;
  const std::vector<std::string>* wasAnswers_;
  std::size_t wasNext_;
};
// Makes ui the one ResetEngineUi goes back to, and the current one.
void InstallEngineUi(const EngineUi& ui);
// Back to the installed record, without a table redraw (tests).
void ResetEngineUi();

// The engine's calls of the record; each does nothing (or declines) where the record has no
// function.
bool AskValue(std::string& text, std::string_view prompt, int width, int column, int row);
char ConfirmWarning(std::string_view text);
void ShowMessage(std::string_view text);
void RedrawTable();
void OpenIterationWindow(std::string_view title, const AnalysisOptions& options);
void CloseIterationWindow();
void HideIterationWindow();
void ShowIterationWindowAgain();
void ShowIteration(int n);
void ShowAngles();
void WriteCountField(std::string_view text);

// Polls the key input for ESC during a computation (through EngineUi::readWaitingKey, so that
// simulated keys reach it too). The keys are asked on the first call after start() and then
// again whenever work (a rough count of arithmetic terms) worth some tens of microseconds has
// been done, so the poll costs nothing measurable however small the pairs are, and every few
// milliseconds while a computation pauses. Keys the user typed that are not ESC are read and
// dropped: they were meant for nothing while the computation ran.
class EscapePoll {
 public:
  static constexpr long kWorkPerPoll = 50000;
  static constexpr int kPauseSliceMs = 10;

  void start() { credit_ = 0; }
  // True when ESC was read. work: the terms done since the last call.
  bool pressed(long work) {
    credit_ -= work;
    if (credit_ > 0) return false;
    credit_ = kWorkPerPoll;
    return escapeNow();
  }
  // Reads every waiting key the user typed: true when one of them was ESC (reading stops there).
  static bool escapeNow();
  // Waits ms milliseconds, asking for ESC every kPauseSliceMs; true (at once) when ESC came.
  static bool pause(int ms);
  // Reads one waiting key, if any, and returns its character (0 when none).
  static int readWaitingKey();
  // Drops every key the user typed that is still waiting (after a computation).
  static void discardWaitingKeys();

 private:
  long credit_ = 0;
};

}  // namespace zk::numerics
