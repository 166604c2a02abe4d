// Axis and variable commands and the memory note; see view_commands.h.
#include "matrix/view_commands.h"

#include <string>

#include "matrix/axis_ops.h"
#include "matrix/mark_commands.h"
#include "matrix/sort_items.h"
#include "matrix/variable_ops.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "dataset/analysis_set.h"
#include "tui/messages.h"

namespace zk {

namespace {

// The commands both kinds share; true when `command` was one of them.
bool sharedCommand(MarkArray& marks, int count, int cursor, char command) {
  // ApplyMarkCharacter is asked first, so a character it takes never reaches U, D or the switch of
  // the caller.
  if (ApplyMarkCharacter(marks, count, cursor, command)) return true;
  if (command == 'U') {
    // A failed push is reported but still returns true: the command was recognised, and
    // AfterMarkChange runs as after a successful one.
    if (!PushMarks()) tui::ShowText(OutOfMemoryText());
    return true;
  }
  if (command == 'D') return PopMarks(), true;
  return false;
}

}  // namespace

bool AxisCommand(char command) {
  AnalysisSet& s = analysisSet();
  bool known = true;
  if (!sharedCommand(s.axisMarks, s.axisCount, s.display.curAxis, command)) {
    switch (command) {
      case 'E':
        // Failure with the axis count already at kMaxAxes stays silent here; only a failure below
        // that limit is put down to memory.
        if (!InsertAxis() && s.axisCount < kMaxAxes) tui::ShowText(OutOfMemoryText());
        break;
      case 'L': DeleteAxis(); break;
      case 'S': SortDialog(SortPreset::Axes); break;
      case 'V': ReverseAxis(); break;
      default: known = false;
    }
  }
  // Runs after each recognised command, also one that failed or changed nothing, and not after an
  // unknown character, for which the caller just gets false.
  if (known) AfterMarkChange();
  return known;
}

bool VariableCommand(char command) {
  AnalysisSet& s = analysisSet();
  bool known = true;
  // Same order as in AxisCommand, but on the variable marks and curVar; E, L and S are looked at
  // only when the shared commands pass.
  if (!sharedCommand(s.varMarks, s.varCount, s.display.curVar, command)) {
    switch (command) {
      case 'E': MakeMarkingVariable(false); break;
      case 'L': DeleteVariable(); break;
      case 'S': SortDialog(SortPreset::Variables); break;
      default: known = false;
    }
  }
  if (known) AfterMarkChange();
  return known;
}

void ShowFreeMemory() {
  const platform::MemoryFigures m = platform::memoryFigures();
  tui::ShowNote(cp("  Freier Speicher:  \\ \\                   Frei insgesamt:") + std::to_string(m.availableBytes) +
                "  \\" + cp("  größter zusammexhängender Block:") + std::to_string(m.largestBlockBytes) + "  \\" +
                cp("             ENTER oder ESC drücken"));
}

}  // namespace zk
