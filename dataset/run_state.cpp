// The owner of the run's state and its resets; see run_state.h.
#include "dataset/run_state.h"

#include <algorithm>

#include "dataset/history.h"

namespace zk {

namespace {

template <typename Context>
void dropFrom(std::vector<Context>& stack, int level) {
  stack.erase(std::remove_if(stack.begin(), stack.end(), [level](const Context& c) { return c.level >= level; }),
              stack.end());
}

}  // namespace

RunState::RunState() : set(std::make_unique<AnalysisSet>()) { set->frame = &frame; }

RunState& runState() {
  // Never destroyed: the matrices of the set are freed by their owners, not at exit.
  static RunState* run = new RunState();
  return *run;
}

void ResetRunState() {
  RunState& run = runState();
  InitAnalysisSet();  // the live set: a fresh one, followed by the run's frame
  EndDataSet(run);
  run.history.reset();  // the byte cap too
  run.oblique = ObliqueSettings();
  run.tableChoices = TableChoices();
}

void EndDataSet(RunState& run) {
  ClearHistory(run);  // every level's steps, the journal and the axis frame
  run.source = DataSource();
  run.contexts = ModelContexts();
}

void EndLevel(RunState& run, int level) {
  PopHistoryLevel(run);
  dropFrom(run.contexts.models, level);
  dropFrom(run.contexts.obliques, level);
  dropFrom(run.contexts.suggestions, level);
}

void NoteVariableRenamed(RunState& run, const std::string& oldName, const std::string& newName) {
  if (oldName != newName) run.contexts.renames.emplace_back(oldName, newName);
}

bool IsContextVariable(const RunState& run, const std::string& storedName, const std::string& liveName) {
  std::vector<std::string> names{storedName};  // every name the variable has had since
  for (const auto& [from, to] : run.contexts.renames)
    if (std::find(names.begin(), names.end(), from) != names.end() &&
        std::find(names.begin(), names.end(), to) == names.end())
      names.push_back(to);
  return std::find(names.begin(), names.end(), liveName) != names.end();
}

int FactorCountSuggestion(const RunState& run, int level, const std::vector<double>& r) {
  for (const auto& s : run.contexts.suggestions)
    if (s.level == level && s.r == r) return s.factors;
  return 0;
}

void SetFactorCountSuggestion(RunState& run, int level, const std::vector<double>& r, int factors) {
  auto& list = run.contexts.suggestions;
  for (auto& s : list)
    if (s.level == level) {
      s.r = r;
      s.factors = factors;
      return;
    }
  list.push_back({level, r, factors});
}

}  // namespace zk
