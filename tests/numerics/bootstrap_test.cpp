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

TEST(Bootstrap, HolzingerIntervalsOverlapThoseOfRWithAboutTheirWidth) {
  const Cases c = CompleteCases("holzinger9");
  BootstrapRequest q = Request(c.values, c.n, c.p, MlOblimin(3), 1000);
  BootstrapResult b;
  ASSERT_TRUE(RunBootstrap(q, b));
  EXPECT_EQ(b.used + b.notConverged + b.heywood + b.noRotation, 1000);
  EXPECT_GT(b.used, 950);
  // The reference columns are those of the reference solution; ours may come in another order
  // and sign: matched by the point solution.
  const Table refPattern = ReadCsv(DataPath("holzinger9_ml_oblimin_pattern.csv"), true);
  const Table refLower = ReadCsv(DataPath("holzinger9_boot_lower.csv"), true);
  const Table refUpper = ReadCsv(DataPath("holzinger9_boot_upper.csv"), true);
  double ourWidth = 0.0, refWidth = 0.0;
  for (int rc = 0; rc < 3; ++rc) {
    int best = 0;
    double bestSign = 1.0, bestDiff = 1e9;
    for (int o = 0; o < 3; ++o)
      for (double sign : {1.0, -1.0}) {
        double diff = 0.0;
        for (int v = 0; v < 9; ++v)
          diff = std::max(diff, std::fabs(sign * q.pattern[static_cast<std::size_t>(v * 3 + o)] - refPattern[static_cast<std::size_t>(v)][static_cast<std::size_t>(rc)]));
        if (diff < bestDiff) bestDiff = diff, best = o, bestSign = sign;
      }
    ASSERT_LT(bestDiff, 1e-6);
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
