// Factor scores of every case: the weight matrices of the regression (Thurstone), Bartlett,
// Anderson–Rubin and ten Berge (correlation-preserving) estimators from R, the pattern P and
// the factor correlations Φ, the determinacy of each factor, and the scores of standardised
// cases. Pure functions on row-major matrices; the command and the file are the shell's and
// output/case_scores_csv.*. (output/factor_scores.* is the coefficient display, another thing.)
#pragma once

#include <cstdint>
#include <vector>

namespace zk::numerics {

enum class ScoreMethod { Regression, Bartlett, AndersonRubin, TenBerge };

enum class ScoreStatus {
  Ok,
  BadArguments,          // sizes do not fit, k < 1, a value that is not a number
  SingularCorrelation,   // R is not positive definite
  NoUniqueness,          // a variable's uniqueness 1 − diag(PΦPᵀ) is not positive (Bartlett, Anderson–Rubin)
  Singular,              // PᵀU⁻²P, Φ or another matrix to invert or root is singular
  Correlated,            // Anderson–Rubin asked for on correlated factors
};

struct ScoreWeights {
  int m = 0, k = 0;
  std::vector<double> weights;      // m × k: score = zᵀ·W for a standardised case z
  std::vector<double> determinacy;  // k: √diag(Φ Pᵀ R⁻¹ P Φ), the correlation of factor and regression score
  int variable = -1;                // 0-based, the variable a NoUniqueness status is about
};

// How far from 0 an off-diagonal element of Φ may be for the factors to count as uncorrelated.
constexpr double kUncorrelatedTolerance = 1e-10;

// W for the method over m variables and k factors:
//   regression     W = R⁻¹ P Φ
//   Bartlett       W = U⁻² P (Pᵀ U⁻² P)⁻¹,  U² = I − diag(P Φ Pᵀ)
//   Anderson–Rubin W = U⁻² P (Pᵀ U⁻² R U⁻² P)^(−1/2)  (Φ = I only)
//   ten Berge      W = R^(−1/2) C Φ^(1/2),  C = R^(−1/2) P Φ^(1/2) (Φ^(1/2) Pᵀ R⁻¹ P Φ^(1/2))^(−1/2)
// (ten Berge, Krijnen, Wansbeek & Shapiro 1999), so that Wᵀ R W = Φ for ten Berge and = I for
// Anderson–Rubin.
ScoreStatus ComputeScoreWeights(ScoreMethod method, const std::vector<double>& r, const std::vector<double>& pattern,
                                const std::vector<double>& phi, int m, int k, ScoreWeights& out);

// The scores (n × k) of n cases (values n × m, row-major), each variable standardised with the
// mean and standard deviation (n − 1) of these cases. False when n < 2 or a variable is constant
// (constantVariable, 0-based, names it).
bool ScoreCases(const std::vector<double>& values, std::int64_t n, const ScoreWeights& weights,
                std::vector<double>& scores, int& constantVariable);

// The k × k correlations of the columns of an n × k matrix (1 on the diagonal; 0 next to a
// constant column).
std::vector<double> ColumnCorrelations(const std::vector<double>& x, std::int64_t n, int k);

}  // namespace zk::numerics
