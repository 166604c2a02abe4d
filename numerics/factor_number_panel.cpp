// The panel of factor-number methods; see factor_number_panel.h. The parallel analysis draws
// components and factors from the same replications; the ML models are fitted side by side on
// all cores, each from factanal's start as the ML command fits it (so a row of the panel and
// the model of that k agree), each with its fit against the independence model.
#include "numerics/factor_number_panel.h"

#include <algorithm>
#include <cmath>

#include "numerics/adequacy.h"
#include "numerics/ekc.h"
#include "numerics/factor_models.h"
#include "numerics/model_fit.h"
#include "platform/parallel.h"

namespace zk::numerics {

namespace {

// Both bounds enter only through the firstFit calls in RunFactorPanel. PanelMethodName spells the
// .05 out in its labels, so a changed level has to be changed there too.
constexpr double kTestLevel = 0.05;
constexpr double kRmseaBound = 0.05;

// Row 0 of the fits: k keeps its default 0. When Bartlett's statistic cannot be computed the row
// comes back with fitted = false, and the searches and the Hull pass over it.
SequentialFit independenceModel(const std::vector<double>& r, int p, long long cases) {
  SequentialFit fit;
  BartlettSphericity b;
  if (!ComputeBartlett(r, p, cases, b)) return fit;
  fit.fitted = fit.converged = true;
  fit.chiSquare = b.chiSquare;
  fit.df = b.df;
  fit.pValue = b.p;
  return fit;
}

// k is set before anything can fail, so a failed row still carries its own number. A search that
// ended without converging counts as fitted; only the converged flag tells it apart, and its
// indices still take part in the suggestions.
SequentialFit mlModel(const std::vector<double>& r, int p, int k, long long cases) {
  SequentialFit fit;
  fit.k = k;
  FactorModelResult model;
  if (!FitFactorModel(FactorMethod::Ml, r, p, k, model)) return fit;
  const ModelFit m = ComputeModelFit(FactorMethod::Ml, r, p, model, cases);
  if (!m.hasTest) return fit;
  fit.fitted = true;
  fit.converged = model.converged;
  fit.chiSquare = m.chiSquare;
  fit.df = m.df;
  fit.pValue = m.pValue;
  return fit;
}

// RMSEA, BIC and CFI of every fitted model from its χ² and df.
void deriveIndices(std::vector<SequentialFit>& fits, long long cases) {
  // A reference into the vector being updated: the loop writes only rmsea, bic and cfi, so the χ²
  // and df of row 0 that every CFI is measured against stay as they were.
  const SequentialFit& null = fits.front();
  for (SequentialFit& fit : fits) {
    if (!fit.fitted) continue;
    fit.rmsea = SteigerRmsea(fit.chiSquare, fit.df, cases);
    // BIC as the difference from the saturated model, so negative values are normal: χ² = 30 with
    // df = 10 and N = 200 gives 30 − 10 · 5.298 = −22.98.
    fit.bic = fit.chiSquare - fit.df * std::log(static_cast<double>(cases));
    fit.cfi = ComparativeFitIndex(fit.chiSquare, fit.df, null.chiSquare, null.df);
  }
}

// The smallest k whose model passes `accept`; −1 when none does.
template <typename Accept>
int firstFit(const std::vector<SequentialFit>& fits, Accept accept) {
  // The rows lie in ascending k, so the first hit is the smallest k. The scan starts at row 0, so
  // an acceptable independence model yields 0, which is a suggestion and not the −1 of no result.
  for (const SequentialFit& fit : fits)
    if (fit.fitted && accept(fit)) return fit.k;
  return -1;
}

// best serves both as the k returned and as an index, which holds because row k describes k
// factors. The strict comparison keeps the smaller k on a tie.
int bicMinimum(const std::vector<SequentialFit>& fits) {
  int best = -1;
  for (const SequentialFit& fit : fits)
    if (fit.fitted && (best < 0 || fit.bic < fits[static_cast<std::size_t>(best)].bic)) best = fit.k;
  return best;
}

// The Hull over k = 0 … panel.hullLast, CFI against the df given up; a model that failed is
// no point. panel.hull is indexed by k.
void runHull(FactorPanel& panel) {
  // The points are packed without the failed models, so a point's index is not its k; ks
  // translates back. With k = 1 failed and hullLast = 3, ks is {0, 2, 3} and point 1 belongs to k
  // = 2.
  std::vector<HullPoint> points;
  std::vector<int> ks;
  const double nullDf = panel.fits.front().df;
  for (int k = 0; k <= panel.hullLast; ++k) {
    const SequentialFit& fit = panel.fits[static_cast<std::size_t>(k)];
    if (!fit.fitted) continue;
    // For p = 6 the independence model has 15 degrees of freedom, one factor leaves 9 and two
    // leave 4, so the points lie at 0, 6 and 11 and move right as k grows.
    points.push_back({nullDf - fit.df, fit.cfi});
    ks.push_back(k);
  }
  const HullResult hull = ComputeHull(points);
  const std::size_t n = static_cast<std::size_t>(panel.hullLast + 1);
  // Sized for every k up to hullLast first, so a failed model keeps false and 0 in its row.
  panel.hull.onHull.assign(n, false);
  panel.hull.st.assign(n, 0.0);
  for (std::size_t i = 0; i < ks.size(); ++i) {
    const std::size_t k = static_cast<std::size_t>(ks[i]);
    panel.hull.onHull[k] = hull.onHull[i];
    panel.hull.st[k] = hull.st[i];
  }
  // ComputeHull's suggestion is a point index and needs the same translation through ks.
  panel.hull.suggestion = hull.suggestion < 0 ? -1 : ks[static_cast<std::size_t>(hull.suggestion)];
}

}  // namespace

int PanelMaxFactors(int p) {
  int kmax = 0;
  // The tested value is twice the degrees of freedom, which avoids the halving. It falls as k
  // rises, so the last hit is the largest k. For p = 6 it is 18, 8 and 0 at k = 1, 2 and 3, giving
  // 2; for p = 3 it is already 0 at k = 1, giving 0 and no ML models.
  for (int k = 1; k <= kPanelMaxFactors && k < p; ++k)
    if ((p - k) * (p - k) - p - k > 0) kmax = k;
  return kmax;
}

PanelOutcome RunFactorPanel(const std::vector<double>& r, int p, const PanelRequest& request, FactorPanel& out,
                            const PanelPoll& poll) {
  // The percentile comparisons are negated so that a NaN is rejected as well.
  if (p < 3 || request.cases <= p || request.replications < 1 || !(request.percentile > 0.0) ||
      !(request.percentile < 100.0))
    return PanelOutcome::BadRequest;
  if (!IsPositiveDefinite(r, p)) return PanelOutcome::Singular;
  try {
    // Everything is built in a local panel and moved to out as the last step, so each early return
    // leaves the caller's panel as it was.
    FactorPanel panel;
    panel.p = p;
    panel.kmax = PanelMaxFactors(p);
    panel.cases = request.cases;
    panel.replications = request.replications;
    panel.percentile = request.percentile;
    panel.seed = request.seed;
    // One progress scale for both phases: 500 replications and kmax = 8 make 508, and the model
    // phase continues from 500.
    const int total = request.replications + panel.kmax;

    ParallelRequest parallel;
    parallel.replications = request.replications;
    parallel.percentile = request.percentile;
    parallel.cases = request.cases;
    parallel.threads = request.threads;
    // Needed for suggestionReduced, which is a suggestion of its own and also sets the end of the
    // Hull.
    parallel.factors = true;
    parallel.seed = request.seed;
    ParallelPoll parallelPoll;
    // Wrapped only when there is a poll: a lambda around an empty one would look callable and
    // throw when called. The model phase below makes the same distinction.
    if (poll) parallelPoll = [&](int done) { return poll(done, total); };
    switch (RunParallelAnalysis(r, p, parallel, panel.parallel, parallelPoll)) {
      case ParallelOutcome::Done: break;
      case ParallelOutcome::Stopped: return PanelOutcome::Stopped;
      case ParallelOutcome::OutOfMemory: return PanelOutcome::OutOfMemory;
      case ParallelOutcome::BadRequest: return PanelOutcome::BadRequest;
    }
    if (!ComputeMap(r, p, panel.map)) return PanelOutcome::Singular;
    // min_element returns the first of equal minima, so a tie goes to the smaller m.
    panel.map4Suggestion = static_cast<int>(std::min_element(panel.map.map4.begin(), panel.map.map4.end()) - panel.map.map4.begin());
    // The EKC works on the observed eigenvalues of the parallel analysis, so it has to come after
    // it.
    panel.ekcReference = EkcReferences(panel.parallel.observed, request.cases);
    panel.ekcSuggestion = EkcSuggestion(panel.parallel.observed, panel.ekcReference);

    // The models are independent: fitted on all cores, each into its own row.
    panel.fits.assign(static_cast<std::size_t>(panel.kmax + 1), SequentialFit{});
    panel.fits[0] = independenceModel(r, p, request.cases);
    const bool fitted = platform::ParallelForPolled(
        panel.kmax, request.threads,
        [&](int i, int) {
          // The vector has its full size before the workers start and each job writes only row i +
          // 1, so no lock is needed. A failed fit is recorded in its row and does not end the run.
          panel.fits[static_cast<std::size_t>(i + 1)] = mlModel(r, p, i + 1, request.cases);
          return true;
        },
        poll ? std::function<bool(int)>([&](int done) { return poll(request.replications + done, total); })
             : std::function<bool(int)>());
    if (!fitted) return PanelOutcome::Stopped;
    // Must wait for all rows and precede runHull, which reads the CFI.
    deriveIndices(panel.fits, request.cases);
    // One model beyond the factor parallel analysis, capped at the last one fitted: a suggestion
    // of 3 gives 4 when kmax is 8, but 2 when kmax is 2.
    panel.hullLast = std::min(panel.parallel.suggestionReduced + 1, panel.kmax);
    runHull(panel);

    auto& s = panel.suggestion;
    s[static_cast<int>(PanelMethod::ParallelComponents)] = panel.parallel.suggestion;
    s[static_cast<int>(PanelMethod::ParallelFactors)] = panel.parallel.suggestionReduced;
    s[static_cast<int>(PanelMethod::Map)] = panel.map.suggestion;
    s[static_cast<int>(PanelMethod::Ekc)] = panel.ekcSuggestion;
    s[static_cast<int>(PanelMethod::ChiSquareTest)] =
        firstFit(panel.fits, [](const SequentialFit& f) { return f.pValue > kTestLevel; });
    s[static_cast<int>(PanelMethod::Rmsea)] =
        firstFit(panel.fits, [](const SequentialFit& f) { return f.rmsea <= kRmseaBound; });
    s[static_cast<int>(PanelMethod::BicMinimum)] = bicMinimum(panel.fits);
    s[static_cast<int>(PanelMethod::Hull)] = panel.hull.suggestion;
    PanelVerdict(s, panel.low, panel.high, panel.median);
    out = std::move(panel);
    return PanelOutcome::Done;
  } catch (const std::bad_alloc&) {
    return PanelOutcome::OutOfMemory;
  }
}

void PanelVerdict(const std::array<int, kPanelMethods>& suggestion, int& low, int& high, int& median) {
  std::vector<int> given;
  // A suggestion of 0 counts as a vote; only negative entries are dropped.
  for (int k : suggestion)
    if (k >= 0) given.push_back(k);
  low = high = median = -1;
  if (given.empty()) return;
  std::sort(given.begin(), given.end());
  low = given.front();
  high = given.back();
  // Eight suggestions give index 3, so 2, 3, 3, 4, 5, 5, 6, 6 has median 4, a number some method
  // really proposed. Five give index 2, the true middle.
  median = given[(given.size() - 1) / 2];
}

const char* PanelMethodName(PanelMethod method) {
  switch (method) {
    case PanelMethod::ParallelComponents: return "Parallelanalyse (Komponenten)";
    case PanelMethod::ParallelFactors: return "Parallelanalyse (Faktoren)";
    case PanelMethod::Map: return "MAP";
    case PanelMethod::Ekc: return "EKC";
    case PanelMethod::ChiSquareTest: return "Chi²-Test (p > .05)";  // χ has no glyph in code page 437
    case PanelMethod::Rmsea: return "RMSEA ≤ .05";
    case PanelMethod::BicMinimum: return "BIC-Minimum";
    case PanelMethod::Hull: return "Hull";
  }
  // Reached only by a value outside the enumeration.
  return "";
}

std::string PanelVerdictLine(const FactorPanel& panel) {
  const auto number = [](int k) { return k < 0 ? std::string("—") : std::to_string(k); };
  std::string line;
  for (int m = 0; m < kPanelMethods; ++m) {
    if (m > 0) line += " · ";
    line += std::string(PanelMethodName(static_cast<PanelMethod>(m))) + ": " + number(panel.suggestion[static_cast<std::size_t>(m)]);
  }
  // PanelVerdict sets all three numbers together, so the median alone tells whether there is a
  // range to print.
  if (panel.median < 0) return line + " — kein Vorschlag";
  return line + " — Spannweite " + number(panel.low) + "–" + number(panel.high) + ", Median " + number(panel.median);
}

}  // namespace zk::numerics
