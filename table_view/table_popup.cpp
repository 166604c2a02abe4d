// The table's mouse pop-up menu; see table_popup.h.
#include "table_view/table_popup.h"

#include "platform/cp437.h"
#include "dataset/analysis_set.h"
#include "tui/menu_place.h"
#include "tui/menu_runners.h"
#include "tui/menu_text.h"

namespace zk {

// The compiled menu and the current entry are static, so they outlast the call. For "A" and "V"
// nothing is changed here and the letter goes to the caller; the other entries set the value mode
// and return 0.
char TablePopupMenu(int line, int column) {
  static tui::MenuRef record;
  static int current = 1;
  if (!record)
    tui::CompileMenu(record, cp(" Maus \\ Invertieren ...\\F#aktor\\#Variable\\ Anzeige ...\\#Ladung\\Varian#z\\"
                                "#Kumul.Varianz"));
  int row = line, col = column;
  tui::PlaceMenu(record, row, col);
  const char key = tui::RunMenu(record, row, col, current);
  tui::CloseMenu();
  DisplayState& d = analysisSet().display;
  // Choosing the mode already shown leaves it equal to this copy and so asks for no redraw.
  const int before = d.valueMode;
  switch (key) {
    case 'A': return 'A';
    case 'V': return 'V';
    case 'L': d.valueMode = 1; break;
    case 'Z': d.valueMode = 2; break;
    case 'K': d.valueMode = 4; break;
    default: break;
  }
  if (d.valueMode != before) d.redraw = true;
  return 0;
}

}  // namespace zk
