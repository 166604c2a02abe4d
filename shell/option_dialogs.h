// The three option dialogs: rotation, display and raw-data options, each an option dialog of
// the toolkit over the state strings of option_states.*.
#pragma once

namespace zk {

void RotationOptions();
void DisplayOptions();
bool RawDataOptions(int row, int column);  // true when accepted with Enter
// "Optionen für Tabellen" on the run's table choices; true when accepted with Enter.
bool TableOptions(int row, int column);
// "Kodes für fehlende Werte (z.B. -99, 999; leer = keine):" until every entry is a number (or
// the line is empty); the run's codes are set. False on ESC.
bool AskMissingCodes(int row);

}  // namespace zk
