// Structural operations on the variables of the live set: deleting and swapping variables,
// inserting a marking variable (a unit vector along an axis or along the centroid of the marked
// part), and editing names and labels. Axes are axis_ops.*; the view's keys are view_commands.*.
#pragma once

#include <string_view>

namespace zk {

// Removes the cursor variable's row from every axis together with its name, label, mark,
// standard deviation and norm factor; curVar is clipped. Nothing with fewer than two variables.
bool DeleteVariable();

// Exchanges two rows in every axis vector with their names, labels, marks, standard deviations
// and norm factors.
void SwapVariables(int r1, int r2);

// Inserts a new variable at curVar (the rows from there move down): with fromCentroid the unit
// vector along the sum of the marked variables' display values on the marked axes, with its
// length as standard deviation; otherwise (or when that sum is the zero vector) 1.0 on the
// cursor axis and 0 elsewhere. The new variable is marked, norm factor 1.0. False with 200
// variables or when memory is exhausted (a message was shown); the set is then unchanged.
bool InsertMarkingVariable(std::string_view name, std::string_view label, bool fromCentroid);

// The commands with their input boxes: name (default "FAKT" + cursor axis) and label (default
// "von Achse " + cursor axis), ESC in either ends without change.
void MakeMarkingVariable(bool fromCentroid);
// Name and label of the cursor variable; ESC at the name changes nothing, ESC at the label
// keeps the old label.
void EditNameLabel();

}  // namespace zk
