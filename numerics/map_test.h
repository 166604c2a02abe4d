// Velicer's minimum average partial test: after partialling out the first m principal
// components of R, the mean squared (original, 1976) and mean fourth-power (revision, 2000)
// partial correlation over all pairs, for m = 0 … p − 2.
#pragma once

#include <vector>

namespace zk::numerics {

struct MapResult {
  std::vector<double> map2;  // index m
  std::vector<double> map4;
  int suggestion = 0;  // the m of the smallest map2 (the first when tied)
};

// False for p < 3 (nothing to partial) and for a singular r (smallest eigenvalue below 1e-12 of
// the largest, as from fewer cases than variables): the partial correlations after as many
// components as its rank are not defined.
bool ComputeMap(const std::vector<double>& r, int p, MapResult& out);

}  // namespace zk::numerics
