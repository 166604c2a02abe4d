// Oblique rotations of a p × k loading matrix A: direct Oblimin, Geomin and a partially
// specified target by gradient projection (Jennrich's GPF, as GPArotation's GPFoblq), from
// the identity and from random orthogonal starts; and Promax (Kaiser-normalised Varimax, then
// the power target fitted by least squares). Each gives the pattern P = A·T⁻ᵀ and the factor
// correlations Φ = TᵀT, so that P·Φ·Pᵀ = A·Aᵀ. Pure functions on row-major matrices.
#pragma once

#include <vector>

#include "dataset/run_settings.h"
#include "numerics/factor_models.h"

namespace zk::numerics {

enum class ObliqueKind { Promax, Oblimin, Geomin, Target };

using ::zk::ObliqueSettings;  // the run's settings (dataset/run_settings.h)

// Gradient norm the iteration aims at, and its iteration limit.
constexpr double kObliqueTolerance = 1e-9;
constexpr int kObliqueMaxIterations = 100000;
// Seed of the random orthogonal starts (the same starts in every run).
constexpr unsigned long long kRandomStartSeed = 20240917ULL;

struct ObliqueResult {
  int p = 0, k = 0;
  std::vector<double> pattern;  // p × k, row-major
  std::vector<double> phi;      // k × k, row-major, unit diagonal
  double criterion = 0.0;       // of the best start (Oblimin, Geomin, Target)
  double gradientNorm = 0.0;    // ‖projected gradient‖ at the returned solution
  int iterations = 0;           // of the best start
  bool converged = true;
  bool aborted = false;
  int starts = 1;               // starts run
  int startsAtBest = 1;         // starts that reached the best criterion
  std::vector<double> start;    // k × k row-major: the start T0 of the best solution (before the columns are ordered)
};

// The 0/1 target of a loading matrix: 1 where |λ| ≥ threshold, else 0 (p × k, row-major).
std::vector<double> ThresholdTarget(const std::vector<double>& loadings, int p, int k, double threshold);

// Rotates A (p × k, row-major). `target` (p × k, 0/1) is used by ObliqueKind::Target: the
// entries where it is 0 are drawn to 0, the others are free. False for bad arguments (sizes,
// a loading that is not a number).
// The columns come out by descending sum of squares with positive sums, Φ following them.
bool ObliqueRotate(ObliqueKind kind, const std::vector<double>& a, int p, int k, const ObliqueSettings& settings,
                   const std::vector<double>& target, ObliqueResult& out, IterationPoll poll = nullptr,
                   void* pollContext = nullptr);

// The value of the kind's criterion (Oblimin, Geomin, Target) at a pattern.
double ObliqueCriterionValue(ObliqueKind kind, const std::vector<double>& pattern, int p, int k,
                             const ObliqueSettings& settings, const std::vector<double>& target);

// Structure S = P·Φ (p × k).
std::vector<double> StructureMatrix(const std::vector<double>& pattern, const std::vector<double>& phi, int p, int k);

// The orthomax rotation of A (p × k, in place) by plane rotations to angles below 1e-15: γ = 1
// Varimax, γ = 0 Quartimax; with `kaiser` the rows scaled to unit length while rotating.
void Orthomax(std::vector<double>& a, int p, int k, double gamma, bool kaiser);
// Kaiser-normalised Varimax: Orthomax(a, p, k, 1, true).
void KaiserVarimax(std::vector<double>& a, int p, int k);

}  // namespace zk::numerics
