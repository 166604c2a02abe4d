// KMO, MSA and Bartlett against R psych on the Holzinger sample; the defining properties on
// random matrices; the chi-square tail against known values; the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "numerics/adequacy.h"
#include "numerics_fixture.h"
#include "statistics_fixture.h"

namespace zk::numerics {
namespace {

using testing::DataPath;
using testing::HolzingerCorrelation;
using testing::RandomCorrelation;
using testing::ReadCsv;

TEST(Adequacy, HolzingerAgreesWithPsych) {
  const std::vector<double> r = HolzingerCorrelation();
  const auto adequacy = ReadCsv(DataPath("holzinger9_adequacy.csv"), true);
  const auto msa = ReadCsv(DataPath("holzinger9_msa.csv"), true);
  SamplingAdequacy a;
  ASSERT_TRUE(ComputeSamplingAdequacy(r, 9, a));
  EXPECT_NEAR(a.kmo, adequacy[0][0], 1e-9);
  ASSERT_EQ(a.msa.size(), 9u);
  for (std::size_t i = 0; i < 9; ++i) EXPECT_NEAR(a.msa[i], msa[i][0], 1e-9) << i;
  EXPECT_STREQ(KaiserRating(a.kmo), "mittel");

  BartlettSphericity b;
  ASSERT_TRUE(ComputeBartlett(r, 9, 301, b));
  EXPECT_NEAR(b.chiSquare, adequacy[1][0], 1e-9);
  EXPECT_EQ(b.df, static_cast<int>(adequacy[2][0]));
  EXPECT_NEAR(b.p / adequacy[3][0], 1.0, 1e-9);
}

// KMO is the pooled MSA: Σ r² / (Σ r² + Σ q²) with each variable's sums; all in [0, 1]; the
// identity has no partial correlations and gives KMO 0 (no shared variance at all).
TEST(Adequacy, PropertiesOnRandomMatrices) {
  std::mt19937 gen(7);
  for (int trial = 0; trial < 20; ++trial) {
    const int p = 3 + trial % 8;
    const std::vector<double> r = RandomCorrelation(gen, p, 2 * p + 5);
    SamplingAdequacy a;
    ASSERT_TRUE(ComputeSamplingAdequacy(r, p, a));
    EXPECT_GE(a.kmo, 0.0);
    EXPECT_LE(a.kmo, 1.0);
    double minMsa = 1.0, maxMsa = 0.0;
    for (double m : a.msa) {
      minMsa = std::min(minMsa, m);
      maxMsa = std::max(maxMsa, m);
    }
    EXPECT_GE(a.kmo, minMsa - 1e-15);
    EXPECT_LE(a.kmo, maxMsa + 1e-15);
  }
  std::vector<double> identity(16, 0.0);
  for (int i = 0; i < 4; ++i) identity[static_cast<std::size_t>(i) * 5] = 1.0;
  SamplingAdequacy a;
  ASSERT_TRUE(ComputeSamplingAdequacy(identity, 4, a));
  EXPECT_EQ(a.kmo, 0.0);
  BartlettSphericity b;
  ASSERT_TRUE(ComputeBartlett(identity, 4, 100, b));
  EXPECT_NEAR(b.chiSquare, 0.0, 1e-15);
  EXPECT_EQ(b.p, 1.0);
}

TEST(Adequacy, RatingBoundaries) {
  const struct {
    double kmo;
    const char* rating;
  } cases[] = {{0.95, "ausgezeichnet"}, {0.90, "ausgezeichnet"}, {0.8999, "gut"}, {0.80, "gut"},
               {0.70, "mittel"},         {0.60, "mäßig"},         {0.50, "schlecht"}, {0.4999, "inakzeptabel"}};
  for (const auto& c : cases) EXPECT_STREQ(KaiserRating(c.kmo), c.rating) << c.kmo;
}

// Upper tails of the chi-square distribution (R pchisq(x, df, lower.tail = FALSE)).
TEST(Adequacy, ChiSquareTail) {
  const struct {
    double x, df, p;
  } cases[] = {
      {3.84145882069412, 1, 0.05},         // the 95 % point of χ²(1)
      {18.3070380532751, 10, 0.05},        // the 95 % point of χ²(10)
      {2.0, 2, 0.367879441171442},         // χ²(2) is exponential: e^(−x/2)
      {100.0, 2, 1.92874984796392e-22},    // far tail, exponential
      {0.5, 36, 1.0},                      // all mass above
  };
  for (const auto& c : cases) EXPECT_NEAR(ChiSquareUpperTail(c.x, c.df) / c.p, 1.0, 1e-12) << c.x << " " << c.df;
  EXPECT_EQ(ChiSquareUpperTail(0.0, 5), 1.0);
}

// A singular matrix (two equal variables) and too few cases are refused.
TEST(Adequacy, Refusals) {
  const std::vector<double> singular = {1.0, 1.0, 0.3, 1.0, 1.0, 0.3, 0.3, 0.3, 1.0};
  SamplingAdequacy a;
  EXPECT_FALSE(ComputeSamplingAdequacy(singular, 3, a));
  BartlettSphericity b;
  EXPECT_FALSE(ComputeBartlett(singular, 3, 100, b));
  const std::vector<double> r = HolzingerCorrelation();
  EXPECT_FALSE(ComputeBartlett(r, 9, 9, b)) << "N = p";
  EXPECT_TRUE(ComputeBartlett(r, 9, 10, b));
}

}  // namespace
}  // namespace zk::numerics
