// The empirical Kaiser criterion; see ekc.h.
#include "numerics/ekc.h"

#include <algorithm>
#include <cmath>

#include "numerics/parallel_analysis.h"

namespace zk::numerics {

// Derives each reference from the variance that the eigenvalues before it leave over, which is why
// their descending order matters, and leaves the counting to LeadingAbove.
std::vector<double> EkcReferences(const std::vector<double>& eigenvalues, long long cases) {
  const double p = static_cast<double>(eigenvalues.size());
  const double bound = std::pow(1.0 + std::sqrt(p / static_cast<double>(cases)), 2.0);
  std::vector<double> references(eigenvalues.size());
  double taken = 0.0;
  for (std::size_t j = 0; j < eigenvalues.size(); ++j) {
    // With p = 4, 100 cases and a first eigenvalue of 2, bound is 1.44 and the second reference is
    // max(1, 1.44 · 2/3) = 1.
    references[j] = std::max(1.0, bound * (p - taken) / (p - static_cast<double>(j)));
    taken += eigenvalues[j];
  }
  return references;
}

int EkcSuggestion(const std::vector<double>& eigenvalues, const std::vector<double>& references) {
  return LeadingAbove(eigenvalues, references);
}

}  // namespace zk::numerics
