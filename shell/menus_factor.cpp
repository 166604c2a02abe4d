// The Faktorenanalyse menu of the Rotationen menu and its "Einstellungen" dialog: the models
// and oblique rotations run as commands of matrix/factor_commands.*, each opening its
// sub-analysis; the dialog sets the rotation settings kept for the run.
#include <string>

#include "matrix/factor_commands.h"
#include "matrix/number_text.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "shell/main_menus.h"
#include "shell/menu_texts.h"
#include "shell/menus_common.h"
#include "tui/messages.h"

namespace zk {

namespace {

using key::kEsc;
using key::kBackspace;

using numerics::FactorMethod;
using numerics::ObliqueKind;

// On false the method is left unset; FaktorenanalyseMenu declares it without a value and reads it
// only after true. The same holds for obliqueForKey, and the two share no letter, so the order in
// which they are tried does not matter.
bool modelForKey(char key, FactorMethod& method) {
  switch (key) {
    case 'H': method = FactorMethod::Paf; return true;
    case 'M': method = FactorMethod::Ml; return true;
    case 'U': method = FactorMethod::Minres; return true;
    default: return false;
  }
}

bool obliqueForKey(char key, ObliqueKind& kind) {
  switch (key) {
    case 'P': kind = ObliqueKind::Promax; return true;
    case 'O': kind = ObliqueKind::Oblimin; return true;
    case 'G': kind = ObliqueKind::Geomin; return true;
    case 'Z': kind = ObliqueKind::Target; return true;
    default: return false;
  }
}

// One number of the dialog: asked at the dialog's line until it reads as a number in
// [low, high] (an integer when asked); ESC keeps the old value.
struct NumberSetting {
  char key;
  const char* prompt;  // UTF-8
  // Both bounds are allowed values themselves. A limit meant as "above 0" therefore has to be a
  // tiny positive number such as 1e-12, which still turns 0 away.
  double low, high;
  bool integer;
};

// Each key must also have its case in settingValue and storeSetting. Both treat an unlisted key as
// the target threshold, so a new entry without a case would show and overwrite that value.
constexpr NumberSetting kNumbers[] = {
    {'M', "Promax-Potenz m (1 bis 20):", 1.0, 20.0, false},
    {'G', "Oblimin Gamma (-10 bis 1):", -10.0, 1.0, false},
    {'E', "Geomin Epsilon (über 0, bis 1):", 1e-12, 1.0, false},
    {'S', "Zufallsstarts (0 bis 1000):", 0.0, 1000.0, true},
    {'Z', "Ziel-Schwelle (über 0, bis 10):", 1e-12, 10.0, false},
};

double settingValue(char key) {
  const numerics::ObliqueSettings& s = factorSettings();
  switch (key) {
    case 'M': return s.promaxPower;
    case 'G': return s.gamma;
    case 'E': return s.epsilon;
    case 'S': return s.randomStarts;
    default: return s.targetThreshold;
  }
}

void storeSetting(char key, double value) {
  numerics::ObliqueSettings& s = factorSettings();
  switch (key) {
    case 'M': s.promaxPower = value; break;
    case 'G': s.gamma = value; break;
    case 'E': s.epsilon = value; break;
    // The cast loses nothing, as askSetting lets only whole numbers from 0 to 1000 through for
    // this key.
    case 'S': s.randomStarts = static_cast<int>(value); break;
    default: s.targetThreshold = value; break;
  }
}

void askSetting(const NumberSetting& n, int row, int column) {
  // The field starts with the present value. After a rejected entry the loop asks again with the
  // text as typed, so it can be corrected. For the random starts 2.5 lies in the range but differs
  // from its whole part 2 and is asked for again.
  std::string text = SettingText(settingValue(n.key));
  double value = 0.0;
  do {
    if (!tui::InputValue(text, cp(n.prompt), 10, column, row)) return;
  } while (!ReadNumber(text, value) || value < n.low || value > n.high ||
           (n.integer && value != static_cast<long>(value)));
  storeSetting(n.key, value);
}

}  // namespace

void FactorSettingsDialog(int row, int column) {
  // The first opening starts at item 3; later ones start at the item used last, even after the
  // dialog was closed in between.
  static int current = 3;
  for (;;) {
    const numerics::ObliqueSettings& s = factorSettings();
    menus::MenuSlot slot;
    slot.current = current;
    // The values are part of the text, so the record is compiled again in each pass to show a
    // change just made.
    tui::CompileMenu(slot.record,
                     menus::FactorSettingsText(SettingText(s.promaxPower), SettingText(s.gamma), SettingText(s.epsilon),
                                               std::to_string(s.randomStarts), SettingText(s.targetThreshold), s.kaiser));
    const char key = menus::RunOnce(slot, row, column);
    current = slot.current;
    tui::FreeMenu(slot.record);
    if (key == 'K') {
      // Kaiser is a switch and not a number, so it is flipped at once and does not go through
      // kNumbers.
      factorSettings().kaiser = !factorSettings().kaiser;
      continue;
    }
    const NumberSetting* chosen = nullptr;
    for (const NumberSetting& n : kNumbers)
      if (n.key == key) chosen = &n;
    if (!chosen) return;  // ESC and Backspace
    // The input goes just under the chosen item: with the dialog at row 5, column 20 and item 3
    // current it is asked for at row 9, column 22.
    askSetting(*chosen, slot.row + slot.current + 1, slot.column + 2);
  }
}

void FaktorenanalyseMenu(int row, int column, LoadingMatrix& /*loadings*/) {
  static menus::MenuSlot slot;
  menus::EnsureCompiled(slot, menus::FaktorenanalyseText());
  for (;;) {
    // The menu is closed again before the key is acted on, so a model or rotation opens its
    // sub-analysis without it. Those commands end the menu, while the settings and the help come
    // back to it at the same item.
    const char key = menus::RunOnce(slot, row, column);
    if (key == kEsc || key == kBackspace) return;
    FactorMethod method;
    ObliqueKind kind;
    if (modelForKey(key, method)) {
      RunFactorModel(method);
      return;
    }
    if (obliqueForKey(key, kind)) {
      RunObliqueRotation(kind);
      return;
    }
    if (key == 'E') FactorSettingsDialog(slot.row + slot.current + 2, slot.column + 5);
    if (key == '?') menus::ShowHelpFile("F_FAKT.HLP");
  }
}

}  // namespace zk
