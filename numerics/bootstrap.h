// Bootstrap intervals of a factor solution: each resample draws N cases with replacement from
// the data in memory, forms their correlations, refits the model (PAF, ML, Minres) or the
// principal axes, repeats the rotations with their settings and random starts, and aligns
// the result to the solution shown (alignment.*). Resamples whose model does not converge, ends
// in a Heywood case, or whose rotation reaches no solution are counted and left out; the others
// give percentile intervals and bootstrap standard errors of every loading and factor
// correlation. Each resample has its own random stream, so one thread and many give the same
// bits. Pure: the data and the chain come in as parameters, progress and ESC through a callback.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "numerics/factor_models.h"
#include "numerics/oblique_rotations.h"
#include "numerics/rotation_kinds.h"

namespace zk::numerics {

// The chain of commands a resample repeats: the model (or the first k principal axes), then
// the rotations in order, each on the variables and axes it had marked.
struct BootstrapChain {
  bool principalAxes = false;       // the first k principal axes instead of a model
  FactorMethod method = FactorMethod::Ml;
  int k = 0;
  struct Step {
    // A command of the Rotationen menus, as the menu runs it: every variable turns with the
    // axes, the marked ones decide the turns (with the Kaiser normalisation and the weighting
    // by standard deviations as the command had them).
    RotationKind rotation = RotationKind::Varimax;
    bool kaiser = false;
    bool sdWeight = false;
    std::vector<std::string> answers;  // what its questions were answered ("Anzahl Achsen?")
    // Or an oblique rotation of the marked part, with its settings and random starts: the
    // matrix at hand becomes its pattern (marked rows × marked axes), with Φ.
    bool oblique = false;
    ObliqueKind kind = ObliqueKind::Oblimin;
    ObliqueSettings settings;
    std::vector<double> target;  // rows × axes, for ObliqueKind::Target
    // The marked rows and axes of the matrix at hand (0-based, ascending); empty: all of them.
    std::vector<int> rows, axes;
  };
  std::vector<Step> steps;
  // The weighting the table's sums of squares show, by which the commands sort their axes.
  bool showKaiser = false, showSdLength = false;

  // Whether an oblique rotation gives the chain a Φ.
  bool hasPhi() const;
  // The rows of the chain's solution on p variables (fewer after an oblique rotation of part of
  // them); its columns are the model's, those an oblique rotation took, or more when a command
  // added axes.
  int rows(int p) const;
};

// An oblique rotation of the whole matrix at hand.
BootstrapChain::Step ObliqueStep(ObliqueKind kind, const ObliqueSettings& settings = {});

// The seed of the resamples' random streams (resample b draws from a stream seeded by it and b).
constexpr std::uint64_t kBootstrapSeed = 20270103ULL;

struct BootstrapRequest {
  const std::vector<double>* cases = nullptr;  // n × p, row-major: the complete cases
  std::int64_t n = 0;
  int p = 0;
  BootstrapChain chain;
  std::vector<double> pattern;  // the solution shown (chain.rows × columns), the resamples are aligned to it
  int resamples = 1000;
  double level = 0.95;          // of the two-sided percentile intervals
  std::uint64_t seed = kBootstrapSeed;
  int threads = 0;              // 0: every core
  bool align = true;            // false only to show what alignment is for
  // The correlations of the drawn rows (draw[i] indexes the rows of *cases) as the load formed
  // its matrix (polychoric, pairwise); empty: Pearson of the rows. False when the resample gives
  // no matrix (counted as not converged). Called on the worker threads.
  std::function<bool(const std::vector<double>& cases, int p, const std::vector<std::int64_t>& draw, std::vector<double>& r)>
      correlation;
};

struct BootstrapResult {
  int resamples = 0, used = 0;
  int notConverged = 0, heywood = 0, noRotation = 0;  // resamples left out, by the first reason
  bool cancelled = false;
  std::vector<double> lower, upper, se;           // as the solution
  std::vector<double> phiLower, phiUpper, phiSe;  // columns × columns, chains with Φ only
};

// How the chain ended on a correlation matrix.
enum class ChainOutcome { Solved, NotConverged, Heywood, NoRotation };

// The chain once on the p × p correlation matrix r: the loadings or pattern (chain.rows × columns) and,
// after an oblique rotation, Φ (carried through the rotations after it; empty without one).
// sd: the p standard deviations the weighting by them uses (empty: all 1). What each resample
// runs, and what the command runs on the load's matrix to see that a chain gives the solution
// shown. A rotation command that stops without converging, or whose pattern no longer carries
// Φ, reaches no solution.
ChainOutcome RunChain(const BootstrapChain& chain, const std::vector<double>& r, int p, std::vector<double>& loadings,
                      std::vector<double>& phi, const std::vector<double>& sd = {});

// Called between groups of resamples with the number done; true cancels (nothing is returned).
using BootstrapProgress = std::function<bool(int done, int total)>;

// False for bad arguments (sizes, fewer than two cases, k not below p, fewer than two
// resamples, a level outside (0, 1)); true otherwise, with result.cancelled after a cancel.
bool RunBootstrap(const BootstrapRequest& request, BootstrapResult& result, const BootstrapProgress& progress = {});

}  // namespace zk::numerics
