// The bootstrap of the factor chain: on the Holzinger data (ML 3 + Oblimin) its intervals
// overlap those of R's 300 aligned resamples with about the same width; two equally strong
// factors whose columns swap between resamples keep narrow intervals only with the alignment;
// one thread and fifteen give the same bits; a Heywood-prone variable is counted and left out;
// the Hungarian method agrees with the enumeration of every permutation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "case_data.h"
#include "numerics/alignment.h"
#include "numerics/bootstrap.h"
#include "numerics/factor_scores_per_case.h"
#include "reference_compare.h"

namespace zk::numerics::testing {
namespace {

BootstrapChain MlOblimin(int k) {
  BootstrapChain c;
  c.method = FactorMethod::Ml;
  c.k = k;
  c.steps.push_back(ObliqueStep(ObliqueKind::Oblimin));
  return c;
}

// The chain run once on all cases: the solution the resamples are aligned to.
std::vector<double> FullSolution(const std::vector<double>& cases, std::int64_t n, int p, const BootstrapChain& c,
                                 std::vector<double>* phi = nullptr) {
  const std::vector<double> r = ColumnCorrelations(cases, n, p);
  FactorModelResult model;
  EXPECT_TRUE(FitFactorModel(c.method, r, p, c.k, model));
  if (c.steps.empty()) return model.loadings;
  ObliqueResult rotated;
  EXPECT_TRUE(ObliqueRotate(c.steps[0].kind, model.loadings, p, c.k, c.steps[0].settings, {}, rotated));
  if (phi) *phi = rotated.phi;
  return rotated.pattern;
}

BootstrapRequest Request(const std::vector<double>& cases, std::int64_t n, int p, const BootstrapChain& c, int resamples) {
  BootstrapRequest q;
  q.cases = &cases;
  q.n = n;
  q.p = p;
  q.chain = c;
  q.pattern = FullSolution(cases, n, p, c);
  q.resamples = resamples;
  return q;
}

double Width(const std::vector<double>& lower, const std::vector<double>& upper) {
  double sum = 0.0;
  for (std::size_t e = 0; e < lower.size(); ++e) sum += upper[e] - lower[e];
  return sum / static_cast<double>(lower.size());
}

// The intervals of a 9 × 3 solution against R's: each reference column matched to ours by the
// point solution (ours may come in another order and sign), every reference interval overlaps
// ours, and the mean width is within 15 % of the reference's. `same`: how close the point
// solutions are (R's stopping tolerance).
void ExpectIntervalsLikeThoseOfR(const std::vector<double>& pattern, const BootstrapResult& b, const char* patternFile,
                                 const char* lowerFile, const char* upperFile, double same) {
  const Table refPattern = ReadCsv(DataPath(patternFile), true);
  const Table refLower = ReadCsv(DataPath(lowerFile), true);
  const Table refUpper = ReadCsv(DataPath(upperFile), true);
  double ourWidth = 0.0, refWidth = 0.0;
  for (int rc = 0; rc < 3; ++rc) {
    int best = 0;
    double bestSign = 1.0, bestDiff = 1e9;
    for (int o = 0; o < 3; ++o)
      for (double sign : {1.0, -1.0}) {
        double diff = 0.0;
        for (int v = 0; v < 9; ++v)
          diff = std::max(diff, std::fabs(sign * pattern[static_cast<std::size_t>(v * 3 + o)] - refPattern[static_cast<std::size_t>(v)][static_cast<std::size_t>(rc)]));
        if (diff < bestDiff) bestDiff = diff, best = o, bestSign = sign;
      }
    ASSERT_LT(bestDiff, same);
    for (int v = 0; v < 9; ++v) {
      const auto e = static_cast<std::size_t>(v * 3 + best);
      const double lo = bestSign > 0 ? b.lower[e] : -b.upper[e], hi = bestSign > 0 ? b.upper[e] : -b.lower[e];
      const double rlo = refLower[static_cast<std::size_t>(v)][static_cast<std::size_t>(rc)];
      const double rhi = refUpper[static_cast<std::size_t>(v)][static_cast<std::size_t>(rc)];
      EXPECT_TRUE(lo <= rhi && rlo <= hi) << "x" << v + 1 << " F" << rc + 1 << ": [" << lo << ", " << hi << "] vs [" << rlo << ", " << rhi << "]";
      ourWidth += hi - lo;
      refWidth += rhi - rlo;
    }
  }
  EXPECT_NEAR(ourWidth / refWidth, 1.0, 0.15);
}

TEST(Bootstrap, HolzingerIntervalsOverlapThoseOfRWithAboutTheirWidth) {
  const Cases c = CompleteCases("holzinger9");
  BootstrapRequest q = Request(c.values, c.n, c.p, MlOblimin(3), 1000);
  BootstrapResult b;
  ASSERT_TRUE(RunBootstrap(q, b));
  EXPECT_EQ(b.used + b.notConverged + b.heywood + b.noRotation, 1000);
  EXPECT_GT(b.used, 950);
  ExpectIntervalsLikeThoseOfR(q.pattern, b, "holzinger9_ml_oblimin_pattern.csv", "holzinger9_boot_lower.csv",
                              "holzinger9_boot_upper.csv", 1e-6);
  // Φ: its diagonal stays 1, its intervals lie inside (−1, 1).
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(b.phiLower[static_cast<std::size_t>(a * 4)], 1.0, 1e-9);
  for (double x : b.phiUpper) EXPECT_LE(x, 1.0 + 1e-9);
}

// Normal data of two uncorrelated factors, four variables each loading `loading`; variable 0
// loads `first` instead.
std::vector<double> TwoFactorData(std::int64_t n, double loading, double first, unsigned seed) {
  std::mt19937 gen(seed);
  std::normal_distribution<double> normal;
  std::vector<double> x;
  for (std::int64_t i = 0; i < n; ++i) {
    const double f[2] = {normal(gen), normal(gen)};
    for (int v = 0; v < 8; ++v) {
      const double l = v == 0 ? first : loading;
      x.push_back(l * f[v / 4] + std::sqrt(1.0 - l * l) * normal(gen));
    }
  }
  return x;
}

// Two factors of the same strength: the resamples order their columns either way. Aligned, a
// loading of .7 keeps a narrow interval; left as they come, the intervals would span both.
TEST(Bootstrap, ColumnsThatSwapBetweenResamplesAreAligned) {
  const std::vector<double> x = TwoFactorData(300, 0.7, 0.7, 7);
  BootstrapRequest q = Request(x, 300, 8, MlOblimin(2), 200);
  BootstrapResult aligned, asTheyCome;
  ASSERT_TRUE(RunBootstrap(q, aligned));
  q.align = false;
  ASSERT_TRUE(RunBootstrap(q, asTheyCome));
  double widest = 0.0;
  for (std::size_t e = 0; e < aligned.lower.size(); ++e) widest = std::max(widest, aligned.upper[e] - aligned.lower[e]);
  EXPECT_LT(widest, 0.35);
  EXPECT_GT(Width(asTheyCome.lower, asTheyCome.upper), 2.0 * Width(aligned.lower, aligned.upper));
}

TEST(Bootstrap, OneThreadAndFifteenGiveTheSameIntervals) {
  const Cases c = CompleteCases("holzinger9");
  BootstrapRequest q = Request(c.values, c.n, c.p, MlOblimin(3), 120);
  BootstrapResult one, fifteen;
  q.threads = 1;
  ASSERT_TRUE(RunBootstrap(q, one));
  q.threads = 15;
  ASSERT_TRUE(RunBootstrap(q, fifteen));
  EXPECT_EQ(one.used, fifteen.used);
  EXPECT_EQ(one.lower, fifteen.lower);
  EXPECT_EQ(one.upper, fifteen.upper);
  EXPECT_EQ(one.se, fifteen.se);
  EXPECT_EQ(one.phiLower, fifteen.phiLower);
  EXPECT_EQ(one.phiUpper, fifteen.phiUpper);
}

// A variable loading .97 reaches the uniqueness bound in many resamples: those are counted as
// Heywood cases and left out of the intervals.
TEST(Bootstrap, HeywoodResamplesAreCountedAndLeftOut) {
  const std::vector<double> x = TwoFactorData(120, 0.6, 0.97, 11);
  BootstrapChain chain = MlOblimin(2);
  BootstrapRequest q;
  q.cases = &x;
  q.n = 120;
  q.p = 8;
  q.chain = chain;
  q.pattern = FullSolution(x, 120, 8, chain);
  q.resamples = 200;
  BootstrapResult b;
  ASSERT_TRUE(RunBootstrap(q, b));
  EXPECT_GT(b.heywood, 0);
  EXPECT_EQ(b.used + b.notConverged + b.heywood + b.noRotation, 200);
  EXPECT_GT(b.used, 0);
}

TEST(Bootstrap, EscapeCancelsAndBadRequestsAreRefused) {
  const Cases c = CompleteCases("holzinger9");
  BootstrapRequest q = Request(c.values, c.n, c.p, MlOblimin(3), 100);
  BootstrapResult b;
  int calls = 0;
  ASSERT_TRUE(RunBootstrap(q, b, [&](int done, int total) { return ++calls, done < total; }));
  EXPECT_TRUE(b.cancelled);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(b.lower.empty());
  q.level = 1.0;
  EXPECT_FALSE(RunBootstrap(q, b));
  q.level = 0.95;
  q.chain.k = 9;
  EXPECT_FALSE(RunBootstrap(q, b));
}

// A rotation command of the menus as a step: on the marked rows and axes (0-based; empty: all).
BootstrapChain::Step Command(RotationKind kind, std::vector<int> rows = {}, std::vector<int> axes = {}, bool kaiser = false,
                             bool sd = false) {
  BootstrapChain::Step step;
  step.rotation = kind;
  step.rows = std::move(rows);
  step.axes = std::move(axes);
  step.kaiser = kaiser;
  step.sdWeight = sd;
  return step;
}

BootstrapChain::Step Part(BootstrapChain::Step step, std::vector<int> rows, std::vector<int> axes) {
  step.rows = std::move(rows);
  step.axes = std::move(axes);
  return step;
}

BootstrapChain Ml3(std::vector<BootstrapChain::Step> steps) {
  BootstrapChain c;
  c.method = FactorMethod::Ml;
  c.k = 3;
  c.steps = std::move(steps);
  return c;
}

// The standard deviations of the columns of row-major cases.
std::vector<double> ColumnSd(const std::vector<double>& x, std::int64_t n, int p) {
  std::vector<double> sd(static_cast<std::size_t>(p));
  for (int v = 0; v < p; ++v) {
    double mean = 0.0, ss = 0.0;
    for (std::int64_t i = 0; i < n; ++i) mean += x[static_cast<std::size_t>(i * p + v)] / static_cast<double>(n);
    for (std::int64_t i = 0; i < n; ++i) ss += std::pow(x[static_cast<std::size_t>(i * p + v)] - mean, 2);
    sd[static_cast<std::size_t>(v)] = std::sqrt(ss / static_cast<double>(n - 1));
  }
  return sd;
}

// What a rows × k solution reproduces of the common part: P·Φ·Pᵀ (P·Pᵀ without Φ).
std::vector<double> Reproduced(const std::vector<double>& a, const std::vector<double>& phi, int rows, int k) {
  std::vector<double> out(static_cast<std::size_t>(rows) * static_cast<std::size_t>(rows), 0.0);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < rows; ++j)
      for (int s = 0; s < k; ++s)
        for (int t = 0; t < k; ++t) {
          const double f = phi.empty() ? (s == t ? 1.0 : 0.0) : phi[static_cast<std::size_t>(s * k + t)];
          out[static_cast<std::size_t>(i * rows + j)] += a[static_cast<std::size_t>(i * k + s)] * f * a[static_cast<std::size_t>(j * k + t)];
        }
  return out;
}

// Every rotation after the model the menus offer, on the marked part, an oblique rotation of a
// part, rotations after it and a target rotation: each step is a rotation of what it was given
// (the common part it reproduces stays), a command turns only its marked axes, and the
// resamples give intervals around the solution, the same with one thread and with all.
TEST(Bootstrap, EveryRepeatableChainIsARotationOfItsModelAndIsResampled) {
  const Cases data = CompleteCases("holzinger9");
  const std::vector<double> r = ColumnCorrelations(data.values, data.n, data.p);
  const std::vector<double> sd = ColumnSd(data.values, data.n, data.p);
  FactorModelResult model;
  ASSERT_TRUE(FitFactorModel(FactorMethod::Ml, r, data.p, 3, model));
  BootstrapChain::Step target = ObliqueStep(ObliqueKind::Target);
  target.target = ThresholdTarget(model.loadings, data.p, 3, 0.3);
  BootstrapChain::Step chosenAxes = Command(RotationKind::ChosenAxes);
  chosenAxes.answers = {"3"};  // "Anzahl Achsen?"
  BootstrapChain axes = Ml3({ObliqueStep(ObliqueKind::Geomin), Command(RotationKind::Quartimax)});
  axes.principalAxes = true;
  struct Case {
    const char* name;
    BootstrapChain chain;
  };
  const std::vector<Case> cases = {
      {"Varimax, Kaiser", Ml3({Command(RotationKind::Varimax, {}, {}, true)})},
      {"Quartimax by std. dev.", Ml3({Command(RotationKind::Quartimax, {}, {}, false, true)})},
      {"Simplex", Ml3({Command(RotationKind::Simplex)})},
      {"Dreieck", Ml3({Command(RotationKind::Triangular)})},
      {"Wählbare Achsenzahl, answered 3", Ml3({chosenAxes})},
      {"Varimax of axes 1, 3", Ml3({Command(RotationKind::Varimax, {}, {0, 2})})},
      {"Varimax of six variables", Ml3({Command(RotationKind::Varimax, {0, 1, 2, 3, 4, 5})})},
      // three variables on the three axes: it adds three empty axes and turns into them
      {"Gleich, of three variables", Ml3({Command(RotationKind::EqualCommunalities, {0, 3, 6})})},
      {"Varimax, Oblimin of a part", Ml3({Command(RotationKind::Varimax), Part(ObliqueStep(ObliqueKind::Oblimin), {0, 1, 2, 6, 7, 8}, {0, 2})})},
      {"Oblimin, Varimax", Ml3({ObliqueStep(ObliqueKind::Oblimin), Command(RotationKind::Varimax)})},
      {"target", Ml3({target})},
      {"principal axes, Geomin, Quartimax", axes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> shown, phi;
    ASSERT_EQ(RunChain(c.chain, r, data.p, shown, phi, sd), ChainOutcome::Solved);
    const int rows = c.chain.rows(data.p), k = static_cast<int>(shown.size()) / rows;
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(rows * k));
    EXPECT_EQ(phi.empty(), !c.chain.hasPhi());
    // The last step against what it was given: the same common part.
    BootstrapChain before = c.chain;
    const BootstrapChain::Step last = before.steps.back();
    before.steps.pop_back();
    std::vector<double> given, givenPhi;
    ASSERT_EQ(RunChain(before, r, data.p, given, givenPhi, sd), ChainOutcome::Solved);
    const int givenK = static_cast<int>(given.size()) / before.rows(data.p);
    if (last.oblique && (!last.rows.empty() || !last.axes.empty())) {
      std::vector<double> part;
      for (int i : last.rows)
        for (int j : last.axes) part.push_back(given[static_cast<std::size_t>(i * givenK + j)]);
      given = part;
    }
    const std::vector<double> now = Reproduced(shown, phi, rows, k),
                              then = Reproduced(given, givenPhi, rows, last.oblique ? k : givenK);
    for (std::size_t e = 0; e < now.size(); ++e) EXPECT_NEAR(now[e], then[e], 1e-9) << e;
    // A command leaves the axes it did not mark as they were, and turns at all.
    if (!last.oblique) {
      double turned = 0.0;
      for (int v = 0; v < rows; ++v)
        for (int a = 0; a < k; ++a) {
          const auto e = static_cast<std::size_t>(v * k + a);
          const double was = a < givenK ? given[static_cast<std::size_t>(v * givenK + a)] : 0.0;
          if (!last.axes.empty() && std::find(last.axes.begin(), last.axes.end(), a) == last.axes.end()) {
            EXPECT_EQ(shown[e], was) << "row " << v << ", axis " << a;
          }
          turned = std::max(turned, std::fabs(shown[e] - was));
        }
      EXPECT_GT(turned, 1e-3);
    }
    BootstrapRequest q;
    q.cases = &data.values;
    q.n = data.n;
    q.p = data.p;
    q.chain = c.chain;
    q.pattern = shown;
    q.resamples = 100;
    q.threads = 1;
    BootstrapResult one, all;
    ASSERT_TRUE(RunBootstrap(q, one));
    q.threads = 0;
    ASSERT_TRUE(RunBootstrap(q, all));
    EXPECT_GT(one.used, 80);
    EXPECT_EQ(one.lower, all.lower);
    EXPECT_EQ(one.upper, all.upper);
    EXPECT_EQ(one.phiLower, all.phiLower);
    ASSERT_EQ(one.lower.size(), shown.size());
    for (std::size_t e = 0; e < shown.size(); ++e)
      if (std::fabs(shown[e]) > 0.5) {
        EXPECT_LE(one.lower[e], shown[e]) << e;
        EXPECT_GE(one.upper[e], shown[e]) << e;
      }
  }
}

// The target of the three groups of tests (each group free on its own factor, drawn to 0 on the
// others) after ML 3: the pattern of R's GPArotation pstQ, and intervals that overlap those of
// R's 300 aligned resamples with about their width.
TEST(Bootstrap, TargetRotationIntervalsOverlapThoseOfR) {
  const Cases data = CompleteCases("holzinger9");
  BootstrapChain::Step target = ObliqueStep(ObliqueKind::Target);
  for (int v = 0; v < 9; ++v)
    for (int f = 0; f < 3; ++f) target.target.push_back(v / 3 == f ? 1.0 : 0.0);
  BootstrapRequest q;
  q.cases = &data.values;
  q.n = data.n;
  q.p = data.p;
  q.chain = Ml3({target});
  std::vector<double> phi;
  ASSERT_EQ(RunChain(q.chain, ColumnCorrelations(data.values, data.n, data.p), data.p, q.pattern, phi), ChainOutcome::Solved);
  ExpectSameColumns(Unflatten(q.pattern, 9, 3), ReadCsv(DataPath("holzinger9_target_pattern.csv"), true), 1e-5);
  q.resamples = 1000;
  BootstrapResult b;
  ASSERT_TRUE(RunBootstrap(q, b));
  EXPECT_GT(b.used, 950);
  ExpectIntervalsLikeThoseOfR(q.pattern, b, "holzinger9_target_pattern.csv", "holzinger9_target_boot_lower.csv",
                              "holzinger9_target_boot_upper.csv", 1e-5);
}

// The weighting by standard deviations uses them: each resample its own, and a chain weighted
// by them is another chain than the one that is not.
TEST(Bootstrap, TheWeightingByStandardDeviationsTakesThem) {
  const Cases data = CompleteCases("holzinger9");
  const std::vector<double> r = ColumnCorrelations(data.values, data.n, data.p);
  std::vector<double> weighted, plain, phi;
  ASSERT_EQ(RunChain(Ml3({Command(RotationKind::Varimax, {}, {}, false, true)}), r, data.p, weighted, phi,
                     ColumnSd(data.values, data.n, data.p)),
            ChainOutcome::Solved);
  ASSERT_EQ(RunChain(Ml3({Command(RotationKind::Varimax)}), r, data.p, plain, phi), ChainOutcome::Solved);
  double differs = 0.0;
  for (std::size_t e = 0; e < plain.size(); ++e) differs = std::max(differs, std::fabs(weighted[e] - plain[e]));
  EXPECT_GT(differs, 1e-3);
}

// Above eight factors the Hungarian method takes over from the enumeration: both find the best
// assignment of random congruences, and a permuted, re-signed solution is put back.
TEST(Alignment, TheHungarianMethodFindsWhatTheEnumerationFinds) {
  std::mt19937 gen(3);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int trial = 0; trial < 20; ++trial) {
    const int k = 6, p = 12;
    std::vector<double> a(static_cast<std::size_t>(p * k)), b(a.size());
    for (double& x : a) x = u(gen);
    for (double& x : b) x = u(gen);
    const ColumnAlignment best = AlignColumns(a, b, p, k);
    const std::vector<double> c = ColumnCongruence(a, b, p, k, k);
    std::vector<double> cost(c.size());
    for (std::size_t e = 0; e < c.size(); ++e) cost[e] = -std::fabs(c[e]);
    const std::vector<int> hungarian = MinimumCostAssignment(cost, k);
    double sum = 0.0;
    for (int j = 0; j < k; ++j) sum += std::fabs(c[static_cast<std::size_t>(j * k + hungarian[static_cast<std::size_t>(j)])]);
    EXPECT_NEAR(sum, best.congruence, 1e-12) << "trial " << trial;
  }
  const int k = 10, p = 30;
  std::vector<double> reference(static_cast<std::size_t>(p * k));
  for (double& x : reference) x = u(gen);
  std::vector<int> order(static_cast<std::size_t>(k));
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), gen);
  std::vector<double> shuffled(reference.size());
  for (int v = 0; v < p; ++v)
    for (int j = 0; j < k; ++j)
      shuffled[static_cast<std::size_t>(v * k + order[static_cast<std::size_t>(j)])] =
          (j % 3 == 0 ? -1.0 : 1.0) * reference[static_cast<std::size_t>(v * k + j)];
  std::vector<double> phi;
  ApplyAlignment(AlignColumns(reference, shuffled, p, k), shuffled, p, phi);
  for (std::size_t e = 0; e < reference.size(); ++e) EXPECT_DOUBLE_EQ(shuffled[e], reference[e]);
}

}  // namespace
}  // namespace zk::numerics::testing

namespace zk::numerics::testing {
namespace {

// The orthomax rotations the bootstrap repeats after a model reach R's raw Varimax and
// Quartimax of the first three principal components.
TEST(Orthomax, RawVarimaxAndQuartimaxAreThoseOfR) {
  for (const auto& [gamma, file] : {std::pair{1.0, "holzinger9_varimax_raw.csv"}, std::pair{0.0, "holzinger9_quartimax_raw.csv"}}) {
    std::vector<double> a = Flatten(ReadCsv(DataPath("holzinger9_pca_loadings.csv"), true), 3);
    Orthomax(a, 9, 3, gamma, false);
    ExpectSameColumns(Unflatten(a, 9, 3), ReadCsv(DataPath(file), true), 1e-10);
  }
}

}  // namespace
}  // namespace zk::numerics::testing
