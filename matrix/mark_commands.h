// Marks set from the matrix view: the mark characters of the axis and variable commands
// ("!", "+", "-", "<", ">", "?", "M", "I") and SetMarks, the regions around the cursor that the
// marking menu sends as "M" + code. The rest of the axis and variable commands is
// view_commands.*.
#pragma once

#include <cstdint>

#include "dataset/analysis_set.h"

namespace zk {

// Regions named after the numeric keypad around the cursor; Cursor (the centre key) is the
// cursor variable with the cursor axis.
enum class MarkRegion {
  LowerLeft = 1, Below = 2, LowerRight = 3, Left = 4, Cursor = 5, Right = 6,
  UpperLeft = 7, Above = 8, UpperRight = 9, Rows, Columns, All
};
enum class MarkAction { Unmark = 1, Mark = 2, Invert = 3 };

// The code of the marking menu: keypad position × 10, or 192 (all), 176 (rows), 160 (columns),
// plus the action. False for a code that names no region or action.
bool DecodeMarkCode(int code, MarkRegion& region, MarkAction& action);

// Sets, clears or inverts the marks of the region around curVar / curAxis; then the marked
// lists, redraw, sums (and norm factors with a Kaiser option) as after every mark change.
void SetMarks(MarkRegion region, MarkAction action);

// One mark character applied to marks[1..count] with the cursor at `cursor`. False when the
// character is not a mark command.
bool ApplyMarkCharacter(MarkArray& marks, int count, int cursor, char command);

// Inverts every axis mark and every variable mark ("m" in the view).
void InvertAllMarks();

// BuildMarkedLists, redraw, sums dirty, norm factors dirty when showKaiser: after any change of
// marks or counts from the view.
void AfterMarkChange();

}  // namespace zk
