// Sorting variables or axes of the live set by the cursor column or row: the five-character
// choice string kept for the run, the sort itself, and the "Sortieren" dialog that edits the
// string. The sort is sort_items.cpp, the dialog sort_dialog.cpp.
#pragma once

#include <string>

namespace zk {

// One character per dialog line, "1" the left choice, "2" the right one:
// 1 markiert/ganz, 2 steigend/fallend, 3 beachten/nicht beachten (the sign),
// 4 Achsen/Variablen, 5 Umsetzen/lassen (where the sorted marked items go). Initially "12122".
std::string& sortChoices();
void InitSortChoices();

// Sorts as the choice string says: variables by their display value on the cursor axis (in
// value mode 4 on a marked cursor axis, by the cumulative sum of squares up to it), or axes by
// the cursor variable's display value on them. Stable: equal keys keep their order.
void SortByChoices(const std::string& choices);

// Sorts the marked variables (within the slots they hold) into groups by main factor among the
// marked axes — the axis with the largest |value| as the table shows it — the groups in axis
// order, within a group by descending |value|. Equal values keep their order.
void SortVariablesByMainFactor();

enum class SortPreset { None, Axes, Variables };
// The dialog at column 20, line 10; Enter sorts with the edited string (kept for the next
// sort), ESC leaves everything as it was. The preset forces line 4.
void SortDialog(SortPreset preset);

}  // namespace zk
