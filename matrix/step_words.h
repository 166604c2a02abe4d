// The words the journal and the status line use for the steps of the matrix commands: value
// edits, inserts, deletes, swaps, sorts, marks, names, hand turns and rotation commands. Each
// Describe* names the innermost open step (dataset/history.h) from the state before the
// command runs, or — for edits — with the value before and after.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dataset/history.h"

namespace zk {

// "F2" for axis 2.
std::string AxisWord(int axis);
// The marked axes as ranges ("1-5", "1, 3, 5-7").
std::string MarkedAxesWord();
// The weighting of a rotation's variables in words: "Std.-Abw., Kaiser", "Kaiser", "Std.-Abw.",
// "" for none (CP437).
std::string RotationWeightWord(bool kaiser, bool sdLength);

// A rotation command on the marked part: "Varimax (roh) auf Achsen 1-5, 187 Variablen".
StepInfo RotationStepInfo(std::string_view name);
// A hand turn of the first two marked axes by `degrees`; repeated keys merge.
StepInfo HandStepInfo(char key, double degrees);

// A key of the matrix view (KeyCode as the view reads it, Alt letters already turned into
// control characters).
void DescribeViewKey(std::uint16_t key);
void DescribeAxisCommand(char command);
void DescribeVariableCommand(char command);
// "Name/Label von x4 geändert", or "Variable x4 heißt jetzt y4".
void DescribeNameEdit(const std::string& oldName, const std::string& newName);
// "Wert x4/F2 0.31 → 0.50".
void DescribeValueEdit(int var, int axis, double before, double after);

}  // namespace zk
