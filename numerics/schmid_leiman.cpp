// The Schmid–Leiman transformation; see schmid_leiman.h.
#include "numerics/schmid_leiman.h"

#include <algorithm>
#include <cmath>

#include "numerics/factor_models.h"

namespace zk::numerics {

namespace {

// With three factors the one-factor model of Φ is saturated: its ML solution is the exact fit
// γᵢ² = φᵢⱼφᵢₗ / φⱼₗ, taken directly (the search stops some 1e-7 short of it) when it is
// admissible: every product of the same sign, each γᵢ² below 1. Signs with Σγ > 0.
bool exactGeneralOfThree(const std::vector<double>& phi, std::vector<double>& gamma) {
  const double f12 = phi[1], f13 = phi[2], f23 = phi[5];
  const double g1 = f12 * f13 / f23, g2 = f12 * f23 / f13, g3 = f13 * f23 / f12;
  if (!(g1 > 0 && g2 > 0 && g3 > 0 && g1 < 1 && g2 < 1 && g3 < 1)) return false;
  gamma = {std::sqrt(g1), std::copysign(std::sqrt(g2), f12), std::copysign(std::sqrt(g3), f13)};
  if (gamma[0] + gamma[1] + gamma[2] < 0)
    for (double& g : gamma) g = -g;
  return true;
}

}  // namespace

SchmidLeimanStatus GeneralOfFactors(const std::vector<double>& phi, int k, std::vector<double>& gamma) {
  if (k < 3) return SchmidLeimanStatus::TooFewFactors;
  if (phi.size() != static_cast<std::size_t>(k) * static_cast<std::size_t>(k)) return SchmidLeimanStatus::BadArguments;
  if (k == 3 && exactGeneralOfThree(phi, gamma)) return SchmidLeimanStatus::Ok;
  FactorModelResult one;
  if (!FitFactorModel(FactorMethod::Ml, phi, k, 1, one) || !one.converged) return SchmidLeimanStatus::NoGeneral;
  gamma = one.loadings;
  return SchmidLeimanStatus::Ok;
}

SchmidLeimanStatus SchmidLeiman(const std::vector<double>& pattern, const std::vector<double>& phi, int p, int k,
                                SchmidLeimanResult& out) {
  out = SchmidLeimanResult{};
  if (p < 1 || k < 1 || pattern.size() != static_cast<std::size_t>(p) * static_cast<std::size_t>(k))
    return SchmidLeimanStatus::BadArguments;
  std::vector<double> gamma;
  const SchmidLeimanStatus status = GeneralOfFactors(phi, k, gamma);
  if (status != SchmidLeimanStatus::Ok) return status;
  return SchmidLeimanWithGeneral(pattern, phi, gamma, p, k, out);
}

SchmidLeimanStatus SchmidLeimanWithGeneral(const std::vector<double>& pattern, const std::vector<double>& phi,
                                           const std::vector<double>& gamma, int p, int k, SchmidLeimanResult& out) {
  out = SchmidLeimanResult{};
  const auto pp = static_cast<std::size_t>(p), kk = static_cast<std::size_t>(k);
  if (p < 1 || k < 1 || pattern.size() != pp * kk || phi.size() != kk * kk || gamma.size() != kk)
    return SchmidLeimanStatus::BadArguments;
  for (double x : pattern)
    if (!std::isfinite(x)) return SchmidLeimanStatus::BadArguments;
  out.p = p;
  out.k = k;
  out.gamma = gamma;
  out.general.assign(pp, 0.0);
  out.group.assign(pp * kk, 0.0);
  out.h2.assign(pp, 0.0);
  out.u2.assign(pp, 0.0);
  for (std::size_t i = 0; i < pp; ++i) {
    const double* row = &pattern[i * kk];
    double g = 0.0, h2 = 0.0;
    for (std::size_t j = 0; j < kk; ++j) {
      g += row[j] * out.gamma[j];
      double structure = 0.0;  // (P Φ)ᵢⱼ
      for (std::size_t l = 0; l < kk; ++l) structure += row[l] * phi[l * kk + j];
      h2 += row[j] * structure;
      // A loading of the general factor above 1 leaves the group factor nothing (psych clips so).
      out.group[i * kk + j] = row[j] * std::sqrt(std::max(1.0 - out.gamma[j] * out.gamma[j], 0.0));
    }
    out.general[i] = g;
    out.h2[i] = h2;
    out.u2[i] = 1.0 - h2;
  }
  return SchmidLeimanStatus::Ok;
}

}  // namespace zk::numerics
