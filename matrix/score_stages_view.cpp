// The "Faktor-Scores" command: the stages of output/factor_scores.h shown one after another;
// see score_stages_view.h.
#include "matrix/score_stages_view.h"

#include <utility>

#include "matrix/matrix_memory.h"
#include "output/factor_scores.h"
#include "platform/cp437.h"
#include "tui/messages.h"

namespace zk {

namespace {

// Slot p of the shown matrix holds row p of the stage, so the view's axis p is row p.
bool showStage(const exports::SquareMatrix& m, std::string_view title, SubMatrixView view) {
  Matrix sub;
  if (!AllocMatrixOrSay(sub, m.k, m.k)) return false;
  for (int p = 1; p <= m.k; ++p)
    for (int q = 1; q <= m.k; ++q) sub[p][q] = m.at(p, q);
  // Each stage starts from the default display, marks and options (the main loop resets it);
  // the frame brings the parent's back afterwards.
  AnalysisSet& s = analysisSet();
  const bool resetWasPending = s.resetPending;
  s.resetPending = true;
  const bool shown = view(sub, m.k, title);
  s.resetPending = resetWasPending;
  FreeMatrix(sub, m.k);
  return shown;
}

}  // namespace

void FactorScores(LoadingMatrix& loadings, SubMatrixView view) {
  AnalysisSet& s = analysisSet();
  if (!view || !s.loaded || !BuildMarkedLists()) return;
  if (s.markedVarCount < s.markedAxisCount) {
    tui::ShowText(cp("Dies geht z.Zt. nur, wenn Vzahl>=FZahl ist."));
    return;
  }
  if (!PushMarks()) {
    tui::ShowText(OutOfMemoryText());
    return;
  }
  const exports::ScoreStages stages = exports::InvertByGaussJordan(exports::LambdaOfMarkedPart(s, loadings));
  const std::pair<const exports::SquareMatrix*, const char*> shown[] = {
      {&stages.lambda, "Lmbd1"}, {&stages.reduced, "Lmbd-r"}, {&stages.diagonal, "Lmbd-d"},
      {&stages.eMatrix, "e-mat"}, {&stages.inverse, "inv"}};
  for (const auto& [matrix, title] : shown)
    if (!showStage(*matrix, title, view)) break;
  PopMarks();
  BuildMarkedLists();
  s.display.redraw = true;
}

}  // namespace zk
