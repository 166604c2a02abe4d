// The modes the main loop opens: axis setting (x, y, z), the variance graph (G), the
// differentiated mode (D) with its dimension, vector and method choices, and the new vector
// (Insert). Each reads its own keys and hands the others to the common keys of view_loop.*.
#pragma once

#include <string>

#include "viewer/view_loop.h"

namespace zk::viewer {

// "Dim.einst": assigns axes to the letter ('x', 'y' or 'z'), reflects and reorders axes.
void AxisSettingMode(ViewLevel& level, ViewUi& ui, char letter);
// The sum of squares of the vectors along every direction of the axisX-axisY plane.
void VarianceGraph(ViewLevel& level, ViewUi& ui);
// f(alpha) = rnd(10 sum_v (work[axisX][v] cos alpha + work[axisY][v] sin alpha)^2), alpha 0..359.
std::vector<int> VarianceCurve(const ViewLevel& level);
// Dimension choice, vector choice and method choice.
void DifferentiatedMode(ViewLevel& level, ViewUi& ui);

// Insert: a new vector N + 1 on axis 1, named by the user (nothing happens at 20 vectors).
void AddVector(ViewLevel& level);
// "Neuer Name?" at (500, 14): Backspace deletes, Esc clears, Enter ends.
std::string ReadVectorName();

}  // namespace zk::viewer
