// The Wishart draw of a normal correlation matrix against the correlation matrix of N cases
// really sampled: the moments of an off-diagonal correlation and of the largest eigenvalue
// agree within their Monte-Carlo error; fewer cases than variables give a matrix of rank N − 1;
// the drawn squared multiple correlations are those of the drawn matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "numerics/factor_models.h"
#include "numerics/symmetric_eigen.h"
#include "numerics/wishart.h"
#include "statistics_fixture.h"

namespace zk::numerics {
namespace {

// Running moments of one statistic over the replications.
struct Moments {
  std::vector<double> x;
  double mean() const {
    double s = 0.0;
    for (double v : x) s += v;
    return s / static_cast<double>(x.size());
  }
  double centralMoment(int power) const {
    const double m = mean();
    double s = 0.0;
    for (double v : x) s += std::pow(v - m, power);
    return s / static_cast<double>(x.size());
  }
  double variance() const { return centralMoment(2) * static_cast<double>(x.size()) / static_cast<double>(x.size() - 1); }
  // Standard errors: of the mean √(σ²/M); of the sample variance √((μ₄ − σ⁴)/M), its
  // large-sample variance for any distribution with a fourth moment.
  double meanError() const { return std::sqrt(variance() / static_cast<double>(x.size())); }
  double varianceError() const {
    const double s2 = centralMoment(2);
    return std::sqrt((centralMoment(4) - s2 * s2) / static_cast<double>(x.size()));
  }
};

// r₁₂ and λ₁ of the correlation matrix of N cases drawn one by one (an independent generator).
void SampleByCases(int p, int cases, int reps, Moments& r12, Moments& largest) {
  std::mt19937_64 gen(20270103);
  std::normal_distribution<double> normal;
  std::vector<double> x(static_cast<std::size_t>(cases * p));
  for (int rep = 0; rep < reps; ++rep) {
    for (double& v : x) v = normal(gen);
    const std::vector<double> r = testing::CorrelationOfCases(x, cases, p);
    r12.x.push_back(r[1]);
    largest.x.push_back(EigenvaluesDescending(r, p)[0]);
  }
}

void SampleByWishart(int p, int cases, int reps, Moments& r12, Moments& largest) {
  WishartDraw w;
  for (int rep = 0; rep < reps; ++rep) {
    DrawWishartCorrelation(p, cases, ReplicationSeed(kDefaultSimulationSeed, rep), w);
    r12.x.push_back(w.r[1]);
    largest.x.push_back(EigenvaluesDescending(w.r, p)[0]);
  }
}

// Two independent estimates differ by a normal variable (central limit theorem) with variance
// the sum of their squared standard errors; four of its standard deviations are exceeded with
// probability 6e-5. The seeds are fixed, so the verdict is the same on every run.
constexpr double kStandardErrors = 4.0;

struct Shape {
  int p, cases;
};

TEST(Wishart, MomentsAgreeWithSamplingTheCases) {
  constexpr int kReps = 8000;
  // Few cases, a moderate number, and fewer cases than variables (a singular R).
  for (const Shape shape : {Shape{5, 12}, Shape{3, 60}, Shape{6, 4}}) {
    SCOPED_TRACE(::testing::Message() << "p = " << shape.p << ", N = " << shape.cases);
    Moments wr, wl, sr, sl;
    SampleByWishart(shape.p, shape.cases, kReps, wr, wl);
    SampleByCases(shape.p, shape.cases, kReps, sr, sl);
    const auto both = [](double a, double b) { return kStandardErrors * std::sqrt(a * a + b * b); };
    EXPECT_NEAR(wr.mean(), sr.mean(), both(wr.meanError(), sr.meanError()));
    EXPECT_NEAR(wr.variance(), sr.variance(), both(wr.varianceError(), sr.varianceError()));
    EXPECT_NEAR(wl.mean(), sl.mean(), both(wl.meanError(), sl.meanError()));
    // The exact moments of a correlation of independent normals: mean 0, variance 1/(N − 1).
    EXPECT_NEAR(wr.mean(), 0.0, kStandardErrors * wr.meanError());
    EXPECT_NEAR(wr.variance(), 1.0 / (shape.cases - 1), kStandardErrors * wr.varianceError());
  }
}

TEST(Wishart, FewerCasesThanVariablesGiveRankNMinusOne) {
  WishartDraw w;
  DrawWishartCorrelation(6, 4, 77, w);
  EXPECT_EQ(w.rank, 3);
  const std::vector<double> values = EigenvaluesDescending(w.r, 6);
  double sum = 0.0;
  for (double v : values) sum += v;
  EXPECT_NEAR(sum, 6.0, 1e-12);
  EXPECT_GT(values[2], 1e-6);
  for (int k = 3; k < 6; ++k) EXPECT_NEAR(values[static_cast<std::size_t>(k)], 0.0, 1e-12);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(w.r[static_cast<std::size_t>(i * 7)], 1.0);
  std::vector<double> smc(6);
  EXPECT_FALSE(DrawnSquaredMultipleCorrelations(w, smc.data()));
}

TEST(Wishart, SquaredMultipleCorrelationsOfTheDraw) {
  WishartDraw w;
  DrawWishartCorrelation(12, 30, 5, w);
  std::vector<double> smc(12);
  ASSERT_TRUE(DrawnSquaredMultipleCorrelations(w, smc.data()));
  const std::vector<double> want = SquaredMultipleCorrelations(w.r, 12);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(smc[static_cast<std::size_t>(i)], want[static_cast<std::size_t>(i)], 1e-12) << i;
  // The same seed, the same matrix.
  WishartDraw again;
  DrawWishartCorrelation(12, 30, 5, again);
  EXPECT_EQ(again.r, w.r);
}

// χ²(df) has mean df and variance 2 df, also for df < 2 (the boosted gamma).
TEST(Wishart, ChiSquareMoments) {
  for (const double df : {1.0, 2.5, 40.0}) {
    RandomSource source(9);
    Moments m;
    for (int i = 0; i < 40000; ++i) m.x.push_back(source.chiSquare(df));
    EXPECT_NEAR(m.mean(), df, kStandardErrors * m.meanError()) << df;
    EXPECT_NEAR(m.variance(), 2.0 * df, kStandardErrors * m.varianceError()) << df;
  }
}

}  // namespace
}  // namespace zk::numerics
