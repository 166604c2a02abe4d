// The sort of variables and axes by the choice string; see sort_items.h (the dialog is
// sort_dialog.cpp).
#include "matrix/sort_items.h"

#include <vector>

#include "dataset/analysis_set.h"
#include "dataset/axis_frame.h"
#include "dataset/index_sort.h"
#include "dataset/shown_value.h"
#include "matrix/axis_ops.h"
#include "output/main_factor_order.h"

namespace zk {

namespace {

// The variables are sorted by the cursor's axis as shown there (the running sum in value mode
// 4 on a marked axis), weighted with the Kaiser factor on a marked axis; the value mode's
// squares are not taken, so that the sign still orders.
double variableKeyOn(const AnalysisSet& s, int axis, int v, int mode = 1) {
  return ShownValue(s, s.loadings, axis, v, mode, ShownValueRule{Cells::MarkedAxes, Cells::MarkedAxes, false, false});
}
double variableKey(const AnalysisSet& s, int v) {
  return variableKeyOn(s, s.display.curAxis, v, s.display.valueMode == 4 ? 4 : 1);
}

// The axes by the cursor's row, weighted with the Kaiser factor when that variable is marked.
double axisKey(const AnalysisSet& s, int a) {
  return WeightedValue(s, s.loadings[a][s.display.curVar], a, s.display.curVar, Cells::MarkedVariables);
}

// The new order: slot t receives the item that stood at source[t] (1-based, source[0] unused).
std::vector<int> sortedPlacement(const std::string& choices, int count, const MarkArray& marks,
                                 double (*key)(const AnalysisSet&, int)) {
  const AnalysisSet& s = analysisSet();
  const bool whole = choices[0] == '2';
  const bool descending = choices[1] == '2';
  const bool ignoreSign = choices[2] == '2';
  const bool moveToFront = choices[4] == '1' && !whole;

  std::vector<int> candidates{0};
  for (int i = 1; i <= count; ++i)
    if (whole || marks[i] == 1) candidates.push_back(i);
  const int n = static_cast<int>(candidates.size()) - 1;
  std::vector<double> keys{0.0};
  for (int k = 1; k <= n; ++k) {
    double x = key(s, candidates[k]);
    if (ignoreSign && x < 0.0) x = -x;
    if (descending) x = -x;
    keys.push_back(x);
  }
  const std::vector<int> order = SortIndex(keys);

  std::vector<int> source(count + 1);
  for (int i = 0; i <= count; ++i) source[i] = i;
  if (moveToFront) {
    int t = 0;
    for (int k = 1; k <= n; ++k) source[++t] = candidates[order[k]];
    for (int i = 1; i <= count; ++i)
      if (marks[i] != 1) source[++t] = i;
  } else {
    for (int k = 1; k <= n; ++k)
      source[candidates[k]] = candidates[order[k]];
  }
  return source;
}

template <typename Array>
void permute(Array& values, const std::vector<int>& source, int count) {
  const Array old = values;
  for (int t = 1; t <= count; ++t) values[t] = old[source[t]];
}

void moveVariables(AnalysisSet& s, const std::vector<int>& source) {
  std::vector<double> old(s.varCount + 1);
  for (int a = 1; a <= s.axisCount; ++a) {
    double* col = s.loadings[a];
    if (!col) continue;
    old.assign(col, col + s.varCount + 1);
    for (int t = 1; t <= s.varCount; ++t) col[t] = old[source[t]];
  }
  permute(s.varNames, source, s.varCount);
  permute(s.varLabels, source, s.varCount);
  permute(s.varMarks, source, s.varCount);
  permute(s.stdDevs, source, s.varCount);
  permute(s.normFactors, source, s.varCount);
  FramePermuteRows(source, s.varCount);
}

void moveAxes(AnalysisSet& s, const std::vector<int>& source) {
  // The vectors move by swaps: slotOf[i] is where the vector that stood in slot i is now.
  std::vector<int> slotOf(s.axisCount + 1), itemIn(slotOf.size());
  for (int i = 1; i <= s.axisCount; ++i) slotOf[i] = itemIn[i] = i;
  for (int t = 1; t <= s.axisCount; ++t) {
    const int item = source[t];
    const int p = slotOf[item];
    if (p == t) continue;
    s.loadings.swapSlots(t, p);
    FrameSwapAxes(t, p);
    const int displaced = itemIn[t];
    itemIn[p] = displaced;
    slotOf[displaced] = p;
    itemIn[t] = item;
    slotOf[item] = t;
  }
  permute(s.axisMarks, source, s.axisCount);
  permute(s.axisSumSq, source, s.axisCount);
}

}  // namespace

std::string& sortChoices() {
  static std::string choices = "12122";
  return choices;
}
void InitSortChoices() { sortChoices() = "12122"; }

void SortByChoices(const std::string& choices) {
  AnalysisSet& s = analysisSet();
  if (choices.size() < 5 || s.varCount < 1 || s.axisCount < 1) return;
  if (choices[3] == '2') {
    moveVariables(s, sortedPlacement(choices, s.varCount, s.varMarks, variableKey));
  } else {
    moveAxes(s, sortedPlacement(choices, s.axisCount, s.axisMarks, axisKey));
  }
  // Marked items may have moved: the lists follow them, wherever the sort was started.
  BuildMarkedLists();
  MarkAxesChanged();
}

void SortVariablesByMainFactor() {
  AnalysisSet& s = analysisSet();
  if (!BuildMarkedLists() || s.markedVarCount < 1 || s.markedAxisCount < 1) return;
  const int p = s.markedVarCount, k = s.markedAxisCount;
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(p) * static_cast<std::size_t>(k));
  for (int i = 1; i <= p; ++i)
    for (int j = 1; j <= k; ++j) values.push_back(variableKeyOn(s, s.markedAxes[j], s.markedVars[i]));
  const std::vector<int> order = MainFactorOrder(values, p, k);
  std::vector<int> source(static_cast<std::size_t>(s.varCount) + 1);
  for (int v = 0; v <= s.varCount; ++v) source[static_cast<std::size_t>(v)] = v;
  for (int t = 0; t < p; ++t) source[s.markedVars[t + 1]] = s.markedVars[order[static_cast<std::size_t>(t)] + 1];
  moveVariables(s, source);
  BuildMarkedLists();
  MarkAxesChanged();
}

}  // namespace zk
