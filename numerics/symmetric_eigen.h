// The symmetric eigenproblems of the tests: eigenvalues (and vectors) of a p × p correlation
// matrix held row-major, in descending order. Eigen does the work; the tests that use it are
// adequacy.*, map_test.*, parallel_analysis.*.
#pragma once

#include <vector>

namespace zk::numerics {

// The eigenvalues of the symmetric r (p × p, row-major), largest first.
std::vector<double> EigenvaluesDescending(const std::vector<double>& r, int p);

// values[k] and the unit eigenvector vectors[k·p .. k·p + p − 1] of r, largest value first.
struct SymmetricEigen {
  std::vector<double> values;
  std::vector<double> vectors;
};
SymmetricEigen EigenDescending(const std::vector<double>& r, int p);

}  // namespace zk::numerics
