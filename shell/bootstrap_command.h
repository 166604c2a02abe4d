// Tests → "Bootstrap-Intervalle ...": the chain that made the present level (a model and the
// rotations after it, bootstrap_chain.h) rerun on resamples of the cases, read once more into memory; the
// message, the sub-analysis "Bootstrap 95%" of the loadings' intervals and, at that level, the
// intervals of Φ under Tests → Faktorkorrelationen. The resampling is numerics/bootstrap.*.
#pragma once

#include "dataset/analysis_set.h"

namespace zk {

void RunBootstrapIntervals(LoadingMatrix& loadings);
// Tests → Faktorkorrelationen: at a bootstrap level the table "Φ unten/oben", elsewhere Φ.
void RunFactorCorrelationsOrIntervals(LoadingMatrix& loadings);

}  // namespace zk
