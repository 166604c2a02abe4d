// Model fit; see model_fit.h. The indices follow psych's fa: RMSEA = √max(χ²/(df·N) − 1/(N − 1), 0),
// TLI from the independence model's χ² with the same correction (psych applies the factor term to both).
#include "numerics/model_fit.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

#include "numerics/adequacy.h"
#include "numerics/chi_square.h"

namespace zk::numerics {

// Works on a copy of r and subtracts the sum over the k factors of the loading products. Both
// triangles are filled, which OffDiagonalRmsr relies on. This form assumes uncorrelated factors.
std::vector<double> ResidualCorrelations(const std::vector<double>& r, int p, const std::vector<double>& loadings,
                                         int k, bool modelDiagonal) {
  std::vector<double> out(r);
  for (int i = 0; i < p; ++i)
    for (int j = 0; j < p; ++j) {
      double reproduced = 0.0;
      for (int f = 0; f < k; ++f) reproduced += loadings[static_cast<std::size_t>(i * k + f)] * loadings[static_cast<std::size_t>(j * k + f)];
      out[static_cast<std::size_t>(i * p + j)] -= reproduced;
    }
  if (modelDiagonal)
    for (int i = 0; i < p; ++i) out[static_cast<std::size_t>(i * p + i)] = 0.0;
  return out;
}

// Forming P·Φ first keeps the inner sum at k terms per residual instead of k². With Φ the identity
// the result equals that of ResidualCorrelations.
std::vector<double> ObliqueResidualCorrelations(const std::vector<double>& r, int p, const std::vector<double>& pattern,
                                                const std::vector<double>& phi, int k, bool modelDiagonal) {
  // P·Φ row by row, then R − (P·Φ)·Pᵀ
  std::vector<double> structure(static_cast<std::size_t>(p) * static_cast<std::size_t>(k), 0.0);
  for (int i = 0; i < p; ++i)
    for (int j = 0; j < k; ++j)
      for (int l = 0; l < k; ++l)
        structure[static_cast<std::size_t>(i * k + j)] +=
            pattern[static_cast<std::size_t>(i * k + l)] * phi[static_cast<std::size_t>(l * k + j)];
  std::vector<double> out(r);
  for (int i = 0; i < p; ++i)
    for (int j = 0; j < p; ++j) {
      double reproduced = 0.0;
      for (int f = 0; f < k; ++f)
        reproduced += structure[static_cast<std::size_t>(i * k + f)] * pattern[static_cast<std::size_t>(j * k + f)];
      out[static_cast<std::size_t>(i * p + j)] -= reproduced;
    }
  if (modelDiagonal)
    for (int i = 0; i < p; ++i) out[static_cast<std::size_t>(i * p + i)] = 0.0;
  return out;
}

double OffDiagonalRmsr(const std::vector<double>& residuals, int p) {
  // A single variable has no off-diagonal element, and the divisor below would be 0.
  if (p < 2) return 0.0;
  double sum = 0.0;
  for (int i = 0; i < p; ++i)
    for (int j = 0; j < p; ++j)
      if (i != j) sum += residuals[static_cast<std::size_t>(i * p + j)] * residuals[static_cast<std::size_t>(i * p + j)];
  // The loops count each pair twice, as (i, j) and (j, i), so the divisor is p(p − 1), not half of
  // it.
  return std::sqrt(sum / (static_cast<double>(p) * (p - 1)));
}

ModelFit ComputeModelFit(FactorMethod method, const std::vector<double>& r, int p, const FactorModelResult& model,
                         long long cases) {
  ModelFit fit;
  fit.rmsr = OffDiagonalRmsr(ResidualCorrelations(r, p, model.loadings, model.k, true), p);
  if (method != FactorMethod::Ml) return fit;
  const double n = static_cast<double>(cases), k = model.k;
  // For p = 6, k = 2 this is (16 − 8)/2 = 4; for p = 3, k = 1 it is 0 and the test is skipped.
  fit.df = 0.5 * ((p - k) * (p - k) - p - k);
  // df is already set here while the other statistics keep their zeros, so hasTest must be checked
  // before reading them.
  if (cases <= 1 || fit.df <= 0) return fit;  // no cases, or a saturated or unidentified model
  fit.hasTest = true;
  fit.objective = MlObjective(r, p, model);
  // The part shared by the model and the independence model: N = 100, p = 6 give 99 − 17/6 ≈
  // 96.17, and k = 2 then takes off another 4/3.
  const double bartlett = n - 1.0 - (2.0 * p + 5.0) / 6.0;
  fit.chiSquare = (bartlett - 2.0 * k / 3.0) * fit.objective;
  fit.pValue = ChiSquareUpperTail(fit.chiSquare, fit.df);
  // The clamp gives 0 when χ² is at or below df·N/(N − 1), where the root would be of a negative
  // number.
  const auto rmseaOf = [&](double chi) { return std::sqrt(std::max(chi / (fit.df * n) - 1.0 / (n - 1.0), 0.0)); };
  fit.rmsea = rmseaOf(fit.chiSquare);
  // 90 % interval: the noncentralities that put the statistic at the 95th and 5th percentile.
  const double lambdaLow = NoncentralityFor(fit.chiSquare, fit.df, 0.95);
  const double lambdaHigh = NoncentralityFor(fit.chiSquare, fit.df, 0.05);
  fit.rmseaLow = std::sqrt(lambdaLow / (fit.df * (n - 1.0)));
  fit.rmseaHigh = std::sqrt(lambdaHigh / (fit.df * (n - 1.0)));
  // Independence model: objective −log|R|, df p(p − 1)/2, its χ² with the same correction.
  const Eigen::Map<const Eigen::MatrixXd> rm(r.data(), p, p);
  // Eigen reads the row-major data as column-major, which is harmless because r is symmetric.
  const Eigen::LLT<Eigen::MatrixXd> llt(rm);
  // With R = L·Lᵀ, log|R| is twice the sum of the logs of L's diagonal.
  const double nullObjective = -2.0 * llt.matrixL().toDenseMatrix().diagonal().array().log().sum();
  const double nullChi = (bartlett - 2.0 * k / 3.0) * nullObjective, nullDf = 0.5 * p * (p - 1.0);
  // A ratio of exactly 1 would divide by zero, so tli then stays 0. The index is not clamped:
  // ratios of 10 and 2 give 8/9, and a model ratio below 1 gives more than 1.
  if (nullChi / nullDf != 1.0)
    fit.tli = (nullChi / nullDf - fit.chiSquare / fit.df) / (nullChi / nullDf - 1.0);
  fit.bic = fit.chiSquare - fit.df * std::log(n);
  return fit;
}

double SteigerRmsea(double chiSquare, double df, long long cases) {
  // χ² = 30, df = 20, N = 101 give √(10/2000) ≈ 0.071. The caller must pass df > 0 and more than
  // one case.
  return std::sqrt(std::max(chiSquare - df, 0.0) / (df * (static_cast<double>(cases) - 1.0)));
}

double ComparativeFitIndex(double chiSquare, double df, double nullChiSquare, double nullDf) {
  const double misfit = std::max(chiSquare - df, 0.0);
  // Including the model's own excess keeps misfit/worst at 1 or below, so the index stays within 0
  // to 1. Excesses of 10 and 490 give 1 − 10/490 ≈ 0.98.
  const double worst = std::max({nullChiSquare - nullDf, chiSquare - df, 0.0});
  return worst > 0.0 ? 1.0 - misfit / worst : 1.0;
}

}  // namespace zk::numerics
