// The factor-number panel against R on the Holzinger sample and the Likert items (complete
// cases): EKC, the sequential ML fit, the Hull method, the parallel analysis on factors, and
// each method's suggestion as the reference tables give it; the Hull and the verdict on
// small cases of their defining properties.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "numerics/ekc.h"
#include "numerics/factor_number_panel.h"
#include "numerics/hull_method.h"
#include "numerics_fixture.h"
#include "statistics_fixture.h"

namespace zk::numerics {
namespace {

using testing::CompleteCasesCorrelation;
using testing::DataPath;

// A reference table with a heading line; an empty cell is NaN.
std::vector<std::vector<double>> ReadTable(const std::string& name) {
  std::ifstream in(DataPath(name));
  std::vector<std::vector<double>> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::vector<double> row;
    std::stringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, ',')) row.push_back(cell.empty() ? std::nan("") : std::stod(cell));
    if (line.back() == ',') row.push_back(std::nan(""));
    rows.push_back(row);
  }
  return rows;
}

void ExpectRelative(double got, double want, double tolerance, const std::string& what) {
  EXPECT_NEAR(got, want, tolerance * std::max(std::fabs(want), 1e-300)) << what;
}

struct DataSet {
  const char* name;
  long long cases;
  int componentSuggestion;  // psych's fa.parallel on components and VSS's MAP, on the same data
  int mapSuggestion;
};

class PanelOnReference : public ::testing::TestWithParam<DataSet> {
 protected:
  void SetUp() override {
    r = CompleteCasesCorrelation(DataPath(std::string(GetParam().name) + ".csv"), p, n);
    ASSERT_EQ(n, GetParam().cases);
    PanelRequest request;
    request.cases = n;
    // Many more replications than R's 500, so the comparison sees R's Monte-Carlo error only.
    request.replications = 20000;
    ASSERT_EQ(RunFactorPanel(r, p, request, panel), PanelOutcome::Done);
  }
  std::string file(const char* what) const { return std::string(GetParam().name) + "_" + what + ".csv"; }
  int suggestion(PanelMethod m) const { return panel.suggestion[static_cast<std::size_t>(m)]; }

  std::vector<double> r;
  int p = 0;
  long long n = 0;
  FactorPanel panel;
};

TEST_P(PanelOnReference, EmpiricalKaiserCriterion) {
  const auto want = ReadTable(file("ekc"));
  ASSERT_EQ(want.size(), static_cast<std::size_t>(p));
  int leading = 0;
  for (std::size_t j = 0; j < want.size(); ++j) {
    EXPECT_NEAR(panel.parallel.observed[j], want[j][1], 1e-12) << j;
    EXPECT_NEAR(panel.ekcReference[j], want[j][2], 1e-12) << j;
    if (leading == static_cast<int>(j) && want[j][1] > want[j][2]) ++leading;
  }
  EXPECT_EQ(suggestion(PanelMethod::Ekc), leading);
}

// Where the likelihood has several optima, the reference file holds one factanal does not reach
// from its own start: the Likert items with 7 factors (four uniquenesses at the floor), where
// factanal (R 4.2.2) from its start, as the program, ends at χ² 1.69229139809 (p .63864895),
// and only from random starts (nstart = 20) at the file's 1.09308.
struct OtherOptimum {
  const char* name;
  int k;
  double chiSquare;
};
constexpr OtherOptimum kFactanalStart[] = {{"likert12", 7, 1.69229139809}};

