// Common-factor models of a p × p correlation matrix with k factors: iterated principal axes
// (PAF), maximum likelihood (Lawley–Jöreskog, as R's factanal) and unweighted least squares
// (MINRES). Pure functions on row-major matrices; the fit statistics are model_fit.*, the
// menu commands that run them on the live set are matrix/factor_commands.*.
#pragma once

#include <string>
#include <vector>

namespace zk::numerics {

enum class FactorMethod { Paf, Ml, Minres };

// Called once per iteration with the iteration count; true stops the computation (ESC).
using IterationPoll = bool (*)(int iteration, void* context);

struct FactorModelResult {
  int p = 0, k = 0;
  std::vector<double> loadings;    // p × k, row-major: variable i, factor j at [i·k + j]
  std::vector<double> uniqueness;  // p: ψ (PAF: 1 − communality)
  int iterations = 0;
  bool converged = false;
  bool aborted = false;
  std::vector<int> heywood;  // variables (0-based) whose communality reached 1 (or ψ its bound)
};

// Smallest uniqueness the ML and MINRES searches allow (as factanal's lower bound).
constexpr double kUniquenessFloor = 0.005;
// PAF: largest change of a communality that ends the iteration, and the iteration limit.
constexpr double kPafTolerance = 1e-10;
constexpr int kPafMaxIterations = 10000;

// Squared multiple correlations 1 − 1/r^ii; for a singular R from the pseudo-inverse, each
// clipped to [0, 1].
std::vector<double> SquaredMultipleCorrelations(const std::vector<double>& r, int p);
// True when the symmetric matrix is positive definite (a Cholesky factor exists).
bool IsPositiveDefinite(const std::vector<double>& r, int p);

// Fits the model. False only for bad arguments (k < 1, k ≥ p, wrong size, a value that is not a
// number) or, for ML, a matrix
// that is not positive definite; a search that does not converge returns true with
// converged = false, an ESC true with aborted = true. Loadings: PAF and MINRES as principal
// axes of the common part (LᵀL diagonal), ML with LᵀΨ⁻¹L diagonal; then columns by descending
// sum of squares, each column's sum positive.
bool FitFactorModel(FactorMethod method, const std::vector<double>& r, int p, int k, FactorModelResult& out,
                    IterationPoll poll = nullptr, void* pollContext = nullptr);

// factanal's ML discrepancy log|Σ| + tr(RΣ⁻¹) − log|R| − p for Σ = LLᵀ + Ψ.
double MlObjective(const std::vector<double>& r, int p, const FactorModelResult& model);

// Sorts the columns of a p × k row-major matrix by descending sum of squares and turns each
// column's sign so that its sum is positive.
void OrderAndOrientColumns(std::vector<double>& l, int p, int k);

}  // namespace zk::numerics
