// Running the option dialogs; the state strings and their meaning are option_states.*.
#include "shell/option_dialogs.h"

#include <string>

#include "shell/menu_texts.h"
#include "shell/option_states.h"
#include "tui/menu_place.h"
#include "tui/menu_text.h"
#include "tui/option_dialog.h"

namespace zk {

namespace {

struct Dialog {
  tui::MenuRef record;
  int current = 0;
};

// Places the dialog, runs it until Enter or ESC, closes it; returns the key and the state.
char runDialog(Dialog& d, int row, int column, std::string& state) {
  tui::PlaceOptions(d.record, row, column, state);
  char key = 0;
  do {
    key = tui::RunOptions(d.record, row, column, d.current, state);
  } while (key != 13 && key != 27);
  return key;
}

}  // namespace

void RotationOptions() {
  static Dialog d;
  if (!d.record) {
    const std::string text = menus::RotationOptionsText();
    tui::CompileMenu(d.record, text);
  }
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
  if (runDialog(d, 12, 20, state) == 13) ApplyDisplayOptions(state, before);
  tui::CloseMenu();
}

bool RawDataOptions(int row, int column) {
  static Dialog d;
  if (!d.record) tui::CompileMenu(d.record, menus::RawDataOptionsText());
  std::string state = RawDataOptionsState();
  const bool accepted = runDialog(d, row, column, state) == 13;
  if (accepted) ApplyRawDataOptions(state);
  tui::CloseMenu();
  return accepted;
}

}  // namespace zk