TEST_P(PanelOnReference, SequentialMaximumLikelihood) {
  auto want = ReadTable(file("sequential_ml"));
  for (const OtherOptimum& o : kFactanalStart)
    if (std::string(o.name) == GetParam().name) {
      auto& row = want[static_cast<std::size_t>(o.k - 1)];
      row[1] = o.chiSquare;
      row[3] = std::nan("");  // p, RMSEA and BIC follow from χ² and df
      row[4] = std::sqrt(std::max(o.chiSquare - row[2], 0.0) / (row[2] * (static_cast<double>(n) - 1.0)));
      row[5] = o.chiSquare - row[2] * std::log(static_cast<double>(n));
    }
  ASSERT_EQ(panel.kmax, static_cast<int>(want.size()));
  int test = -1, rmsea = -1, bic = -1;
  for (const auto& row : want) {
    const int k = static_cast<int>(row[0]);
    const SequentialFit& got = panel.fits[static_cast<std::size_t>(k)];
    const std::string at = "k = " + std::to_string(k);
    ASSERT_TRUE(got.fitted) << at;
    ExpectRelative(got.chiSquare, row[1], 1e-6, "chi² " + at);
    EXPECT_EQ(got.df, row[2]) << at;
    if (!std::isnan(row[3])) ExpectRelative(got.pValue, row[3], 1e-6, "p " + at);
    if (row[4] == 0.0) EXPECT_EQ(got.rmsea, 0.0) << at;
    else ExpectRelative(got.rmsea, row[4], 1e-6, "RMSEA " + at);
    ExpectRelative(got.bic, row[5], 1e-6, "BIC " + at);
    if (test < 0 && row[3] > 0.05) test = k;
    if (rmsea < 0 && row[4] <= 0.05) rmsea = k;
    if (bic < 0 || row[5] < want[static_cast<std::size_t>(bic - 1)][5]) bic = k;
  }
  // The independence model (k = 0) passes none of them on these data.
  EXPECT_LT(panel.fits[0].pValue, 0.05);
  EXPECT_EQ(suggestion(PanelMethod::ChiSquareTest), test);
  EXPECT_EQ(suggestion(PanelMethod::Rmsea), rmsea);
  EXPECT_EQ(suggestion(PanelMethod::BicMinimum), bic);
}

TEST_P(PanelOnReference, HullMethod) {
  const auto want = ReadTable(file("hull"));
  ASSERT_EQ(panel.hullLast + 1, static_cast<int>(want.size()));
  int best = -1;
  for (const auto& row : want) {
    const std::size_t k = static_cast<std::size_t>(row[0]);
    const std::string at = "k = " + std::to_string(k);
    EXPECT_EQ(panel.fits[k].df, row[1]) << at;
    EXPECT_NEAR(panel.fits[k].cfi, row[2], 1e-8) << at;
    EXPECT_EQ(panel.hull.onHull[k], row[3] == 1.0) << at;
    if (std::isnan(row[4])) {
      EXPECT_EQ(panel.hull.st[k], 0.0) << at;
    } else {
      EXPECT_NEAR(panel.hull.st[k], row[4], 1e-6) << at;
      if (best < 0 || row[4] > want[static_cast<std::size_t>(best)][4]) best = static_cast<int>(k);
    }
  }
  EXPECT_EQ(suggestion(PanelMethod::Hull), best);
}

// R used 500 replications: its means and percentiles carry Monte-Carlo errors of up to about
// 0.005 (larger than 2 % of the values near zero), so the 2 % are taken of the largest
// simulated value, the scale of the curve.
TEST_P(PanelOnReference, ParallelAnalysisOnFactors) {
  const auto want = ReadTable(file("parallel_fa"));
  ASSERT_EQ(want.size(), static_cast<std::size_t>(p));
  const double meanScale = 0.02 * want[0][2], quantileScale = 0.02 * want[0][3];
  int leading = 0;
  for (std::size_t j = 0; j < want.size(); ++j) {
    EXPECT_NEAR(panel.parallel.observedReduced[j], want[j][1], 1e-12) << j;
    EXPECT_NEAR(panel.parallel.meanReduced[j], want[j][2], meanScale) << j;
    EXPECT_NEAR(panel.parallel.quantileReduced[j], want[j][3], quantileScale) << j;
    if (leading == static_cast<int>(j) && want[j][1] > want[j][3]) ++leading;
  }
  EXPECT_EQ(suggestion(PanelMethod::ParallelFactors), leading);
  EXPECT_EQ(suggestion(PanelMethod::ParallelComponents), GetParam().componentSuggestion);
  EXPECT_EQ(suggestion(PanelMethod::Map), GetParam().mapSuggestion);
}

