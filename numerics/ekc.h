// The empirical Kaiser criterion (Braeken & van Assen 2017): each eigenvalue of R against a
// reference that grows with p/N and shrinks with the variance the earlier eigenvalues took.
#pragma once

#include <vector>

namespace zk::numerics {

// For the eigenvalues λ₁ ≥ … ≥ λ_p of R from N cases, reference j (1-based) is
// max(1, (1 + √(p/N))² · (p − Σ_{i<j} λᵢ)/(p − j + 1)).
std::vector<double> EkcReferences(const std::vector<double>& eigenvalues, long long cases);

// The number of leading eigenvalues above their reference.
int EkcSuggestion(const std::vector<double>& eigenvalues, const std::vector<double>& references);

}  // namespace zk::numerics
