// How many factors: Velicer's MAP and Horn's parallel analysis against R psych on the
// Holzinger sample; parallel analysis independent of the thread count and stoppable.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "numerics/map_test.h"
#include "numerics/parallel_analysis.h"
#include "numerics/symmetric_eigen.h"
#include "numerics_fixture.h"
#include "statistics_fixture.h"

namespace zk::numerics {
namespace {

using testing::DataPath;
using testing::HolzingerCorrelation;
using testing::RandomCorrelation;
using testing::ReadCsv;

TEST(MapTest, HolzingerAgreesWithPsych) {
  const auto want = ReadCsv(DataPath("holzinger9_map.csv"), false);
  MapResult m;
  ASSERT_TRUE(ComputeMap(HolzingerCorrelation(), 9, m));
  ASSERT_EQ(m.map2.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_NEAR(m.map2[k], want[k][1], 1e-12) << "m = " << k;
    EXPECT_NEAR(m.map4[k], want[k][2], 1e-12) << "m = " << k;
  }
  EXPECT_EQ(m.suggestion, 2);
}

// m = 0 is the mean squared correlation itself; fewer than three variables are refused.
TEST(MapTest, DefiningValuesAndRefusal) {
  std::mt19937 gen(3);
  const std::vector<double> r = RandomCorrelation(gen, 6, 40);
  MapResult m;
  ASSERT_TRUE(ComputeMap(r, 6, m));
  double s2 = 0.0, s4 = 0.0;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      if (i != j) {
        const double x = r[static_cast<std::size_t>(i * 6 + j)];
        s2 += x * x;
        s4 += x * x * x * x;
      }
  EXPECT_NEAR(m.map2[0], s2 / 30.0, 1e-15);
  EXPECT_NEAR(m.map4[0], s4 / 30.0, 1e-15);
  EXPECT_EQ(m.map2.size(), 5u);
  EXPECT_FALSE(ComputeMap({1.0, 0.5, 0.5, 1.0}, 2, m));
}

// Fewer cases than variables: R is singular, the partial correlations after as many
// components as its rank are not defined, and no number of factors is suggested from them.
TEST(MapTest, ASingularMatrixIsRefused) {
  std::mt19937 gen(5);
  const std::vector<double> r = RandomCorrelation(gen, 15, 9);
  MapResult m;
  EXPECT_FALSE(ComputeMap(r, 15, m));
}

TEST(ParallelAnalysis, HolzingerAgreesWithPsych) {
  const auto want = ReadCsv(DataPath("holzinger9_parallel.csv"), false);
  ParallelRequest request;
  request.cases = 301;
  ParallelResult got;
  ASSERT_EQ(RunParallelAnalysis(HolzingerCorrelation(), 9, request, got), ParallelOutcome::Done);
  ASSERT_EQ(got.observed.size(), 9u);
  for (std::size_t k = 0; k < 9; ++k) {
    EXPECT_NEAR(got.observed[k], want[k][1], 1e-12) << k;
    EXPECT_NEAR(got.mean[k] / want[k][2], 1.0, 0.02) << k;
    EXPECT_NEAR(got.quantile[k] / want[k][3], 1.0, 0.02) << k;
  }
  EXPECT_EQ(got.suggestion, 3);
}

// Every replication has its own seed: one thread and many give the same numbers exactly; the
// per-replication eigenvalues of a correlation matrix add up to p.
TEST(ParallelAnalysis, SameResultOnAnyThreadCount) {
  const std::vector<double> r = HolzingerCorrelation();
  ParallelRequest request;
  request.cases = 50;
  request.replications = 37;
  ParallelResult one, many;
  request.threads = 1;
  ASSERT_EQ(RunParallelAnalysis(r, 9, request, one), ParallelOutcome::Done);
  request.threads = 5;
  ASSERT_EQ(RunParallelAnalysis(r, 9, request, many, [](int) { return true; }), ParallelOutcome::Done);
  EXPECT_EQ(one.mean, many.mean);
  EXPECT_EQ(one.quantile, many.quantile);
  double sum = 0.0;
  for (double v : RandomSampleEigenvalues(50, 9, 4)) sum += v;
  EXPECT_NEAR(sum, 9.0, 1e-12);
}

TEST(ParallelAnalysis, StopsWhenThePollSaysSo) {
  ParallelRequest request;
  request.cases = 2000;
  request.replications = 100000;
  ParallelResult out;
  out.suggestion = -1;
  // The replications are quick enough to end before a third poll: the first one says stop.
  int polls = 0;
  EXPECT_EQ(RunParallelAnalysis(HolzingerCorrelation(), 9, request, out, [&](int) { return ++polls > 1; }),
            ParallelOutcome::Stopped);
  EXPECT_EQ(polls, 1);
  EXPECT_EQ(out.suggestion, -1) << "out unchanged";
  for (const ParallelRequest bad : {ParallelRequest{0, 95.0, 301, 0}, ParallelRequest{10, 100.0, 301, 0},
                                    ParallelRequest{10, 95.0, 1, 0}})
    EXPECT_EQ(RunParallelAnalysis(HolzingerCorrelation(), 9, bad, out), ParallelOutcome::BadRequest);
}

TEST(ParallelAnalysis, QuantileTypeSeven) {
  const std::vector<double> v = {1.0, 2.0, 3.0, 4.0, 5.0};
  EXPECT_DOUBLE_EQ(SortedQuantile(v, 0.95), 4.8);  // R: quantile(1:5, .95)
  EXPECT_DOUBLE_EQ(SortedQuantile(v, 0.5), 3.0);
  EXPECT_DOUBLE_EQ(SortedQuantile(v, 1.0), 5.0);
}

}  // namespace
}  // namespace zk::numerics