INSTANTIATE_TEST_SUITE_P(Reference, PanelOnReference,
                         ::testing::Values(DataSet{"holzinger9", 301, 3, 2}, DataSet{"likert12", 396, 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HullMethod, DropsDominatedAndConcavePointsAndPicksTheElbow) {
  // Complexity 0…5: a sharp elbow at 2, a point below the chord at 3, a dominated point at 5.
  const std::vector<HullPoint> points = {{0, 0.0}, {1, 0.5}, {2, 0.9}, {3, 0.91}, {4, 0.95}, {5, 0.95}};
  const HullResult h = ComputeHull(points);
  EXPECT_EQ(h.onHull, (std::vector<bool>{true, true, true, false, true, false}));
  EXPECT_NEAR(h.st[1], 0.5 / 0.4, 1e-12);
  EXPECT_NEAR(h.st[2], 0.4 / (0.05 / 2.0), 1e-12);
  EXPECT_EQ(h.suggestion, 2);
  // Two points have no inner point.
  EXPECT_EQ(ComputeHull({{0, 0.0}, {1, 1.0}}).suggestion, -1);
}

TEST(FactorPanel, VerdictRangeAndMedian) {
  int low, high, median;
  PanelVerdict({5, 8, 5, 6, -1, 6, 8, 6}, low, high, median);
  EXPECT_EQ(low, 5);
  EXPECT_EQ(high, 8);
  EXPECT_EQ(median, 6);
  PanelVerdict({2, 3, 3, 4, 4, 4, 1, 2}, low, high, median);  // even count: the lower middle
  EXPECT_EQ(median, 3);
  PanelVerdict({-1, -1, -1, -1, -1, -1, -1, -1}, low, high, median);
  EXPECT_EQ(median, -1);

  FactorPanel panel;
  panel.suggestion = {5, 8, 5, 6, -1, 6, 8, 6};
  PanelVerdict(panel.suggestion, panel.low, panel.high, panel.median);
  EXPECT_EQ(PanelVerdictLine(panel),
            "Parallelanalyse (Komponenten): 5 · Parallelanalyse (Faktoren): 8 · MAP: 5 · EKC: 6 · "
            "Chi²-Test (p > .05): — · RMSEA ≤ .05: 6 · BIC-Minimum: 8 · Hull: 6 — Spannweite 5–8, Median 6");
}

TEST(FactorPanel, LargestFactorNumberAndRefusals) {
  EXPECT_EQ(PanelMaxFactors(3), 0);
  EXPECT_EQ(PanelMaxFactors(4), 1);
  EXPECT_EQ(PanelMaxFactors(9), 5);
  EXPECT_EQ(PanelMaxFactors(12), 7);
  EXPECT_EQ(PanelMaxFactors(200), kPanelMaxFactors);
  FactorPanel out;
  PanelRequest request;
  request.cases = 9;
  const std::vector<double> r = testing::HolzingerCorrelation();
  EXPECT_EQ(RunFactorPanel(r, 9, request, out), PanelOutcome::BadRequest) << "N ≤ p";
  std::vector<double> singular(16, 1.0);  // four copies of one variable
  request.cases = 100;
  EXPECT_EQ(RunFactorPanel(singular, 4, request, out), PanelOutcome::Singular);
  request.cases = 301;
  int polls = 0;
  EXPECT_EQ(RunFactorPanel(r, 9, request, out, [&](int, int) { return ++polls < 2; }), PanelOutcome::Stopped);
  EXPECT_EQ(out.p, 0) << "out unchanged";
}

// Components and factors come from the same replications, on any number of threads.
TEST(FactorPanel, SameResultOnAnyThreadCount) {
  const std::vector<double> r = testing::HolzingerCorrelation();
  PanelRequest request;
  request.cases = 301;
  request.replications = 61;
  FactorPanel one, many;
  request.threads = 1;
  ASSERT_EQ(RunFactorPanel(r, 9, request, one), PanelOutcome::Done);
  request.threads = 6;
  ASSERT_EQ(RunFactorPanel(r, 9, request, many, [](int, int) { return true; }), PanelOutcome::Done);
  EXPECT_EQ(one.parallel.meanReduced, many.parallel.meanReduced);
  EXPECT_EQ(one.parallel.quantile, many.parallel.quantile);
  EXPECT_EQ(one.suggestion, many.suggestion);
}

}  // namespace
}  // namespace zk::numerics
