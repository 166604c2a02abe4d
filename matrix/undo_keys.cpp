// Undo and redo keys and the hand-turn note; see undo_keys.h.
#include "matrix/undo_keys.h"

#include <cstdio>
#include <string>

#include "dataset/analysis_set.h"
#include "dataset/history.h"
#include "dataset/journal.h"
#include "dataset/marked_criteria.h"
#include "dataset/run_state.h"
#include "matrix/view_cursor.h"
#include "table_view/matrix_table.h"
#include "platform/cp437.h"
#include "tui/messages.h"

namespace zk {

namespace {
// Set by RequestHandTurnNote and cleared by PostHandTurnNote, so one request gives at most one
// note.
bool& handTurned() {
  static bool turned = false;
  return turned;
}
}  // namespace

void UndoRedoCommand(bool undo) {
  std::string message;
  const bool done = undo ? UndoStep(message) : RedoStep(message);
  AnalysisSet& s = analysisSet();
  // The step may have brought back an empty set, which has no columns to fit and no cell for the
  // cursor. The message is posted in either case, also when no step was done.
  if (done && s.loaded && s.varCount > 0 && s.axisCount > 0) {
    FitColumns();
    KeepCursorVisible();
  }
  tui::PostStatusNote(message);
}

void RequestHandTurnNote() { handTurned() = true; }

void PostHistoryCapNote() {
  if (TakeOldestStepsDropped(runState())) tui::PostStatusNote(cp(" Älteste Schritte verworfen "));
}

void PostHandTurnNote() {
  if (!handTurned()) return;
  // Cleared before the journal is looked at, so a request that meets an empty journal is dropped
  // and not kept for later.
  handTurned() = false;
  const std::vector<JournalEntry>& j = journal();
  if (j.empty()) return;
  const CriterionValues c = LiveCriteria();
  char values[80];
  std::snprintf(values, sizeof values, "   Varimax %.5f  Quartimax %.5f", c.varimax, c.quartimax);
  // The note starts with the newest journal entry, so the turn must already be booked when this
  // runs.
  tui::PostStatusNote(j.back().text + values);
}

}  // namespace zk
