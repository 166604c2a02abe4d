// The normal distribution functions the polychoric estimate needs: the standard normal
// distribution function and its quantile, and the bivariate standard normal distribution
// function and density for a correlation ρ. polychoric.cpp is their user.
#pragma once

namespace zk::numerics {

// Φ(x), the standard normal distribution function; Φ(−∞) = 0, Φ(+∞) = 1.
double NormalCdf(double x);

// Φ⁻¹(p) for 0 < p < 1, to full double precision (a rational first guess refined by Halley
// steps on Φ); −∞ for p ≤ 0 and +∞ for p ≥ 1.
double NormalQuantile(double p);

// Φ₂(h, k; ρ) = P(X ≤ h, Y ≤ k) for standard normal X, Y with correlation ρ (|ρ| ≤ 1);
// h and k may be ±∞. Genz's method (Drezner–Wesolowsky with Gauss–Legendre rules of 6, 12 or
// 20 points by |ρ|), absolute error about 1e-15.
double BivariateNormalCdf(double h, double k, double rho);

// φ₂(h, k; ρ), the bivariate standard normal density (|ρ| < 1); 0 when h or k is infinite.
// This is ∂Φ₂/∂ρ.
double BivariateNormalDensity(double h, double k, double rho);

// ∂φ₂/∂ρ at (h, k; ρ), the second derivative of Φ₂ in ρ; 0 when h or k is infinite.
double BivariateNormalDensityDerivative(double h, double k, double rho);

}  // namespace zk::numerics
