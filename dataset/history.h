// Undo and redo of the live matrix: the step store of each analysis level. A step is one
// command as the user gave it; the command layer opens a step before the command runs and
// closes it afterwards, and a step that changed nothing is not kept. A step keeps what changed:
// the changed loading columns (the whole matrix when its shape changed), the per-variable and
// per-axis entries with the cursor when they changed, and the axis frame's part. Each closed
// step also goes to the journal (journal.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/journal.h"

namespace zk {

// What the command layer says about the step being recorded.
struct StepInfo {
  std::string text;   // the journal's words, CP437 ("Variable V17 gelöscht")
  std::string label;  // the status line's name ("Varimax"); empty: the text
  bool rotation = false;  // the journal gets the criterion values before and after
  // Steps with the same non-empty key that follow each other within a second become one step;
  // its text is then mergePrefix + the summed amount in degrees.
  std::string mergeKey;
  std::string mergePrefix;
  double amount = 0.0;
  // Results and settings the journal keeps with the step (journal.h), and their kind.
  std::string resultKind;
  std::vector<JournalValue> results;
};

struct RunState;

// Each operation works on the history of the run it is given: its set, its axis frame and its
// journal.

// Opens a step on the run's set; `name` names it when nothing describes it. Steps nest: an
// inner step first closes what the outer one changed so far, and the outer one goes on from
// the state the inner one leaves.
void BeginStep(RunState& run, std::string_view name);
// Describes the innermost open step (the last description wins).
void DescribeStep(RunState& run, StepInfo info);
void EndStep(RunState& run);

// Undo and redo at the current level; `message` gets the status text ("Rückgängig: Varimax",
// "Wiederholt: Achse 3 gelöscht", "Nichts rückgängig zu machen.", "Nichts zu wiederholen.").
// False when there was nothing to do.
bool UndoStep(RunState& run, std::string& message);
bool RedoStep(RunState& run, std::string& message);

// A sub-analysis gets a history of its own, dropped when it ends.
void PushHistoryLevel(RunState& run);
void PopHistoryLevel(RunState& run);

// A new data set: every level's history cleared, the journal started with `loadText`, the axis
// frame started on the loaded matrix. ClearHistory: nothing loaded any more.
void StartHistory(RunState& run, std::string loadText);
void ClearHistory(RunState& run);

// An angle as the journal writes it: sign, one decimal unless it is whole, "°" ("+10°", "-0.5°").
std::string AngleText(double degrees);

int UndoCount(RunState& run);  // steps at the current level
int RedoCount(RunState& run);
std::size_t HistoryBytes(RunState& run);  // all levels
int HistoryLevels(RunState& run);
// At most this many bytes are kept (the oldest steps are dropped first); tests lower it.
constexpr std::size_t kHistoryByteCap = std::size_t{256} << 20;
void SetHistoryByteCap(RunState& run, std::size_t bytes);
// True once after the cap first dropped the oldest steps of this data set (the status line says
// so once); false afterwards and before.
bool TakeOldestStepsDropped(RunState& run);

// The same on the program's run, for the screens and the shell (live_run.cpp).
void BeginStep(std::string_view name);
void DescribeStep(StepInfo info);
void EndStep();
bool UndoStep(std::string& message);
bool RedoStep(std::string& message);
void PushHistoryLevel();
void PopHistoryLevel();
void StartHistory(std::string loadText);
void ClearHistory();
int UndoCount();
int RedoCount();
std::size_t HistoryBytes();
int HistoryLevels();
void SetHistoryByteCap(std::size_t bytes);

// One step around a scope: BeginStep at its start, EndStep at its end.
class StepScope {
 public:
  StepScope(RunState& run, std::string_view name) : run_(&run) { BeginStep(run, name); }
  explicit StepScope(std::string_view name);  // on the program's run
  ~StepScope() { EndStep(*run_); }
  StepScope(const StepScope&) = delete;
  StepScope& operator=(const StepScope&) = delete;

 private:
  RunState* run_;
};

}  // namespace zk
