// The score-coefficient stages; see factor_scores.h.
#include "output/factor_scores.h"

#include <algorithm>
#include <cmath>

#include "platform/cp437.h"

namespace zk::exports {

namespace {

// Row q := row q − g·f·row p over the columns from..to (either direction).
void subtractRow(SquareMatrix& m, int q, int p, double factor, int from, int to) {
  const int step = from <= to ? 1 : -1;
  // The end test follows the work, so column `to` is included in either direction and from == to
  // still handles one column.
  for (int r = from;; r += step) {
    m.at(q, r) -= factor * m.at(p, r);
    if (r == to) break;
  }
}

}  // namespace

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

ScoreStages InvertByGaussJordan(const SquareMatrix& lambda) {
  const int k = lambda.k;
  double scale = 0.0;
  for (int p = 1; p <= k; ++p) scale = std::max(scale, std::fabs(lambda.at(p, p)));
  // The bound grows with Λ, so rescaling all loadings does not change which pivots vanish. If Λ is
  // all zeros, tiny is 0 and the ≤ still catches the zero pivots.
  const double tiny = 1e-12 * scale;
  auto vanishes = [tiny](double pivot) { return std::fabs(pivot) <= tiny; };

  ScoreStages st{lambda, lambda, SquareMatrix(k), SquareMatrix(k), SquareMatrix(k)};
  SquareMatrix& a = st.reduced;
  SquareMatrix& e = st.eMatrix;
  for (int p = 1; p <= k; ++p) e.at(p, p) = 1.0;

  // For Λ = {4 2; 2 3} this pass makes row 2 {0 2} and its e row {−0.5 1}; the backward pass makes
  // row 1 {4 0} and its e row {1.5 −1}; dividing by 4 and 2 gives the inverse {0.375 −0.25; −0.25
  // 0.5}.
  for (int p = 1; p < k; ++p) {
    const double f = vanishes(a.at(p, p)) ? 1.0 : 1.0 / a.at(p, p);
    for (int q = p + 1; q <= k; ++q) {
      const double g = a.at(q, p);
      subtractRow(a, q, p, g * f, p, k);
      subtractRow(e, q, p, g * f, 1, k);
    }
  }
  // The backward pass works on a copy, so that st.reduced keeps the forward stage.
  st.diagonal = a;
  SquareMatrix& d = st.diagonal;
  for (int p = k; p >= 2; --p) {
    const double f = vanishes(d.at(p, p)) ? 1.0 : 1.0 / d.at(p, p);
    for (int q = p - 1; q >= 1; --q) {
      const double g = d.at(q, p);
      subtractRow(d, q, p, g * f, p, 1);
      subtractRow(e, q, p, g * f, 1, k);
    }
  }
  for (int p = 1; p <= k; ++p)
    for (int q = 1; q <= k; ++q)
      st.inverse.at(p, q) = vanishes(d.at(p, p)) ? 0.0 : e.at(p, q) / d.at(p, p);
  return st;
}

}  // namespace zk::exports
