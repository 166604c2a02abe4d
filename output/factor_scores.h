// "Faktor-Scores": the score coefficients. From the marked part of the live set it forms
// Λ = LᵀL (the scalar products of the marked axes over the marked variables), inverts it by
// Gauss-Jordan elimination and keeps the stages: "Lmbd1", "Lmbd-r", "Lmbd-d", "e-mat", "inv".
// The command that shows them as sub-analyses is matrix/score_stages_view.*.
#pragma once

#include <string_view>
#include <vector>

#include "dataset/analysis_set.h"

namespace zk::exports {

// A k × k matrix, row p and column q from 1.
struct SquareMatrix {
  int k = 0;
  std::vector<double> cells;
  explicit SquareMatrix(int size = 0) : k(size), cells(static_cast<std::size_t>(size) * size, 0.0) {}
  double& at(int p, int q) { return cells[static_cast<std::size_t>((p - 1) * k + (q - 1))]; }
  double at(int p, int q) const { return cells[static_cast<std::size_t>((p - 1) * k + (q - 1))]; }
};

// The stages of the inversion, each a k × k matrix.
struct ScoreStages {
  SquareMatrix lambda;    // "Lmbd1": Λ(p, q) = Σ over the marked variables of L[p] L[q]
  SquareMatrix reduced;   // "Lmbd-r": Λ after the forward elimination (upper triangle)
  SquareMatrix diagonal;  // "Lmbd-d": after the backward elimination
  SquareMatrix eMatrix;   // "e-mat": the identity after the same row operations
  SquareMatrix inverse;   // "inv": eMatrix rows divided by the diagonal
};

// Λ from the unweighted loadings of the marked axes over the marked variables (lists built).
SquareMatrix LambdaOfMarkedPart(const AnalysisSet& s, const LoadingMatrix& loadings);
// Gauss-Jordan without row exchanges. A pivot that vanishes (|pivot| ≤ 1e-12 × the largest
// diagonal element of Λ: linearly dependent axes) is taken as 0: its row is used with the
// factor 1 and its rows of the inverse are 0, so nothing is divided by zero.
ScoreStages InvertByGaussJordan(const SquareMatrix& lambda);

}  // namespace zk::exports
