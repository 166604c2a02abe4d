// The run's state: one object owns what a run of the program holds — the analysis set (whose
// save records keep the parent levels; the case count is the set's), each level's history and
// model context (R, the fit, Φ), the journal, the axis frame, the data source and the run's
// settings — and the one place that resets what a load, a closed data set or the end of a
// sub-analysis ends (EndDataSet, EndLevel).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dataset/analysis_set.h"
#include "dataset/axis_frame.h"
#include "dataset/data_source.h"
#include "dataset/journal.h"
#include "dataset/run_settings.h"
#include "dataset/table_choices.h"

namespace zk {

// What the Tests lines need of a fitted model while the level that shows it runs.
struct ModelContext {
  int level = 0;
  int p = 0;
  std::vector<double> r;           // the marked variables' correlations the model was fitted to
  std::vector<std::string> names;  // of those variables, in the order of r
  std::string fitText;             // the message shown when it was computed
};
// Φ of an oblique solution while the level that shows its pattern runs, with the pattern it
// belongs to (its rows named), so that rotations of the pattern carry Φ along
// (numerics/carried_phi.h).
struct ObliqueContext {
  int level = 0;
  int k = 0;
  std::vector<double> phi;
  std::vector<double> pattern;     // p × k, row-major, as the rotation gave it
  std::vector<std::string> names;  // the pattern's variables, in its row order
  std::vector<double> r;           // their correlations the pattern reproduces (empty: none known)
  bool dropNoted = false;          // the note that Φ no longer applies was shown
};
// The number of factors the last parallel analysis or MAP test suggested for a matrix at a level
// (FactorCountSuggestion / SetFactorCountSuggestion).
struct SuggestedFactorCount {
  int level = 0;
  std::vector<double> r;  // the correlations of the variables it was computed for
  int factors = 0;
};
// The percentile curve of the last parallel analysis of the data set, with the matrix it was
// for (the scree plot draws it for that matrix).
struct ParallelCurve {
  std::vector<double> r;
  std::vector<double> quantile;
  double percentile = 95.0;
};
// The model contexts of the open levels, innermost last, and the fit message of the last model
// of the data set (what "Modellgüte" shows at a level with no model of its own).
struct ModelContexts {
  std::vector<ModelContext> models;
  std::vector<ObliqueContext> obliques;
  std::vector<SuggestedFactorCount> suggestions;
  std::string lastFitText;
  ParallelCurve lastParallel;
  // Variables renamed since the load, (old, new) in order: a context still finds its variables.
  std::vector<std::pair<std::string, std::string>> renames;
};

struct HistoryStore;  // the step store of every level (history.cpp)
struct HistoryStoreDeleter {
  void operator()(HistoryStore* store) const;
};

struct RunState {
  RunState();
  std::unique_ptr<AnalysisSet> set;
  DataSource source;
  std::vector<JournalEntry> journal;
  AxisFrame frame;  // follows the live set (its `frame`)
  std::unique_ptr<HistoryStore, HistoryStoreDeleter> history;
  ModelContexts contexts;
  ObliqueSettings oblique;  // kept over loads; the whole reset (ResetRunState) restores them
  TableChoices tableChoices;  // how raw-data loads form their matrix; holds for the run
};

// The run of this program. The shell and the tests reach the state through it; the functions of
// the data set take the part they work on where they can.
RunState& runState();

// The whole run back to its start-up state: a fresh set, no source, no history, journal or
// contexts (start-up and the tests' fixture).
void ResetRunState();

// What a data set carries besides its matrices ends with it: the source record, the history of
// every level, the journal, the axis frame and every model context with the last fit. Called
// by every load that replaces the set and by "Datensatz schließen".
void EndDataSet(RunState& run);

// A sub-analysis at `level` ends ("Quit Subanalyse" or any other way out): its history and the
// model contexts of that level and deeper go.
void EndLevel(RunState& run, int level);

// The number of factors suggested for the correlation matrix r at `level`: the last one a
// parallel analysis or MAP test (or a panel of such counts) gave for exactly this matrix there;
// 0 when there is none. Every suggesting command stores its count with the setter, and the
// factor models offer it as their default.
int FactorCountSuggestion(const RunState& run, int level, const std::vector<double>& r);
void SetFactorCountSuggestion(RunState& run, int level, const std::vector<double>& r, int factors);

// A variable was renamed ("Name und Label für Variable"); the contexts keep the names they
// were made with, and IsContextVariable finds the variable under its new name (an undone rename
// under its old one) — a name is no change of a model or a pattern.
void NoteVariableRenamed(RunState& run, const std::string& oldName, const std::string& newName);
bool IsContextVariable(const RunState& run, const std::string& storedName, const std::string& liveName);

}  // namespace zk
