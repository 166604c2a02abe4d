// The Tests menu's commands; see tests_commands.h.
#include "shell/tests_commands.h"

#include "platform/cp437.h"
#include "tui/messages.h"

namespace zk {

namespace {
void notYet() { tui::ShowNote(cp(" Tests \\ - noch nicht implementiert- \\")); }
}  // namespace

void RunAdequacyTest(LoadingMatrix&) { notYet(); }
void RunParallelAnalysis(LoadingMatrix&) { notYet(); }
void RunMapTest(LoadingMatrix&) { notYet(); }
void RunScreePlot(LoadingMatrix&) { notYet(); }
void RunExplainedVariance(LoadingMatrix&) { notYet(); }

}  // namespace zk
