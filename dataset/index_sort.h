// The stable index sort shared by the sort commands and the plot.
#pragma once

#include <vector>

namespace zk {

// order[1..n] := the indices 1..n in ascending order of keys[1..n]; equal keys keep their index
// order. A natural merge sort: ascending runs are found first, then neighbouring runs are merged
// pairwise until one run is left, taking from the left run on ties. keys[0] and order[0] unused.
void SortIndex(const double* keys, int n, int* order);
std::vector<int> SortIndex(const std::vector<double>& keysFrom1);

}  // namespace zk
