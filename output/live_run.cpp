// The exports' forms on the program's run (the dataset's own forms are dataset/live_run.cpp).
// No other core file reaches the run.
#include "dataset/run_state.h"
#include "output/r_script.h"

namespace zk {

std::vector<std::string> ReproductionScriptSuffixes(std::string_view fileBase) {
  return ReproductionScriptSuffixes(runState(), fileBase);
}

bool WriteReproductionScript(std::string_view fileBase, const SourceCaseReader& readCases, ScriptFiles& files,
                             std::string& error) {
  return WriteReproductionScript(runState(), fileBase, readCases, files, error);
}

std::string ReproductionScriptText(std::string_view fileBase) { return ReproductionScriptText(runState(), fileBase); }

}  // namespace zk
