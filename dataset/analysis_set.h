// The analysis data set: the single live AnalysisSet with its options, display state, mark
// stack and sub-analysis save record, and the maintenance operations every command calls
// (marked lists, sums of squares, norm factors, display reset, sub-analysis enter/leave).
// It knows nothing of menus; the table drawing that fills some DisplayState fields lives in
// the output layer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/fixed_string.h"
#include "dataset/matrix_store.h"

namespace zk {

using VarName = FixedString<8>;
using VarLabel = FixedString<40>;
using FileBase = FixedString<platform::kMaxPathLength>;
using Description = FixedString<255>;
using MatrixTitle = FixedString<30>;

// Per-variable and per-axis arrays indexed 1..200 (element 0 unused).
template <typename T>
using VarArray = std::array<T, kMaxVars + 1>;
template <typename T>
using AxisArray = std::array<T, kMaxAxes + 1>;
using MarkArray = std::array<std::uint8_t, 201>;

struct AnalysisOptions {
  bool showSdLength = false;
  bool showKaiser = false;
  bool rotSdLength = false;
  bool rotKaiser = false;
  bool rotDelay = false;
  bool rawDebug = false;
  bool rawCovariance = false;
  bool showPercent = false;
  bool showItemCorr = false;
};

struct DisplayState {
  int colWidth = 8;
  int decimals = 2;
  int labelExtra = 0;
  int valueMode = 1;  // 1 plain, 2 square, 3 signed square, 4 cumulative
  bool symbolMode = false;
  int curAxis = 1, curVar = 1;
  int axisScroll = 0, varScroll = 0;
  int visibleCols = 0, visibleRows = 0;
  int lastAxisScroll = 255, lastVarScroll = 255;
  int tableTop = 2;
  bool redraw = true;
  bool displayReady = true;
};

// Last-in-first-out list of saved mark arrays ("Up Stack" pushes the variable marks, then the
// axis marks; "Down Stack" pops them back in reverse).
class MarkStack {
 public:
  bool push(const MarkArray& marks);  // false when memory is exhausted
  bool pop(MarkArray& marks);         // false when empty
  bool empty() const { return !top_; }
  int depth() const;
  void clear();
  ~MarkStack();

 private:
  struct Node {
    MarkArray marks;
    std::unique_ptr<Node> below;
  };
  std::unique_ptr<Node> top_;
};

// The set's per-variable and per-axis entries with the cursor: what an undo step and a
// sub-analysis both keep of the live set besides the matrices.
struct SetEntries {
  int varCount = 0, axisCount = 0;
  VarArray<VarName> varNames;
  VarArray<VarLabel> varLabels;
  MarkArray varMarks{}, axisMarks{};
  VarArray<double> stdDevs{}, normFactors{};
  int curAxis = 1, curVar = 1, axisScroll = 0, varScroll = 0;
};

// The parent's state while a sub-analysis runs on the live set.
struct SubAnalysisSave {
  int visibleRows = 0, visibleCols = 0;
  int lastAxisScroll = 0, lastVarScroll = 0;
  int labelExtra = 0, colWidth = 0, decimals = 0;
  SetEntries entries;
  bool normDirty = false;
  bool showKaiser = false, rotKaiser = false, showSdLength = false, rotSdLength = false;
};

// The heading a result table gives one of its columns, bound to the axis's vector, so that it
// moves with the axis when axes are inserted, deleted or sorted.
struct AxisName {
  const double* column = nullptr;
  FixedString<16> name;
};

struct AnalysisSet {
  FileBase fileBase;
  Description description;
  // The number of cases, as the reader counted them (or as typed for a correlation matrix); the
  // one count every statistic, the status line and the exports use. 0: not known.
  std::int64_t caseCount = 0;
  int varCount = 0;
  int axisCount = 0;
  VarArray<VarName> varNames;
  VarArray<VarLabel> varLabels;
  MarkArray varMarks{};
  MarkArray axisMarks{};
  VarArray<double> stdDevs{};
  VarArray<double> normFactors{};
  AxisArray<double> axisSumSq{};
  AxisArray<double> axisSumSqCum{};
  std::array<std::uint8_t, 201> markedVars{};
  int markedVarCount = 0;
  std::array<std::uint8_t, 201> markedAxes{};
  int markedAxisCount = 0;
  LoadingMatrix loadings;
  Matrix corrMatrix;
  // A raw-data load's fingerprint of its cases (input CaseSums::fingerprint), moved into the
  // source record with the correlations.
  std::uint64_t caseFingerprint = 0;
  std::vector<AxisName> axisNames;  // empty: the axes are headed by their numbers
  MatrixTitle title = "Faktorladungen";
  // The table shows the rows of summed squares ("Kum.LQS", "LQS"): a matrix of loadings does;
  // a result table (MSA, Φ, residuals, a rotation matrix, ...) does not, its sums mean nothing.
  bool sumRows = true;
  bool loaded = false;
  // Loads that succeeded in this run: a change means a new data set, which the menus treat
  // like a change of `loaded` (they end and the new table is drawn).
  unsigned loadCount = 0;
  int level = 0;
  bool keepMarksOnce = true;
  bool resetPending = true;
  bool sumsDirty = true;
  bool normDirty = true;
  MarkStack markStack;
  AnalysisOptions options;
  DisplayState display;
};

// The live set. InitAnalysisSet brings it to its start-up state (also used by tests).
AnalysisSet& analysisSet();
void InitAnalysisSet();

void MarkAllVars();
void MarkAllAxes();
bool BuildMarkedLists();
void UpdateNormFactors(const LoadingMatrix& loadings);
void UpdateSums(const LoadingMatrix& loadings);
void ResetDisplay();
double DisplayValue(const LoadingMatrix& loadings, int axis, int var);
// The heading of axis a in tables and exports: its name (cut to width − 1, so a blank stays
// between columns) when it has one, else its number.
std::string AxisHeading(const AnalysisSet& s, int a, int width);
// The name axis a is headed by (code page 437, whole), or nullptr when it has none.
const FixedString<16>* AxisNameOf(const AnalysisSet& s, int a);

// The live set's entries, and putting them back.
void CaptureEntries(SetEntries& e);
void ApplyEntries(const SetEntries& e);
// Sub-analyses. EnterSubAnalysis fills save from the live set and turns the set into a sub-set
// of newVarCount variables (the parent's marked ones) and newAxisCount axes. False when the
// save record cannot be had (memory exhausted: the caller shows OutOfMemoryText(); the set is
// unchanged).
bool EnterSubAnalysis(std::unique_ptr<SubAnalysisSave>& save, int newAxisCount, int newVarCount);
void LeaveSubAnalysis(std::unique_ptr<SubAnalysisSave>& save);

// PushMarks: false when memory is exhausted (the caller shows OutOfMemoryText()).
bool PushMarks();
void PopMarks();
void CloseDataSet();

// Inserts an axis of varCount zeros, marked, at display.curAxis (1..axisCount + 1), moving the
// axes from there up by one slot; markedAxisCount grows by one (callers rebuild the lists).
// False and nothing changed at 200 axes, or when memory is exhausted (the caller shows OutOfMemoryText()).
bool InsertAxis();

// Hooks the layers above register at start-up: recompute the visible column count after a
// restore (the table), clear the work area and redraw the bar and status line after a close
// (the shell).
struct DataSetHooks {
  void (*recomputeVisibleColumns)() = nullptr;
  void (*clearWorkArea)() = nullptr;
};
DataSetHooks& dataSetHooks();

}  // namespace zk
