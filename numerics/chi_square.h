// The chi-square distribution for the tests of fit: the upper tail of the central distribution
// (the p value of a statistic) and the distribution function of the noncentral one (for the
// interval of the RMSEA), with the regularised incomplete gamma function beneath them.
#pragma once

namespace zk::numerics {

// P(a, x) = γ(a, x)/Γ(a), the regularised lower incomplete gamma function (a > 0, x ≥ 0).
double RegularisedGammaP(double a, double x);
// P(χ²(df) > x).
double ChiSquareUpperTail(double x, double df);
// P(χ²(df, λ) ≤ x): the Poisson(λ/2) mixture of central distributions.
double NoncentralChiSquareCdf(double x, double df, double lambda);
// The noncentrality λ ≥ 0 with P(χ²(df, λ) ≤ x) = probability; 0 when even λ = 0 gives less.
double NoncentralityFor(double x, double df, double probability);

}  // namespace zk::numerics
