// The commands on the factors of the present level that go back to the cases: "Faktorwerte je
// Fall (CSV)" of the I/O menu (the source read again, scores by the chosen method, the file
// NAME_faktorwerte.csv, the scores' correlations as a sub-analysis) and "Reliabilität (Alpha,
// Omega)" of the Tests menu (α, the Schmid–Leiman solution and its omegas). The statistics are
// numerics/factor_scores_per_case.*, schmid_leiman.*, reliability.*; the file output/case_scores_csv.*.
#pragma once

#include "dataset/analysis_set.h"

namespace zk {

void RunCaseScores(LoadingMatrix& loadings);
void RunReliability(LoadingMatrix& loadings);

}  // namespace zk
