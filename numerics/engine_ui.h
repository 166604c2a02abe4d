// What the numerical engine asks of the user interface: value prompts, the "Achtung!" warning,
// messages, the keyboard poll for ESC and the table redraw. By default these are the toolkit's
// (tui/messages.h, tui/key_input.h); tests replace the boxes, and the table layer registers
// the redraw at start-up. The iteration window itself is iteration_window.h.
#pragma once

#include <string>
#include <string_view>

namespace zk::numerics {

struct EngineUi {
  bool (*inputValue)(std::string& text, std::string_view prompt, int width, int column, int row);
  char (*confirmWarning)(std::string_view text);
  void (*showText)(std::string_view text);
  void (*redrawTable)();  // null until the table layer registers itself
};

EngineUi& engineUi();
// Back to the toolkit's boxes and no table redraw (tests).
void ResetEngineUi();

// Polls the key input layer (tui/key_input.h) for ESC during a computation, so that simulated
// keys reach it too. The layer is asked on the first call after start() and then again
// whenever work (a rough count of arithmetic terms) worth some tens of microseconds has been
// done, so the poll costs nothing measurable however small the pairs are, and every few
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
