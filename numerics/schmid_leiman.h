// The Schmid–Leiman transformation of an oblique solution (pattern P, factor correlations Φ)
// into a general factor and k orthogonal group factors, as psych's schmid: the general factor's
// loadings on the factors γ from a one-factor ML solution of Φ, general loadings g = P·γ, group
// loadings P·diag(√(1 − γ²)), h² = diag(P Φ Pᵀ), u² = 1 − h². Pure; reliability.* computes
// the omegas from it.
#pragma once

#include <vector>

namespace zk::numerics {

struct SchmidLeimanResult {
  int p = 0, k = 0;
  std::vector<double> gamma;    // k: the factors' loadings on the general factor
  std::vector<double> general;  // p: g
  std::vector<double> group;    // p × k, row-major
  std::vector<double> h2, u2;   // p
};

enum class SchmidLeimanStatus {
  Ok,
  BadArguments,   // sizes do not fit or a value is not a number
  TooFewFactors,  // fewer than three factors: the general factor is not identified
  NoGeneral,      // the one-factor ML solution of Φ failed or did not converge
};

// The whole transformation: GeneralOfFactors, then SchmidLeimanWithGeneral.
SchmidLeimanStatus SchmidLeiman(const std::vector<double>& pattern, const std::vector<double>& phi, int p, int k,
                                SchmidLeimanResult& out);

// γ (k) of the one-factor ML solution of Φ (k ≥ 3), signed so that Σγ > 0.
SchmidLeimanStatus GeneralOfFactors(const std::vector<double>& phi, int k, std::vector<double>& gamma);
// The loadings from a given γ.
SchmidLeimanStatus SchmidLeimanWithGeneral(const std::vector<double>& pattern, const std::vector<double>& phi,
                                           const std::vector<double>& gamma, int p, int k, SchmidLeimanResult& out);

}  // namespace zk::numerics
