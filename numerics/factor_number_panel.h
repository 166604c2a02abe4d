// How many factors, answered by a panel of methods over one correlation matrix: the component
// and the factor parallel analysis, MAP, the empirical Kaiser criterion, the sequential ML fit
// (χ² test, RMSEA, BIC, CFI) and the Hull method, each method's suggestion, and the verdict
// over them (range and median). The screen part is the shell's.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "numerics/hull_method.h"
#include "numerics/map_test.h"
#include "numerics/parallel_analysis.h"

namespace zk::numerics {

// The most factors the panel considers.
constexpr int kPanelMaxFactors = 20;

// The largest k (≤ kPanelMaxFactors) with positive ML degrees of freedom ((p − k)² − p − k)/2.
int PanelMaxFactors(int p);

struct PanelRequest {
  int replications = 500;
  double percentile = 95.0;  // 0 < percentile < 100
  long long cases = 0;       // N > p
  int threads = 0;           // 0: all cores
  std::uint64_t seed = kDefaultSimulationSeed;
};

// The ML model of k factors (k = 0: the independence model, Bartlett's χ²).
struct SequentialFit {
  int k = 0;
  bool fitted = false;  // false when the ML search failed for this k
  bool converged = false;
  double chiSquare = 0.0, df = 0.0, pValue = 1.0, rmsea = 0.0, bic = 0.0, cfi = 0.0;
};

// The methods of the verdict, in its order.
enum class PanelMethod { ParallelComponents, ParallelFactors, Map, Ekc, ChiSquareTest, Rmsea, BicMinimum, Hull };
constexpr int kPanelMethods = 8;

struct FactorPanel {
  int p = 0, kmax = 0;
  long long cases = 0;
  int replications = 0;
  double percentile = 95.0;
  std::uint64_t seed = 0;
  ParallelResult parallel;          // with the reduced eigenvalues
  MapResult map;
  int map4Suggestion = 0;           // the m of the smallest MAP4
  std::vector<double> ekcReference; // per eigenvalue
  int ekcSuggestion = 0;
  std::vector<SequentialFit> fits;  // k = 0 … kmax
  int hullLast = 0;                 // the Hull's points are k = 0 … hullLast
  HullResult hull;                  // per k = 0 … hullLast
  std::array<int, kPanelMethods> suggestion{};  // −1: the method suggests none
  int low = -1, high = -1, median = -1;          // over the suggestions there are
};

enum class PanelOutcome {
  Done,
  Stopped,      // poll said so
  OutOfMemory,
  BadRequest,   // p < 3, N ≤ p, no replications, percentile outside (0, 100)
  Singular,     // R is not positive definite: MAP, the SMCs and ML are not defined
};

// poll(done, total) about every 20 ms during the replications and again while the ML models are
// fitted on all cores (done counts replications, then models); false stops the run. Only Done
// changes out.
using PanelPoll = std::function<bool(int done, int total)>;
PanelOutcome RunFactorPanel(const std::vector<double>& r, int p, const PanelRequest& request, FactorPanel& out,
                            const PanelPoll& poll = {});

// The median of the suggestions there are, the lower of the middle two for an even count; and
// their range. −1 for all three when no method suggests a number.
void PanelVerdict(const std::array<int, kPanelMethods>& suggestion, int& low, int& high, int& median);

// The name of a method as the verdict and the table head it (UTF-8).
const char* PanelMethodName(PanelMethod method);

// "Parallelanalyse (Komponenten): 5 · … · Hull: 6 — Spannweite 5–8, Median 6" (UTF-8): each
// method's suggestion, "—" for none.
std::string PanelVerdictLine(const FactorPanel& panel);

}  // namespace zk::numerics
