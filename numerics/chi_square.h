// The noncentral chi-square distribution for the interval of the RMSEA (model_fit.*), built on
// the central upper tail of adequacy.h.
#pragma once

namespace zk::numerics {

// P(χ²(df, λ) ≤ x): the Poisson(λ/2) mixture of central distributions.
double NoncentralChiSquareCdf(double x, double df, double lambda);
// The noncentrality λ ≥ 0 with P(χ²(df, λ) ≤ x) = probability; 0 when even λ = 0 gives less.
double NoncentralityFor(double x, double df, double probability);

}  // namespace zk::numerics
