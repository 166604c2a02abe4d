// The score-coefficient stages and their display; see factor_scores.h.
#include "output/factor_scores.h"

#include <algorithm>
#include <cmath>

#include "platform/cp437.h"
#include "tui/messages.h"

namespace zk::exports {

namespace {

// Row q := row q − g·f·row p over the columns from..to (either direction).
void subtractRow(SquareMatrix& m, int q, int p, double factor, int from, int to) {
  // Both bounds are inclusive and the end is tested after the work, so one loop serves ascending,
  // descending and single-column ranges.
  const int step = from <= to ? 1 : -1;
  for (int r = from;; r += step) {
    m.at(q, r) -= factor * m.at(p, r);
    if (r == to) break;
  }
}

}  // namespace

// Entry (p, q) is the sum of products of the loadings on marked axes p and q over the marked
// variables, without display weights. Indices are positions in markedAxes, not axis numbers. The
// matrix is symmetric, so each product sum is computed once and stored twice.
SquareMatrix LambdaOfMarkedPart(const AnalysisSet& s, const LoadingMatrix& loadings) {
  const int k = s.markedAxisCount;
  SquareMatrix lambda(k);
  for (int p = 1; p <= k; ++p) {
    const double* lp = loadings[s.markedAxes[p]];
    for (int q = p; q <= k; ++q) {
      const double* lq = loadings[s.markedAxes[q]];
      double sum = 0.0;
      for (int i = 1; i <= s.markedVarCount; ++i) sum += lp[s.markedVars[i]] * lq[s.markedVars[i]];
      lambda.at(p, q) = sum;
      lambda.at(q, p) = sum;
    }
  }
  return lambda;
}

// Applies the same row steps to lambda and to an identity matrix until lambda is diagonal;
// dividing each row of e by its pivot then gives the inverse. For rows (4, 2), (2, 3) the pivots
// are 4 and 2, e becomes (1.5, −1), (−0.5, 1), and the inverse is (0.375, −0.25), (−0.25, 0.5).
// Rows are not exchanged.
ScoreStages InvertByGaussJordan(const SquareMatrix& lambda) {
  const int k = lambda.k;
  double scale = 0.0;
  for (int p = 1; p <= k; ++p) scale = std::max(scale, std::fabs(lambda.at(p, p)));
  // The limit is relative to the largest diagonal element, so the size of the loadings does not
  // matter. For an all-zero matrix it is 0, and the <= in the test still catches the zero pivots.
  const double tiny = 1e-12 * scale;
  auto vanishes = [tiny](double pivot) { return std::fabs(pivot) <= tiny; };

  ScoreStages st{lambda, lambda, SquareMatrix(k), SquareMatrix(k), SquareMatrix(k)};
  SquareMatrix& a = st.reduced;
  SquareMatrix& e = st.eMatrix;
  for (int p = 1; p <= k; ++p) e.at(p, p) = 1.0;

  for (int p = 1; p < k; ++p) {
    const double f = vanishes(a.at(p, p)) ? 1.0 : 1.0 / a.at(p, p);
    for (int q = p + 1; q <= k; ++q) {
      // Copied first, because the next call clears this element while the step on e still needs
      // it.
      const double g = a.at(q, p);
      subtractRow(a, q, p, g * f, p, k);
      subtractRow(e, q, p, g * f, 1, k);
    }
  }
  // A copy, so that the triangular stage stays in reduced for display; e is not copied and ends up
  // holding the steps of both passes.
  st.diagonal = a;
  SquareMatrix& d = st.diagonal;
  for (int p = k; p >= 2; --p) {
    const double f = vanishes(d.at(p, p)) ? 1.0 : 1.0 / d.at(p, p);
    for (int q = p - 1; q >= 1; --q) {
      const double g = d.at(q, p);
      // Running from p down to 1 is enough, since the columns right of p were cleared by the
      // earlier, higher pivots.
      subtractRow(d, q, p, g * f, p, 1);
      subtractRow(e, q, p, g * f, 1, k);
    }
  }
  // A vanishing pivot yields a row of zeros instead of a division by almost nothing.
  for (int p = 1; p <= k; ++p)
    for (int q = 1; q <= k; ++q)
      st.inverse.at(p, q) = vanishes(d.at(p, p)) ? 0.0 : e.at(p, q) / d.at(p, p);
  return st;
}

}  // namespace zk::exports

namespace zk {

namespace {

// Slot p of the shown matrix holds row p of the stage, so the view's axis p is row p.
bool showStage(const exports::SquareMatrix& m, std::string_view title, SubMatrixView view) {
  Matrix sub;
  if (!AllocMatrix(sub, m.k, m.k)) return false;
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
  // With fewer variables than axes lambda cannot have full rank: 2 variables on 3 axes give rank 2
  // at most, so no inverse exists.
  if (s.markedVarCount < s.markedAxisCount) {
    tui::ShowText(cp("Dies geht z.Zt. nur, wenn Vzahl>=FZahl ist."));
    return;
  }
  if (!PushMarks()) return;
  // The stages are complete before the first view opens, so nothing done in a view changes the
  // later ones.
  const exports::ScoreStages stages = exports::InvertByGaussJordan(exports::LambdaOfMarkedPart(s, loadings));
  const std::pair<const exports::SquareMatrix*, const char*> shown[] = {
      {&stages.lambda, "Lmbd1"}, {&stages.reduced, "Lmbd-r"}, {&stages.diagonal, "Lmbd-d"},
      {&stages.eMatrix, "e-mat"}, {&stages.inverse, "inv"}};
  // A false result, from the view or from a failed allocation, skips the remaining stages but
  // still reaches PopMarks.
  for (const auto& [matrix, title] : shown)
    if (!showStage(*matrix, title, view)) break;
  PopMarks();
  // The lists must follow the marks just brought back, as a view may have left lists built from
  // its own.
  BuildMarkedLists();
  s.display.redraw = true;
}

}  // namespace zk
