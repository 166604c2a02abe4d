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
#include "dataset/data_source.h"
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
struct AxisFrame;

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
  // Darstellung "Schwelle kleiner Werte": cells with |shown value| below it are blank; 0: all shown.
  double smallValueThreshold = 0.0;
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
  // How a raw-data load formed the matrix, moved into the source record with it as well.
  SourceMatrixInfo matrixInfo;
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
  // The frame that follows this set's rotations (the run's for the live set); a set of its own
  // (a scratch copy, a file read for a target) has none.
  AxisFrame* frame = nullptr;
};

struct RunState;

// A level that shows a result table (its columns are no loadings): the one without sum rows.
inline bool IsResultTable(const AnalysisSet& s) { return !s.sumRows; }

// The maintenance operations, each on the set it is given.
void MarkAllVars(AnalysisSet& s);
void MarkAllAxes(AnalysisSet& s);
bool BuildMarkedLists(AnalysisSet& s);
void UpdateNormFactors(AnalysisSet& s, const LoadingMatrix& loadings);
void UpdateSums(AnalysisSet& s, const LoadingMatrix& loadings);
void ResetDisplay(AnalysisSet& s);
double DisplayValue(const AnalysisSet& s, const LoadingMatrix& loadings, int axis, int var);
// The heading of axis a in tables and exports: its name (cut to width − 1, so a blank stays
// between columns) when it has one, else its number.
std::string AxisHeading(const AnalysisSet& s, int a, int width);
// The name axis a is headed by (code page 437, whole), or nullptr when it has none.
const FixedString<16>* AxisNameOf(const AnalysisSet& s, int a);

// A set's entries, and putting them back.
void CaptureEntries(const AnalysisSet& s, SetEntries& e);
void ApplyEntries(AnalysisSet& s, const SetEntries& e);
// Sub-analyses. EnterSubAnalysis fills save from the set and turns the set into a sub-set of
// newVarCount variables (the parent's marked ones) and newAxisCount axes. False when the save
// record cannot be had (memory exhausted: the caller shows OutOfMemoryText(); the set is
// unchanged). After LeaveSubAnalysis the table fits its columns again (the caller).
bool EnterSubAnalysis(AnalysisSet& s, std::unique_ptr<SubAnalysisSave>& save, int newAxisCount, int newVarCount);
void LeaveSubAnalysis(AnalysisSet& s, std::unique_ptr<SubAnalysisSave>& save);

// PushMarks: false when memory is exhausted (the caller shows OutOfMemoryText()).
bool PushMarks(AnalysisSet& s);
void PopMarks(AnalysisSet& s);
// The run's set closed: its matrices freed and what it carried ended (EndDataSet). The caller
// draws the empty screen.
void CloseDataSet(RunState& run);

// Inserts an axis of varCount zeros, marked, at display.curAxis (1..axisCount + 1), moving the
// axes from there up by one slot; markedAxisCount grows by one (callers rebuild the lists).
// False and nothing changed at 200 axes, or when memory is exhausted (the caller shows OutOfMemoryText()).
bool InsertAxis(AnalysisSet& s);

// The live set of the run and the same operations on it, for the screens and the shell (and
// tests); the core passes the set it works on (live_run.cpp). InitAnalysisSet brings the live
// set to its start-up state.
AnalysisSet& analysisSet();
void InitAnalysisSet();
void MarkAllVars();
void MarkAllAxes();
bool BuildMarkedLists();
void UpdateNormFactors(const LoadingMatrix& loadings);
void UpdateSums(const LoadingMatrix& loadings);
void ResetDisplay();
double DisplayValue(const LoadingMatrix& loadings, int axis, int var);
void CaptureEntries(SetEntries& e);
void ApplyEntries(const SetEntries& e);
bool EnterSubAnalysis(std::unique_ptr<SubAnalysisSave>& save, int newAxisCount, int newVarCount);
void LeaveSubAnalysis(std::unique_ptr<SubAnalysisSave>& save);
bool PushMarks();
void PopMarks();
void CloseDataSet();
bool InsertAxis();

}  // namespace zk
