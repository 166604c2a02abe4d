// The reliability of a scale of p items: Cronbach's α of keyed items from their covariances or
// correlations, and from a Schmid–Leiman solution ω_h, ω_t, the explained common variance and
// the omegas of each group factor's items, as psych's omega and its omega.group. Pure; the
// command is the shell's "Reliabilität".
#pragma once

#include <vector>

#include "numerics/schmid_leiman.h"

namespace zk::numerics {

// +1 or −1 for each value by its sign (0 counts as +1).
std::vector<int> KeysFromSigns(const std::vector<double>& values);

// α = p/(p − 1) · (1 − Σ cᵢᵢ / 1ᵀC̃1) with C̃ the p × p matrix c with rows and columns of the
// reversed items (key −1) negated. NaN for fewer than two items or a total variance ≤ 0.
double CronbachAlpha(const std::vector<double>& c, int p, const std::vector<int>& keys);

// One row of omega.group: over the items (of a group factor, or all for the general row).
struct OmegaGroup {
  double total = 0.0;    // (Σ group² + (Σ g)²) / 1ᵀR̃1 of the items; the general row: ω_t
  double general = 0.0;  // (Σ g)² / 1ᵀR̃1
  double group = 0.0;    // (Σ group loadings)² / 1ᵀR̃1; the general row: Σ over groups / 1ᵀR̃1
  int items = 0;         // the items assigned (largest |group loading|); NaN values when 0
};

struct OmegaResult {
  double omegaH = 0.0;  // (Σ g̃)² / 1ᵀR̃1
  double omegaT = 0.0;  // 1 − Σ u² / 1ᵀR̃1
  double ecv = 0.0;     // Σ g² / Σ h²
  std::vector<OmegaGroup> groups;  // k + 1: the general row, then F1* … Fk*
  std::vector<int> groupOf;        // p: the group factor (0-based) each item is assigned to
};

// The omegas of the solution over the p × p correlation matrix r, with items keyed by `keys`
// (their general loadings and r turned with them).
OmegaResult OmegaFromSchmidLeiman(const std::vector<double>& r, const SchmidLeimanResult& sl,
                                  const std::vector<int>& keys);

}  // namespace zk::numerics
