// Is a correlation matrix worth factoring? The Kaiser–Meyer–Olkin measure over all pairs and
// each variable's measure of sampling adequacy (from the anti-image of R⁻¹), Kaiser's verbal
// rating, and Bartlett's test of sphericity with the chi-square tail it needs.
#pragma once

#include <string>
#include <vector>

namespace zk::numerics {

// With q_ij = −(R⁻¹)_ij / √((R⁻¹)_ii (R⁻¹)_jj), the partial correlation of i and j given the
// rest: KMO = Σ r² / (Σ r² + Σ q²) over all pairs i ≠ j; msa[i] the same sums over the pairs
// of variable i.
struct SamplingAdequacy {
  double kmo = 0.0;
  std::vector<double> msa;
};
// False when r is singular (not positive definite to working precision) or p < 2.
bool ComputeSamplingAdequacy(const std::vector<double>& r, int p, SamplingAdequacy& out);

// Kaiser's rating of a KMO value, in German (UTF-8): "ausgezeichnet" from .90 down to
// "inakzeptabel" below .50.
const char* KaiserRating(double kmo);

// χ² = −(n − 1 − (2p + 5)/6)·ln det R with p(p − 1)/2 degrees of freedom, and its upper tail.
struct BartlettSphericity {
  double chiSquare = 0.0;
  int df = 0;
  double p = 1.0;
};
// False when n ≤ p or R is not positive definite.
bool ComputeBartlett(const std::vector<double>& r, int p, long long n, BartlettSphericity& out);

// P(X > x) for X ~ χ²(df): the regularised upper incomplete gamma Q(df/2, x/2), to about
// 1e-14 relative also far out in the tail.
double ChiSquareUpperTail(double x, double df);

// ln det of the symmetric positive definite r; false when it is not positive definite.
bool LogDeterminant(const std::vector<double>& r, int p, double& logDet);

}  // namespace zk::numerics
