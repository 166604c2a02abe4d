// The state strings of the three option dialogs: one character per option line, "1" for the
// first alternative and "2" for the second, built from the options and applied back to them.
// The dialogs that show and run them are in option_dialogs.*.
#pragma once

#include "dataset/table_choices.h"

#include <string>

namespace zk {

std::string RotationOptionsState();
// Sets rotSdLength, rotKaiser, rotDelay; a changed string marks norms and sums dirty.
void ApplyRotationOptions(const std::string& state, const std::string& before);

std::string DisplayOptionsState();
void ApplyDisplayOptions(const std::string& state, const std::string& before);

std::string RawDataOptionsState();
void ApplyRawDataOptions(const std::string& state);

// The table choices of the run: correlation (1 Pearson, 2 polychoric), missing values (1
// listwise, 2 pairwise).
std::string TableOptionsState(const TableChoices& choices);
void ApplyTableOptions(const std::string& state, TableChoices& choices);

// valueMode shown through the three value lines: 1 -> "111", 2 -> "221", 3 -> "211", 4 -> "222".
std::string ValueModeState(int valueMode);
// Read back: first "1" -> 1; else second "1" -> 3; else third "1" -> 2; else 4.
int ValueModeFromState(const std::string& threeChars);

}  // namespace zk
