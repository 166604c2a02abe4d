// "Faktor-Scores": the score-coefficient display. From the marked part of the live set it forms
// Λ = LᵀL (the scalar products of the marked axes over the marked variables), inverts it by
// Gauss-Jordan elimination and shows the stages one after another as sub-analyses: "Lmbd1",
// "Lmbd-r", "Lmbd-d", "e-mat", "inv". The sub-analysis frame lives above this library
// (matrix/sub_analysis.*), so the caller hands it in.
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

namespace zk {

// Runs the main loop one level deeper on `sub` (`size` vectors of `size` reals, rows named after
// the parent's marked axes) under `title`; `sub` is freed afterwards. The shell passes
// RunSubAnalysis(sub, size, size, title, RowNaming::MarkedAxes).
using SubMatrixView = bool (*)(Matrix& sub, int size, std::string_view title);

// The I/O menu's "Faktor-Scores". Nothing when nothing is marked; a message when fewer
// variables than axes are marked; otherwise the five stages through `view`.
void FactorScores(LoadingMatrix& loadings, SubMatrixView view);

}  // namespace zk
