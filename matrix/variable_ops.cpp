// Deleting, swapping and inserting variables, and the name and label boxes; see variable_ops.h.
#include "matrix/variable_ops.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "matrix/matrix_memory.h"
#include "platform/cp437.h"
#include "dataset/analysis_set.h"
#include "dataset/axis_frame.h"
#include "dataset/run_state.h"
#include "matrix/step_words.h"
#include "tui/messages.h"

namespace zk {

namespace {

// Copies the per-variable entries of variable `from` to position `to`.
void copyVariableEntries(AnalysisSet& s, int from, int to) {
  // Every per-variable array has to be listed here, since both deleting and inserting shift rows
  // through this function. SwapVariables keeps its own list, which must match.
  s.varNames[to] = s.varNames[from];
  s.varLabels[to] = s.varLabels[from];
  s.varMarks[to] = s.varMarks[from];
  s.stdDevs[to] = s.stdDevs[from];
  s.normFactors[to] = s.normFactors[from];
}

void markVariablesChanged(AnalysisSet& s) {
  s.sumsDirty = true;
  s.display.redraw = true;
  // The norm factors are flagged only while the display or the rotation uses them.
  if (s.options.showKaiser || s.options.rotKaiser) s.normDirty = true;
}

// The new row of a marking variable, axes 1..axisCount, and its length.
double markingRow(const AnalysisSet& s, bool fromCentroid, std::vector<double>& row) {
  // Slot 0 stays unused, so that row is indexed by axis number like the loadings.
  row.assign(static_cast<std::size_t>(s.axisCount) + 1, 0.0);
  if (fromCentroid) {
    double sum = 0.0;
    for (int a = 1; a <= s.axisCount; ++a) {
      if (s.axisMarks[a] != 1) continue;
      double c = 0.0;
      for (int v = 1; v <= s.varCount; ++v)
        if (s.varMarks[v] == 1) c += DisplayValue(s.loadings, a, v);
      row[static_cast<std::size_t>(a)] = c;
      sum += c * c;
    }
    const double len = std::sqrt(sum);
    if (len > 0.0) {
      // Sums of 3 and 4 on two marked axes give the length 5 and the row 0.6 and 0.8. The length
      // is returned so that row times length gives the sums back.
      for (double& c : row) c /= len;
      return len;
    }
    // The sums may be tiny but not zero when their squares underflow, so the row is cleared before
    // the cursor axis gets its 1.0.
    row.assign(row.size(), 0.0);
  }
  row[static_cast<std::size_t>(s.display.curAxis)] = 1.0;
  return 1.0;
}

}  // namespace

bool DeleteVariable() {
  AnalysisSet& s = analysisSet();
  if (s.varCount < 2) return false;
  const int at = std::clamp(s.display.curVar, 1, s.varCount);
  for (int a = 1; a <= s.axisCount; ++a) {
    double* col = s.loadings[a];
    // With five variables and at = 2, rows 3 to 5 move to 2 to 4. For the last variable the range
    // is empty and nothing moves.
    if (col) std::copy(col + at + 1, col + s.varCount + 1, col + at);
  }
  // Runs upwards so that each entry is read before it is overwritten.
  for (int v = at; v < s.varCount; ++v) copyVariableEntries(s, v + 1, v);
  FrameDropRow(at);
  s.varMarks[s.varCount] = 0;
  --s.varCount;
  s.display.curVar = std::min(s.display.curVar, s.varCount);
  markVariablesChanged(s);
  return true;
}

void SwapVariables(int r1, int r2) {
  AnalysisSet& s = analysisSet();
  // Swapping a row with itself would change nothing, yet would flag the sums for recomputing.
  if (r1 == r2) return;
  for (int a = 1; a <= s.axisCount; ++a) {
    double* col = s.loadings[a];
    if (col) std::swap(col[r1], col[r2]);
  }
  std::swap(s.varNames[r1], s.varNames[r2]);
  std::swap(s.varLabels[r1], s.varLabels[r2]);
  std::swap(s.varMarks[r1], s.varMarks[r2]);
  std::swap(s.stdDevs[r1], s.stdDevs[r2]);
  std::swap(s.normFactors[r1], s.normFactors[r2]);
  FrameSwapRows(r1, r2);
  markVariablesChanged(s);
}

bool InsertMarkingVariable(std::string_view name, std::string_view label, bool fromCentroid) {
  AnalysisSet& s = analysisSet();
  if (s.varCount >= kMaxVars || s.axisCount < 1) return false;
  // varCount + 1 is allowed and appends the new variable at the end; in a set without variables
  // the position is 1.
  const int at = std::clamp(s.display.curVar, 1, s.varCount + 1);
  std::vector<double> row;
  // Must be taken from the old loadings and marks, before the rows shift and the new variable is
  // itself marked.
  const double len = markingRow(s, fromCentroid, row);

  // The longer vectors are built first, so that a failed allocation leaves the set as it was.
  Matrix grown;
  if (!AllocMatrixOrSay(grown, s.axisCount, s.varCount + 1)) return false;
  for (int a = 1; a <= s.axisCount; ++a) {
    const double* from = s.loadings[a];
    double* to = grown[a];
    for (int v = 1; v < at; ++v) to[v] = from[v];
    to[at] = row[static_cast<std::size_t>(a)];
    for (int v = at; v <= s.varCount; ++v) to[v + 1] = from[v];
  }
  // varCount still holds the old length here, the one these vectors have; it is raised only after
  // the entries have moved.
  FreeMatrix(s.loadings, s.varCount);
  s.loadings = std::move(grown);
  FrameBreak();  // a row that the first loadings do not have

  // Runs downwards, or one entry would be copied over all later ones. With five variables and at =
  // 3 the moves are 5 to 6, 4 to 5, 3 to 4.
  for (int v = s.varCount; v >= at; --v) copyVariableEntries(s, v, v + 1);
  s.varNames[at] = name;
  s.varLabels[at] = label;
  s.varMarks[at] = 1;
  s.normFactors[at] = 1.0;
  s.stdDevs[at] = len;
  ++s.varCount;
  markVariablesChanged(s);
  return true;
}

void MakeMarkingVariable(bool fromCentroid) {
  AnalysisSet& s = analysisSet();
  if (s.varCount >= kMaxVars) return;
  BuildMarkedLists();
  const std::string axis = std::to_string(s.display.curAxis);
  std::string name = "FAKT" + axis;
  if (!tui::InputValue(name, cp("Name für Markierungsvariable"), 8, 10, 10)) return;
  std::string label = "von Achse " + axis;
  if (!tui::InputValue(label, "und ein Label?", 24, 14, 11)) return;
  InsertMarkingVariable(name, label, fromCentroid);
}

void EditNameLabel() {
  AnalysisSet& s = analysisSet();
  const int v = s.display.curVar;
  // Also covers a set without variables, where no cursor position is valid.
  if (v < 1 || v > s.varCount) return;
  std::string name = s.varNames[v].str();
  const std::string oldName = name;
  if (!tui::InputValue(name, cp("Name für Variable..."), 8, 10, 10)) return;
  // Stored before the label is asked for, so ESC at the label still keeps the new name, and the
  // redraw and the booking below are done all the same.
  s.varNames[v] = name;
  // The field is as wide as a label may be long, so that Enter on an unchanged long label
  // keeps all of it.
  std::string label = s.varLabels[v].str();
  if (tui::InputValue(label, "und ein Label?", 40, 10, 10)) s.varLabels[v] = label;
  s.display.redraw = true;
  NoteVariableRenamed(runState(), oldName, s.varNames[v].str());
  // The name is read back from the set, so the step shows it as stored.
  DescribeNameEdit(oldName, s.varNames[v].str());
}

}  // namespace zk
