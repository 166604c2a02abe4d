// Aligning a factor solution to a reference: the order and signs of its columns that maximise
// the summed absolute Tucker congruence with the reference's columns (every permutation up to
// eight factors, the Hungarian method above), applied to the loadings and to Φ. The bootstrap
// (bootstrap.*) aligns each resample's solution to the one shown this way.
#pragma once

#include <vector>

namespace zk::numerics {

struct ColumnAlignment {
  std::vector<int> from;     // k: column j of the aligned solution is column from[j] of the solution
  std::vector<double> sign;  // k: ±1, applied after the reordering
  double congruence = 0.0;   // the summed |congruence| reached
};

// Tucker's congruence of the columns of a (p × ka) and b (p × kb): ka × kb, row-major.
std::vector<double> ColumnCongruence(const std::vector<double>& a, const std::vector<double>& b, int p, int ka, int kb);

// The best alignment of `solution` (p × k) to `reference` (p × k).
ColumnAlignment AlignColumns(const std::vector<double>& reference, const std::vector<double>& solution, int p, int k);

// The assignment of rows to columns of a k × k cost matrix (row-major) with the least total
// cost: column[i] for row i (Hungarian method, O(k³)).
std::vector<int> MinimumCostAssignment(const std::vector<double>& cost, int k);

// The loadings (p × k) and Φ (k × k; may be empty) turned by an alignment.
void ApplyAlignment(const ColumnAlignment& alignment, std::vector<double>& loadings, int p, std::vector<double>& phi);

}  // namespace zk::numerics
