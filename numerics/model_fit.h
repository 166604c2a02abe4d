// How well a common-factor model reproduces its correlation matrix: for every model the root
// mean square of the off-diagonal residuals; for ML also the likelihood-ratio test with
// Bartlett's correction and the indices derived from it (RMSEA with its 90 % interval, TLI,
// BIC), as R's factanal and psych print them. The models are factor_models.*.
#pragma once

#include <vector>

#include "numerics/factor_models.h"

namespace zk::numerics {

struct ModelFit {
  double rmsr = 0.0;        // √(mean of the squared off-diagonal residuals)
  bool hasTest = false;     // the ML statistics below are filled (N > 1 and df > 0)
  double objective = 0.0;   // factanal's discrepancy at the solution
  double chiSquare = 0.0;   // (N − 1 − (2p + 5)/6 − 2k/3) · objective
  double df = 0.0;          // ((p − k)² − p − k)/2, set for every ML model
  double pValue = 0.0;
  double rmsea = 0.0, rmseaLow = 0.0, rmseaHigh = 0.0;
  double tli = 0.0;         // Tucker–Lewis against the independence model (χ² as psych corrects it)
  double bic = 0.0;         // χ² − df · ln N
};

// Residual correlations R − LLᵀ (p × p, row-major); the diagonal is the uniqueness 1 − h²
// unless modelDiagonal, when it is 0 (the model's uniquenesses take it up).
std::vector<double> ResidualCorrelations(const std::vector<double>& r, int p, const std::vector<double>& loadings,
                                         int k, bool modelDiagonal);
// R − P·Φ·Pᵀ for an oblique pattern P (p × k) with factor correlations Φ (k × k), diagonal as above.
std::vector<double> ObliqueResidualCorrelations(const std::vector<double>& r, int p, const std::vector<double>& pattern,
                                                const std::vector<double>& phi, int k, bool modelDiagonal);
double OffDiagonalRmsr(const std::vector<double>& residuals, int p);

// The fit of `model` (fitted to r by `method`) for N cases; the test only for ML with N > 1 and
// df > 0.
ModelFit ComputeModelFit(FactorMethod method, const std::vector<double>& r, int p, const FactorModelResult& model,
                         long long cases);

// Steiger's RMSEA √(max(χ² − df, 0)/(df (N − 1))), as tables of sequential models (lavaan,
// factanal-based) give it; the fit of one model above keeps psych's variant.
double SteigerRmsea(double chiSquare, double df, long long cases);
// Bentler's CFI 1 − max(χ² − df, 0)/max(χ²₀ − df₀, χ² − df, 0) against the independence model
// (χ²₀, df₀); 1 when neither misfits.
double ComparativeFitIndex(double chiSquare, double df, double nullChiSquare, double nullDf);

}  // namespace zk::numerics
