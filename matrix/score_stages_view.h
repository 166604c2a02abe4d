// The I/O menu's "Faktor-Scores": the stages of the score coefficients (output/factor_scores.h)
// shown one after another as sub-analyses. The sub-analysis itself is handed in by the shell.
#pragma once

#include <string_view>

#include "dataset/analysis_set.h"

namespace zk {

// Runs the main loop one level deeper on `sub` (`size` vectors of `size` reals, rows named after
// the parent's marked axes) under `title`; `sub` is freed afterwards. The shell passes
// RunSubAnalysis(sub, size, size, title, RowNaming::MarkedAxes).
using SubMatrixView = bool (*)(Matrix& sub, int size, std::string_view title);

// The I/O menu's "Faktor-Scores". Nothing when nothing is marked; a message when fewer
// variables than axes are marked; otherwise the five stages through `view`.
void FactorScores(LoadingMatrix& loadings, SubMatrixView view);

}  // namespace zk
