// Running the option dialogs; the state strings and their meaning are option_states.*.
#include "shell/option_dialogs.h"

#include <string>

#include "dataset/run_state.h"
#include "platform/cp437.h"
#include "platform/text.h"
#include "shell/menu_texts.h"
#include "tui/messages.h"
#include "shell/option_states.h"
#include "tui/menu_place.h"
#include "tui/menu_text.h"
#include "tui/option_dialog.h"
#include "platform/keys.h"

namespace zk {

namespace {

// One static instance per dialog function: the record is compiled on first use and kept, and
// current is handed to RunOptions on each run.
struct Dialog {
  tui::MenuRef record;
  int current = 0;
};

// Places the dialog, runs it until Enter or ESC, closes it; returns the key and the state.
char runDialog(Dialog& d, int row, int column, std::string& state, std::string_view lineKeys = {}) {
  tui::PlaceOptions(d.record, row, column, state);
  char key = 0;
  // RunOptions can return on other keys too. The loop then goes on with the same state string, so
  // choices made so far are kept.
  do {
    key = tui::RunOptions(d.record, row, column, d.current, state, lineKeys);
  } while (key != key::kEnter && key != key::kEsc);
  // The box is still open on return. Each caller closes it with CloseMenu after dealing with the
  // state.
  return key;
}

}  // namespace

void RotationOptions() {
  static Dialog d;
  if (!d.record) {
    const std::string text = menus::RotationOptionsText();
    tui::CompileMenu(d.record, text);
  }
  // The state before the dialog is kept as a copy, because the apply function compares the two
  // strings to decide whether anything must be recalculated.
  const std::string before = RotationOptionsState();
  std::string state = before;
  runDialog(d, 12, 20, state);
  ApplyRotationOptions(state, before);  // after ESC the state came back unchanged
  tui::CloseMenu();
}

void DisplayOptions() {
  static Dialog d;
  if (!d.record) tui::CompileMenu(d.record, menus::DisplayOptionsText());
  const std::string before = DisplayOptionsState();
  std::string state = before;
  // Applied on Enter only. An Enter without changes gives two equal strings, so nothing is marked
  // dirty.
  if (runDialog(d, 12, 20, state) == key::kEnter) ApplyDisplayOptions(state, before);
  tui::CloseMenu();
}

// No earlier state is kept here, since applying these options marks nothing for recalculation. The
// 13 is the code of Enter; the only other key runDialog returns is ESC.
bool RawDataOptions(int row, int column) {
  static Dialog d;
  if (!d.record) tui::CompileMenu(d.record, menus::RawDataOptionsText());
  std::string state = RawDataOptionsState();
  const bool accepted = runDialog(d, row, column, state) == 13;
  if (accepted) ApplyRawDataOptions(state);
  tui::CloseMenu();
  return accepted;
}

bool TableOptions(int row, int column) {
  static Dialog d;
  if (!d.record) {
    tui::CompileMenu(d.record, menus::TableOptionsText());
    // Done inside the first-use branch, since the marks belong to the compiled record and that is
    // built once.
    for (int line = 0; line < 2; ++line)
      tui::MarkLabelKey(d.record, menus::kTableOptionsFirstLine + line, menus::kTableOptionsLabelColumn);
  }
  // A reference into the run state, so applying the string changes the run's choices directly.
  // After ESC they are untouched.
  TableChoices& choices = runState().tableChoices;
  std::string state = TableOptionsState(choices);
  const bool accepted = runDialog(d, row, column, state, menus::kTableOptionsLineKeys) == 13;
  if (accepted) ApplyTableOptions(state, choices);
  tui::CloseMenu();
  return accepted;
}

// Asks again until the entry parses. The text starts from the present codes and is kept between
// rounds, so a wrong entry can be corrected instead of retyped.
bool AskMissingCodes(int row) {
  const std::string prompt = cp("Kodes für fehlende Werte (z.B. -99, 999; leer = keine):");
  TableChoices& choices = runState().tableChoices;
  std::string text = MissingCodesText(choices.missingCodes);
  std::string bad;
  for (;;) {
    // Built from the plain prompt each time, so after several wrong entries only the latest one is
    // shown.
    const std::string shown = bad.empty() ? prompt : prompt + " \\" + cp(" keine Zahl: ") + Verbatim(bad) + " ";
    if (!tui::InputValue(text, shown, 20, 2, row)) return false;
    // A fresh list for each round. The run's codes are replaced only after the whole line has
    // parsed, so a line that fails halfway or a cancelled prompt leaves the old ones in place.
    std::vector<double> codes;
    if (ParseMissingCodes(text, codes, bad)) {
      choices.missingCodes = std::move(codes);
      return true;
    }
  }
}

}  // namespace zk
