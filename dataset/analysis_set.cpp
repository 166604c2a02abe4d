// The live analysis set and its maintenance operations; see analysis_set.h.
#include "dataset/analysis_set.h"
#include "dataset/analysis_variables.h"

#include "dataset/axis_frame.h"
#include "dataset/data_source.h"
#include "dataset/history.h"
#include "dataset/run_state.h"
#include "dataset/shown_value.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/cp437.h"

namespace zk {

// Goes through clear(), so the nodes are freed one by one rather than through nested destructors.
MarkStack::~MarkStack() { clear(); }

// Stores a copy of the marks. The node is allocated before top_ is touched, so a failed push
// leaves the stack as it was.
bool MarkStack::push(const MarkArray& marks) {
  auto node = std::unique_ptr<Node>(new (std::nothrow) Node{marks, nullptr});
  if (!node) return false;
  // The old top must move under the new node before top_ is replaced, or the assignment would
  // destroy the whole chain.
  node->below = std::move(top_);
  top_ = std::move(node);
  return true;
}

// On an empty stack marks keeps its contents.
bool MarkStack::pop(MarkArray& marks) {
  if (!top_) return false;
  marks = top_->marks;
  top_ = std::move(top_->below);
  return true;
}

int MarkStack::depth() const {
  int d = 0;
  for (const Node* n = top_.get(); n; n = n->below.get()) ++d;
  return d;
}

void MarkStack::clear() {
  // Iteratively, so a deep stack does not recurse in the destructors.
  while (top_) top_ = std::move(top_->below);
}

// Sets the count but not the index list markedVars, which BuildMarkedLists fills. Norm factors of
// 1.0 leave the rows unscaled.
void MarkAllVars(AnalysisSet& s) {
  for (int v = 1; v <= s.varCount; ++v) {
    s.varMarks[v] = 1;
    s.normFactors[v] = 1.0;
  }
  s.markedVarCount = s.varCount;
}

void MarkAllAxes(AnalysisSet& s) {
  for (int a = 1; a <= s.axisCount; ++a) s.axisMarks[a] = 1;
  for (int v = 1; v <= s.varCount; ++v) s.normFactors[v] = 1.0;
  s.markedAxisCount = s.axisCount;
}

// Packs the chosen indices into 1-based lists: axis marks 1, 0, 1 give markedAxes[1] = 1,
// markedAxes[2] = 3 and a count of 2. On false the lists and counts have still been rewritten.
bool BuildMarkedLists(AnalysisSet& s) {
  s.markedVarCount = 0;
  for (int v = 1; v <= s.varCount; ++v)
    if (IsAnalysisVariable(s, v)) s.markedVars[++s.markedVarCount] = static_cast<std::uint8_t>(v);
  s.markedAxisCount = 0;
  for (int a = 1; a <= s.axisCount; ++a)
    if (s.axisMarks[a] == 1) s.markedAxes[++s.markedAxisCount] = static_cast<std::uint8_t>(a);
  // The norm factors are summed over the marked axes, so a new axis list makes them stale.
  if (s.options.showKaiser || s.options.rotKaiser) s.normDirty = true;
  return s.markedVarCount > 0 && s.markedAxisCount > 0;
}

void UpdateNormFactors(AnalysisSet& s, const LoadingMatrix& loadings) {
  if (!s.normDirty) return;
  s.normDirty = false;
  s.sumsDirty = true;
  s.display.redraw = true;
  s.normFactors.fill(0.0);
  for (int i = 1; i <= s.markedAxisCount; ++i) {
    const double* col = loadings[s.markedAxes[i]];
    if (!col) continue;
    for (int v = 1; v <= s.varCount; ++v) s.normFactors[v] += col[v] * col[v];
  }
  // A row of zeros keeps the factor 0, which avoids a division by zero.
  for (int v = 1; v <= s.varCount; ++v)
    if (s.normFactors[v] != 0.0) s.normFactors[v] = 1.0 / std::sqrt(s.normFactors[v]);
}

void UpdateSums(AnalysisSet& s, const LoadingMatrix& loadings) {
  // Comes before the sumsDirty test because renewed norm factors set that flag.
  if (s.normDirty) UpdateNormFactors(s, loadings);
  if (!s.sumsDirty) return;
  s.sumsDirty = false;
  s.display.redraw = true;
  if (s.axisCount == 0) return;
  double cum = 0.0;
  for (int a = 1; a <= s.axisCount; ++a) {
    const double* col = loadings[a];
    double sum = 0.0;
    if (col) {
      for (int v = 1; v <= s.varCount; ++v) {
        if (s.varMarks[v] != 1) continue;
        const double e = WeightedValue(s, col[v], a, v, Cells::MarkedAxes);
        sum += e * e;
      }
    }
    s.axisSumSq[a] = sum;
    // An unmarked axis gets its own sum but adds nothing to the running total: sums 3, 2, 1 with
    // axis 2 unmarked accumulate to 3, 3, 4.
    if (s.axisMarks[a] == 1) cum += sum;
    s.axisSumSqCum[a] = cum;
  }
}

void ResetDisplay(AnalysisSet& s) {
  s.display = DisplayState{};
  // While the flag is true, everything is marked anew. A caller that sets it to false keeps the
  // current marks through one reset, after which the flag is true again.
  if (s.keepMarksOnce) {
    MarkAllVars(s);
    MarkAllAxes(s);
  } else {
    s.keepMarksOnce = true;
  }
  s.sumsDirty = true;
  s.normDirty = false;
  s.options.showSdLength = false;
  s.options.rotSdLength = false;
  s.options.showKaiser = false;
  s.options.rotKaiser = false;
  s.resetPending = false;
}

double DisplayValue(const AnalysisSet& s, const LoadingMatrix& loadings, int axis, int var) {
  return WeightedValue(s, loadings[axis][var], axis, var, Cells::All);
}

// Finds the name by the address of the column, not by the axis number; an axis without a column
// has no name.
const FixedString<16>* AxisNameOf(const AnalysisSet& s, int a) {
  const double* column = s.loadings[a];
  if (column)
    for (const AxisName& n : s.axisNames)
      if (n.column == column) return &n.name;
  return nullptr;
}

std::string AxisHeading(const AnalysisSet& s, int a, int width) {
  // Width 8 leaves 7 characters of the name. The lower bound of 1 keeps a width of 0 from turning
  // into a huge unsigned length.
  if (const FixedString<16>* name = AxisNameOf(s, a))
    return name->str().substr(0, static_cast<std::size_t>(std::max(width - 1, 1)));
  return std::to_string(a);
}

// Must cover the same fields as ApplyEntries. The marked lists and the dirty flags are not part of
// it.
void CaptureEntries(const AnalysisSet& s, SetEntries& e) {
  e.varCount = s.varCount;
  e.axisCount = s.axisCount;
  e.varNames = s.varNames;
  e.varLabels = s.varLabels;
  e.varMarks = s.varMarks;
  e.axisMarks = s.axisMarks;
  e.stdDevs = s.stdDevs;
  e.normFactors = s.normFactors;
  e.curAxis = s.display.curAxis;
  e.curVar = s.display.curVar;
  e.axisScroll = s.display.axisScroll;
  e.varScroll = s.display.varScroll;
}

void ApplyEntries(AnalysisSet& s, const SetEntries& e) {
  s.varCount = e.varCount;
  s.axisCount = e.axisCount;
  s.varNames = e.varNames;
  s.varLabels = e.varLabels;
  s.varMarks = e.varMarks;
  s.axisMarks = e.axisMarks;
  s.stdDevs = e.stdDevs;
  s.normFactors = e.normFactors;
  s.display.curAxis = e.curAxis;
  s.display.curVar = e.curVar;
  s.display.axisScroll = e.axisScroll;
  s.display.varScroll = e.varScroll;
}

bool EnterSubAnalysis(AnalysisSet& s, std::unique_ptr<SubAnalysisSave>& save, int newAxisCount, int newVarCount) {
  save.reset(new (std::nothrow) SubAnalysisSave());
  if (!save) return false;
  SubAnalysisSave& r = *save;
  const DisplayState& d = s.display;
  r.visibleRows = d.visibleRows;
  r.visibleCols = d.visibleCols;
  r.lastAxisScroll = d.lastAxisScroll;
  r.lastVarScroll = d.lastVarScroll;
  r.labelExtra = d.labelExtra;
  r.colWidth = d.colWidth;
  r.decimals = d.decimals;
  CaptureEntries(s, r.entries);
  r.normDirty = s.normDirty;
  r.showKaiser = s.options.showKaiser;
  r.rotKaiser = s.options.rotKaiser;
  r.showSdLength = s.options.showSdLength;
  r.rotSdLength = s.options.rotSdLength;

  for (int i = 1; i <= newVarCount; ++i) {
    // With variables 2 and 5 marked and newVarCount 3, the sources are 2, 5 and 3: past the marked
    // list an index stands for itself.
    const int from = i <= s.markedVarCount ? s.markedVars[i] : i;
    s.varNames[i] = r.entries.varNames[from];
    s.varLabels[i] = r.entries.varLabels[from];
    s.stdDevs[i] = r.entries.stdDevs[from];
  }
  s.varCount = newVarCount;
  s.axisCount = newAxisCount;
  for (int v = 1; v <= newVarCount; ++v) s.varMarks[v] = 1;
  for (int a = 1; a <= newAxisCount; ++a) s.axisMarks[a] = 1;
  s.sumsDirty = true;

  s.display.curAxis = 1;
  s.display.curVar = 1;
  s.display.axisScroll = 0;
  s.display.varScroll = 0;
  // Also resets the norm factors and sets markedVarCount to the new size, so it must follow the
  // copy loop above, which needs the parent's count.
  MarkAllVars(s);
  MarkAllAxes(s);
  s.display.redraw = true;
  s.sumsDirty = true;
  s.options.showKaiser = false;
  s.options.rotKaiser = false;
  s.options.showSdLength = false;
  s.options.rotSdLength = false;
  return true;
}

// Puts back entries, layout and options, but not the matrices. The record is released at the end,
// so a second call does nothing.
void LeaveSubAnalysis(AnalysisSet& s, std::unique_ptr<SubAnalysisSave>& save) {
  if (!save) return;
  const SubAnalysisSave& r = *save;
  DisplayState& d = s.display;
  d.visibleRows = r.visibleRows;
  d.visibleCols = r.visibleCols;
  d.lastAxisScroll = r.lastAxisScroll;
  d.lastVarScroll = r.lastVarScroll;
  d.labelExtra = r.labelExtra;
  d.colWidth = r.colWidth;
  d.decimals = r.decimals;
  ApplyEntries(s, r.entries);
  s.normDirty = r.normDirty;
  s.options.showKaiser = r.showKaiser;
  s.options.rotKaiser = r.rotKaiser;
  s.options.showSdLength = r.showSdLength;
  s.options.rotSdLength = r.rotSdLength;
  s.sumsDirty = true;
  save.reset();
}

bool PushMarks(AnalysisSet& s) {
  if (!s.markStack.push(s.varMarks)) return false;
  if (!s.markStack.push(s.axisMarks)) {
    // Takes the variable marks off again, so that the stack holds complete pairs for PopMarks.
    MarkArray dropped;
    s.markStack.pop(dropped);
    return false;
  }
  return true;
}

void PopMarks(AnalysisSet& s) {
  if (s.markStack.empty()) return;
  // The axis marks were pushed last and so come off first.
  s.markStack.pop(s.axisMarks);
  s.markStack.pop(s.varMarks);
  s.sumsDirty = true;
}

bool InsertAxis(AnalysisSet& s) {
  if (s.axisCount >= kMaxAxes) return false;
  const int at = std::clamp(s.display.curAxis, 1, s.axisCount + 1);
  // Allocating before any other change leaves the set intact on failure.
  if (!s.loadings.allocSlot(s.axisCount + 1, s.varCount)) return false;
  // The new zero vector moves down from the end to its slot; the marks move up with the axes.
  for (int k = s.axisCount; k >= at; --k) {
    s.loadings.swapSlots(k, k + 1);
    s.axisMarks[k + 1] = s.axisMarks[k];
  }
  s.axisMarks[at] = 1;
  FrameBreak(s);
  ++s.axisCount;
  ++s.markedAxisCount;
  s.display.redraw = true;
  s.sumsDirty = true;
  if (s.options.showKaiser || s.options.rotKaiser) s.normDirty = true;
  return true;
}

void CloseDataSet(RunState& run) {
  AnalysisSet& s = *run.set;
  if (!s.loaded) return;
  s.loaded = false;
  // Both matrices are freed while varCount still holds their column length; it is zeroed below.
  FreeMatrix(s.corrMatrix, s.varCount);
  FreeMatrix(s.loadings, s.varCount);
  // The names refer to columns by address, and those columns are now freed.
  s.axisNames.clear();
  s.varCount = 0;
  s.axisCount = 0;
  s.caseCount = 0;
  s.fileBase.clear();
  EndDataSet(run);
  s.resetPending = true;
}

}  // namespace zk
