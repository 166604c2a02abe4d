// The program's run (runState()) and the forms of the data set's operations that work on it:
// what the screens and the shell call. The core functions take the set, the source, the
// journal, the frame or the run they work on; these forward the program's own to them. No core
// file calls these forms (tests/layering checks it).
#include "dataset/analysis_set.h"
#include "dataset/analysis_variables.h"
#include "dataset/axis_frame.h"
#include "dataset/data_source.h"
#include "dataset/history.h"
#include "dataset/journal.h"
#include "dataset/marked_criteria.h"
#include "dataset/run_state.h"

namespace zk {

namespace {
// Looks the set up anew at each call, since InitAnalysisSet puts another object in its place. The
// set must exist by then: an empty pointer would be dereferenced here.
AnalysisSet& live() { return *runState().set; }
}  // namespace

// --- the set ------------------------------------------------------------------------------

AnalysisSet& analysisSet() { return live(); }

// Gives the run a fresh set with every variable and axis marked and factors of 1.0. References
// from analysisSet() taken before this call dangle afterwards. The source, the journal and the
// history are not touched here.
void InitAnalysisSet() {
  RunState& run = runState();
  run.set = std::make_unique<AnalysisSet>();  // the old set goes with its own destructor
  AnalysisSet& s = *run.set;
  s.varMarks.fill(1);
  s.axisMarks.fill(1);
  s.normFactors.fill(1.0);
  // The frame belongs to the run and outlives the set, so each new set has to be tied to it again.
  // Frame operations such as FrameTurn are handed the set alone.
  s.frame = &run.frame;
  ResetDisplay(s);
}

// The set as first argument selects the core overload. Without it this function would call itself
// without end; the same holds for the other forwarders that share a name with their core function.
void MarkAllVars() { MarkAllVars(live()); }
void MarkAllAxes() { MarkAllAxes(live()); }
bool BuildMarkedLists() { return BuildMarkedLists(live()); }
void UpdateNormFactors(const LoadingMatrix& loadings) { UpdateNormFactors(live(), loadings); }
void UpdateSums(const LoadingMatrix& loadings) { UpdateSums(live(), loadings); }
void ResetDisplay() { ResetDisplay(live()); }
double DisplayValue(const LoadingMatrix& loadings, int axis, int var) { return DisplayValue(live(), loadings, axis, var); }
void CaptureEntries(SetEntries& e) { CaptureEntries(live(), e); }
void ApplyEntries(const SetEntries& e) { ApplyEntries(live(), e); }
// The caller owns `save` and keeps it until LeaveSubAnalysis. Only the set is passed on, not the
// run, so the history level is opened and dropped by separate calls, PushHistoryLevel and
// PopHistoryLevel.
bool EnterSubAnalysis(std::unique_ptr<SubAnalysisSave>& save, int newAxisCount, int newVarCount) {
  return EnterSubAnalysis(live(), save, newAxisCount, newVarCount);
}
void LeaveSubAnalysis(std::unique_ptr<SubAnalysisSave>& save) { LeaveSubAnalysis(live(), save); }
bool PushMarks() { return PushMarks(live()); }
void PopMarks() { PopMarks(live()); }
// Takes the whole run, unlike its neighbours, which work on the set alone.
void CloseDataSet() { CloseDataSet(runState()); }
bool InsertAxis() { return InsertAxis(live()); }

CriterionPart LiveCriterionPart() { return CriterionPartOf(live()); }
CriterionValues LiveCriteria() { return CriteriaOf(live()); }

// The core form has no access to the source, so the source's matrixInfo is handed over with the
// counts.
std::string UsedDataText(int variables, long long cases) {
  return UsedDataText(variables, cases, runState().source.matrixInfo);
}

// --- the axis frame -----------------------------------------------------------------------

AxisFrame& axisFrame() { return runState().frame; }
void FrameTurn(int a, int b, double p, double q) { FrameTurn(live(), a, b, p, q); }
void FrameSwapAxes(int a, int b) { FrameSwapAxes(live(), a, b); }
void FrameNegateAxis(int a) { FrameNegateAxis(live(), a); }
void FrameSwapRows(int r1, int r2) { FrameSwapRows(live(), r1, r2); }
void FrameDropRow(int r) { FrameDropRow(live(), r); }
void FramePermuteRows(const std::vector<int>& source, int count) { FramePermuteRows(live(), source, count); }
void FrameBreak() { FrameBreak(live()); }
double FrameDeviation(const std::vector<int>& axes) { return FrameDeviation(runState().frame, live(), axes); }

// --- the source ---------------------------------------------------------------------------

DataSource& dataSource() { return runState().source; }
// Assigns an empty source over the old one instead of replacing the object, so a reference from
// dataSource() stays valid and then shows the cleared state.
void ClearDataSource() { runState().source = DataSource(); }
std::vector<std::string> SourceFiles() { return SourceFiles(runState().source); }
bool IsSourceFile(const std::string& path) { return IsSourceFile(runState().source, path); }
void KeepSourceCorrelation(const Matrix& corr, int p) { KeepSourceCorrelation(runState().source, corr, p); }

// --- the journal --------------------------------------------------------------------------

Journal& journal() { return runState().journal; }
int AddJournalEntry(std::string text, int level) { return AddJournalEntry(journal(), std::move(text), level); }
int RecordResultAt(JournalResult result, int level) { return RecordResultAt(journal(), std::move(result), level); }
// The number of history levels serves as the analysis level: with one sub-analysis open it is 2,
// and the result is recorded at level 2. A count below 1 would be raised to 1 by AddJournalEntry.
int RecordResult(JournalResult result) { return RecordResultAt(journal(), std::move(result), HistoryLevels()); }
// Empties the entries only; the undo steps remain until ClearHistory or StartHistory. Pointers
// from LastOnChain and SourceOnChain are invalid afterwards.
void ClearJournal() { journal().clear(); }
std::vector<int> JournalChain(int level) { return JournalChain(journal(), level); }
const JournalEntry* LastOnChain(std::string_view kind, int level) { return LastOnChain(journal(), kind, level); }
const JournalEntry* SourceOnChain(std::string_view kind, int level) { return SourceOnChain(journal(), kind, level); }
// The heading's name comes from the live set, so a set must exist even though the journal belongs
// to the run.
std::string JournalText() { return JournalText(journal(), live().fileBase.view()); }

// --- the history --------------------------------------------------------------------------

void BeginStep(std::string_view name) { BeginStep(runState(), name); }
// StepInfo carries strings and a vector of results, so it is moved on rather than copied.
void DescribeStep(StepInfo info) { DescribeStep(runState(), std::move(info)); }
void EndStep() { EndStep(runState()); }
// run_ is set before the body opens the step, and the destructor closes the step through the same
// pointer without asking runState() again.
StepScope::StepScope(std::string_view name) : run_(&runState()) { BeginStep(*run_, name); }
bool UndoStep(std::string& message) { return UndoStep(runState(), message); }
bool RedoStep(std::string& message) { return RedoStep(runState(), message); }
// Must be paired with PopHistoryLevel: a level left over would make RecordResult file later
// results under a sub-analysis that has ended.
void PushHistoryLevel() { PushHistoryLevel(runState()); }
void PopHistoryLevel() { PopHistoryLevel(runState()); }
// Call it once the matrix is in the set, because the axis frame starts from what is loaded at that
// moment.
void StartHistory(std::string loadText) { StartHistory(runState(), std::move(loadText)); }
void ClearHistory() { ClearHistory(runState()); }
int UndoCount() { return UndoCount(runState()); }
int RedoCount() { return RedoCount(runState()); }
std::size_t HistoryBytes() { return HistoryBytes(runState()); }
int HistoryLevels() { return HistoryLevels(runState()); }
void SetHistoryByteCap(std::size_t bytes) { SetHistoryByteCap(runState(), bytes); }

}  // namespace zk
