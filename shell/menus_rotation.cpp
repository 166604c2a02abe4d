// The Rotationen menu with its Aktiv line and the experimental rotations menu; both stay open
// and redraw the table under themselves after every rotation. The Faktorenanalyse menu it
// opens is menus_factor.cpp.
#include <string>
#include <vector>

#include "dataset/history.h"
#include "dataset/journal.h"
#include "matrix/step_words.h"
#include "matrix/sub_analysis.h"
#include "numerics/rotation_frame.h"
#include "numerics/rotation_kinds.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "shell/main_menu_loop.h"
#include "shell/main_menus.h"
#include "shell/menu_texts.h"
#include "shell/menus_common.h"
#include "shell/option_dialogs.h"
#include "shell/rotations_menu.h"
#include "tui/colours.h"
#include "tui/menu_place.h"
#include "tui/screen.h"

namespace zk {

namespace {

using key::kEsc;
using key::kBackspace;

using numerics::RotationKind;

// One rotation command is one step of the history, with the criterion values in the journal.
void rotate(RotationKind kind) {
  // The same name opens the step and heads its description, so both agree.
  const std::string name = numerics::commandName(numerics::rotationKind(kind));
  const StepScope step(name);
  StepInfo info = RotationStepInfo(name);
  // The step is described before the rotation runs. This description stands when the rotation
  // asked nothing; info is not moved from here because the answers may still be added to it.
  DescribeStep(info);
  numerics::RunRotation(analysisSet(), kind);
  // What its questions were answered, so that the command can be repeated as it ran.
  const std::vector<std::string>& answers = numerics::rotationState().answers;
  // The answers are looked at only after RunRotation. If there are some, they are appended as a
  // result line and the step is described a second time.
  if (answers.empty()) return;
  info.results.push_back({"Antworten", {}, 0, 0, JournalNames(answers)});
  DescribeStep(std::move(info));
}

// Writes at a fixed offset from the menu's corner, so the slot must have been placed first and the
// offsets must follow any change in the menu's layout. The colour is the high byte of the menuAttr
// word.
void writeActiveLine(const menus::MenuSlot& slot) {
  const std::uint8_t attr = static_cast<std::uint8_t>(tui::colourWords().menuAttr >> 8);
  tui::WriteAt(slot.column + 10, slot.row + 16, ActiveRotationOptionsText(), attr);
}

}  // namespace

// The texts are kept to a fixed width so that a new one fully covers the old one on screen. Both
// options together fill 23 columns exactly (12 + 1 + 10); "Kaiser-Norm." alone gets 11 blanks in
// front. rotDelay has no part in this line.
std::string ActiveRotationOptionsText() {
  const AnalysisOptions& o = analysisSet().options;
  if (!o.rotKaiser && !o.rotSdLength) return cp(" -nichts-           ").insert(0, 3, ' ');
  std::string text;
  if (o.rotKaiser) text += "Kaiser-Norm.";
  if (o.rotKaiser && o.rotSdLength) text += ",";
  if (o.rotSdLength) text += cp(" rel.Länge");
  if (text.size() < 23) text.insert(0, 23 - text.size(), ' ');
  return text;
}

// Placed once and run repeatedly until ESC or Backspace. Keys without a line in the table are
// skipped, and the single CloseMenu after the loop matches the single Place before it.
void ExperimentalRotationsMenu(int row, int column, LoadingMatrix& loadings) {
  static menus::MenuSlot slot;
  menus::EnsureCompiled(slot, ExperimentalRotationsMenuText());
  menus::Place(slot, row, column);
  for (;;) {
    const char key = menus::Run(slot);
    if (key == kEsc || key == kBackspace) break;
    const RotationMenuLine* line = RotationLineFor(ExperimentalRotationLines(), key);
    if (!line) continue;
    if (line->command == RotationLineCommand::Rotate) {
      rotate(line->kind);
      // The menu stays open, so the table has to be redrawn beneath it; RefreshTable is not used
      // while the box is up.
      menus::RefreshUnderMenu(slot, loadings, true);
    } else if (line->command == RotationLineCommand::Help) {
      menus::ShowHelpFile(kExperimentalRotationsHelpFile);
    }
  }
  tui::CloseMenu();
}

// Each command either keeps the box open or closes it and places it again before the next pass,
// because the loop's start writes into the box and the end closes it once. A new command has to
// keep this balance.
void RotationenMenu(int row, int column, LoadingMatrix& loadings) {
  static menus::MenuSlot slot;
  menus::EnsureCompiled(slot, RotationenMenuText());
  menus::Place(slot, row, column);
  for (;;) {
    // Rewritten on every pass, so a change made in the options dialog shows as soon as control
    // returns to the loop.
    writeActiveLine(slot);
    const char key = menus::Run(slot);
    if (key == kEsc || key == kBackspace) break;
    const RotationMenuLine* line = RotationLineFor(RotationenLines(), key);
    if (!line) continue;
    const RotationLineCommand command = line->command;
    if (command == RotationLineCommand::Rotate) {
      rotate(line->kind);
      menus::RefreshUnderMenu(slot, loadings, true);
    } else if (command == RotationLineCommand::Experimental) {
      // The submenu opens at this menu's own position, so this box is closed first and placed
      // again afterwards.
      tui::CloseMenu();
      ExperimentalRotationsMenu(slot.row, slot.column, loadings);
      menus::Place(slot, slot.row, slot.column);
    } else if (command == RotationLineCommand::FactorAnalysis) {
      tui::CloseMenu();
      // The run counter is the only sign used here of whether a sub-analysis took place: it is
      // read before the call and compared afterwards.
      const unsigned runsBefore = SubAnalysisRuns();
      FaktorenanalyseMenu(slot.row, slot.column, loadings);
      if (SubAnalysisRuns() != runsBefore) {
        RefreshTable(loadings);
        // The box was already closed before the call, so this path must not fall through to the
        // CloseMenu below the loop.
        return;  // back from the model's or rotation's level: the bar, no pull-down
      }
      menus::Place(slot, slot.row, slot.column);
    } else if (command == RotationLineCommand::Options) {
      RotationOptions();
      // The norm factors are brought up to date only while Kaiser normalisation is on.
      if (analysisSet().options.rotKaiser) UpdateNormFactors(loadings);
    } else if (command == RotationLineCommand::Help) {
      menus::ShowHelpFile(kRotationenHelpFile);
    }
  }
  tui::CloseMenu();
}

}  // namespace zk
