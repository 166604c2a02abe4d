// The "Sortieren" dialog over the choice string; the sort itself is sort_items.cpp.
#include "matrix/sort_items.h"

#include "platform/cp437.h"
#include "tui/menu_place.h"
#include "tui/menu_text.h"
#include "tui/option_dialog.h"
#include "platform/keys.h"

namespace zk {

// Edits a copy of the kept choices, so ESC leaves them as they were, while Enter stores the copy
// and sorts by it.
void SortDialog(SortPreset preset) {
  static tui::MenuRef dialog;
  if (!dialog)
    tui::CompileMenu(dialog, cp("Sortieren(^s)\\ Auswahl:      #markiert   √ganz     \\ Reihenfolge:  #steigend   √fallend  \\"
                                " Vorzeichen:   #beachten   √nicht beachten \\ in:           #Achsen     √Variablen \\ markierte:    #Umsetzen   √lassen    \\ \\      Enter:Start       ESC:Abbruch \\"));
  std::string state = sortChoices();
  // A preset overrides just the fourth choice, axes or variables; the rest stay as last confirmed.
  if (preset == SortPreset::Axes) state[3] = '1';
  if (preset == SortPreset::Variables) state[3] = '2';
  int row = 10, column = 20, current = 1;
  tui::PlaceOptions(dialog, row, column, state);
  char result = 0;
  // Other keys can end RunOptions too; the dialog then resumes with the choices made so far.
  do {
    result = tui::RunOptions(dialog, row, column, current, state);
  } while (result != key::kEnter && result != key::kEsc);
  tui::CloseMenu();
  if (result != key::kEnter) return;
  sortChoices() = state;
  SortByChoices(state);
}

}  // namespace zk
