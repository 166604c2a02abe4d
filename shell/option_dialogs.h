// The three option dialogs: rotation, display and raw-data options, each an option dialog of
// the toolkit over the state strings of option_states.*.
#pragma once

namespace zk {

void RotationOptions();
void DisplayOptions();
bool RawDataOptions(int row, int column);  // true when accepted with Enter

}  // namespace zk
