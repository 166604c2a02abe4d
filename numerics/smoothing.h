// Smoothing a correlation matrix that is not positive definite, as a pairwise or polychoric
// matrix may be: eigenvalues below a tolerance are raised, the spectrum is rescaled to its old
// trace and the matrix rebuilt and scaled back to a unit diagonal (psych's cor.smooth).
#pragma once

#include <vector>

namespace zk::numerics {

// Eigenvalues below this are set to 100 times it.
constexpr double kSmoothingTolerance = 1e-12;

struct SmoothingResult {
  bool smoothed = false;          // the matrix had an eigenvalue below machine epsilon
  double smallestEigenvalue = 0;  // of the matrix before
  double largestChange = 0;       // the largest |change| of any element
};

// r (p × p, row-major, symmetric, unit diagonal) smoothed in place when its smallest
// eigenvalue is below machine epsilon; otherwise left as it is.
SmoothingResult SmoothCorrelation(std::vector<double>& r, int p);

}  // namespace zk::numerics
