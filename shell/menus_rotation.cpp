// The Rotationen menu with its Aktiv line and the experimental rotations menu; both stay open
// and redraw the table under themselves after every rotation. The Faktorenanalyse menu it
// opens is menus_factor.cpp.
#include <string>

#include "dataset/history.h"
#include "matrix/step_words.h"
#include "matrix/sub_analysis.h"
#include "numerics/rotation_kinds.h"
#include "platform/cp437.h"
#include "shell/main_menu_loop.h"
#include "shell/main_menus.h"
#include "shell/menu_texts.h"
#include "shell/menus_common.h"
#include "shell/option_dialogs.h"
#include "tui/colours.h"
#include "tui/menu_place.h"
#include "tui/screen.h"

namespace zk {

namespace {

constexpr char kEsc = 27;
constexpr char kBackspace = 8;

using numerics::RotationKind;

// One rotation command is one step of the history, with the criterion values in the journal.
void rotate(RotationKind kind) {
  std::string name = numerics::menuEntryText(numerics::rotationKind(kind));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  const StepScope step(name);
  DescribeStep(RotationStepInfo(name));
  numerics::RunRotation(analysisSet(), kind);
}

void writeActiveLine(const menus::MenuSlot& slot) {
  const std::uint8_t attr = static_cast<std::uint8_t>(tui::colourWords().menuAttr >> 8);
  tui::WriteAt(slot.column + 10, slot.row + 16, ActiveRotationOptionsText(), attr);
}

bool experimentalKind(char key, RotationKind& kind) {
  switch (key) {
    case 'F': kind = RotationKind::FaktorVarimax; return true;
    case 'O': kind = RotationKind::Oktomax; return true;
    case 'G': kind = RotationKind::EqualLoadingSums; return true;
    case 'A': kind = RotationKind::AntiVarimax; return true;
    case 'D': kind = RotationKind::Diagonal; return true;
    case 'S': kind = RotationKind::Simplex; return true;
    case '2': kind = RotationKind::TwoBlocks; return true;
    case 'M': kind = RotationKind::MaxCorrelation; return true;
    case 'W': kind = RotationKind::ChosenAxes; return true;
    case 'V': kind = RotationKind::DoubleSpaceAngles; return true;
    case 'R': kind = RotationKind::HalveSpaceAngles; return true;
    default: return false;
  }
}

bool mainKind(char key, RotationKind& kind) {
  switch (key) {
    case 'D': kind = RotationKind::Triangular; return true;
    case 'Z': kind = RotationKind::Centroid; return true;
    case 'H': kind = RotationKind::PrincipalAxes; return true;
    case 'Q': kind = RotationKind::Quartimax; return true;
    case 'V': kind = RotationKind::Varimax; return true;
    case 'P': kind = RotationKind::ProportionalCommunalities; return true;
    case 'G': kind = RotationKind::EqualCommunalities; return true;
    case 'C': kind = RotationKind::Cfa; return true;
    default: return false;
  }
}

}  // namespace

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

void ExperimentalRotationsMenu(int row, int column, LoadingMatrix& loadings) {
  static menus::MenuSlot slot;
  const std::string t = menus::ExperimentalRotationsText();
  menus::EnsureCompiled(slot, t);
  menus::Place(slot, row, column);
  for (;;) {
    const char key = menus::Run(slot);
    if (key == kEsc || key == kBackspace) break;
    RotationKind kind;
    if (experimentalKind(key, kind)) {
      rotate(kind);
      menus::RefreshUnderMenu(slot, loadings, true);
    } else if (key == '?') {
      menus::ShowHelpFile("F_ROTEXP.HLP");
    }
  }
  tui::CloseMenu();
}

void RotationenMenu(int row, int column, LoadingMatrix& loadings) {
  static menus::MenuSlot slot;
  const std::string t = menus::RotationenText();
  menus::EnsureCompiled(slot, t);
  menus::Place(slot, row, column);
  for (;;) {
    writeActiveLine(slot);
    const char key = menus::Run(slot);
    if (key == kEsc || key == kBackspace) break;
    RotationKind kind;
    if (mainKind(key, kind)) {
      rotate(kind);
      menus::RefreshUnderMenu(slot, loadings, true);
    } else if (key == 'E') {
      tui::CloseMenu();
      ExperimentalRotationsMenu(slot.row, slot.column, loadings);
      menus::Place(slot, slot.row, slot.column);
    } else if (key == 'F') {
      tui::CloseMenu();
      const unsigned runsBefore = SubAnalysisRuns();
      FaktorenanalyseMenu(slot.row, slot.column, loadings);
      if (SubAnalysisRuns() != runsBefore) {
        RefreshTable(loadings);
        return;  // back from the model's or rotation's level: the bar, no pull-down
      }
      menus::Place(slot, slot.row, slot.column);
    } else if (key == 'O') {
      RotationOptions();
      if (analysisSet().options.rotKaiser) UpdateNormFactors(loadings);
    } else if (key == '?') {
      menus::ShowHelpFile("F_ROTAT.HLP");
    }
  }
  tui::CloseMenu();
}

}  // namespace zk
