// Common-factor models and their fit on the Holzinger–Swineford correlations against R
// (psych fa, stats factanal), and their defining properties on random matrices; bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "numerics/adequacy.h"
#include "numerics/chi_square.h"
#include "numerics/factor_models.h"
#include "numerics/model_fit.h"
#include "numerics_fixture.h"
#include "reference_compare.h"

namespace zk::numerics {
namespace {

using testing::DataPath;
using testing::ExpectSameColumns;
using testing::Flatten;
using testing::ReadCsv;
using testing::Table;
using testing::Unflatten;

// These sizes give df = ((9 − 3)² − 9 − 3)/2 = 12, so the chi-square test exists. The case count
// enters only the fit measures, not the estimation.
constexpr int kVars = 9;
constexpr int kFactors = 3;
constexpr long long kCases = 301;

// Flattens the table row by row, so element (i, j) is at i · 9 + j, the layout that the fitting
// functions take.
std::vector<double> HolzingerR() { return Flatten(ReadCsv(DataPath("holzinger9_cor.csv"), true), kVars); }

TEST(FactorModels, PafCommunalitiesAndLoadingsEqualPsych) {
  const Table ref = ReadCsv(DataPath("holzinger9_paf.csv"), true);
  FactorModelResult m;
  ASSERT_TRUE(FitFactorModel(FactorMethod::Paf, HolzingerR(), kVars, kFactors, m));
  EXPECT_TRUE(m.converged);
  // Column 3 of this reference holds communalities, while the result holds uniquenesses, hence the
  // 1 − u.
  for (int i = 0; i < kVars; ++i) EXPECT_NEAR(1.0 - m.uniqueness[i], ref[i][3], 1e-6) << "h2 of x" << i + 1;
  Table refLoadings;
  // Only the first three columns are loadings; the communality after them must not enter the
  // column comparison.
  for (const auto& r : ref) refLoadings.emplace_back(r.begin(), r.begin() + kFactors);
  ExpectSameColumns(Unflatten(m.loadings, kVars, kFactors), refLoadings, 1e-5);
  EXPECT_TRUE(m.heywood.empty());
}

TEST(FactorModels, MlUniquenessesLoadingsAndFitEqualFactanal) {
  const Table ref = ReadCsv(DataPath("holzinger9_ml.csv"), true);
  const Table fitRef = ReadCsv(DataPath("holzinger9_ml_fit.csv"), true);
  const std::vector<double> r = HolzingerR();
  FactorModelResult m;
  ASSERT_TRUE(FitFactorModel(FactorMethod::Ml, r, kVars, kFactors, m));
  EXPECT_TRUE(m.converged);
  // Unlike the PAF reference, column 3 here is already the uniqueness and is compared directly.
  for (int i = 0; i < kVars; ++i) EXPECT_NEAR(m.uniqueness[i], ref[i][3], 1e-6) << "u2 of x" << i + 1;
  Table refLoadings;
  for (const auto& row : ref) refLoadings.emplace_back(row.begin(), row.begin() + kFactors);
  ExpectSameColumns(Unflatten(m.loadings, kVars, kFactors), refLoadings, 1e-5);

  const ModelFit fit = ComputeModelFit(FactorMethod::Ml, r, kVars, m, kCases);
  // The values below mean something only when the test could be computed, so the case stops here
  // otherwise.
  ASSERT_TRUE(fit.hasTest);
  // chisq, df, p, objective, rmsea, tli, bic
  const double ours[] = {fit.chiSquare, fit.df, fit.pValue, fit.objective, fit.rmsea, fit.tli, fit.bic};
  const char* names[] = {"chisq", "df", "p", "objective", "rmsea", "tli", "bic"};
  // The ratio makes the tolerance relative, because the seven measures differ widely in size. It
  // needs non-zero references, and the rows of the file must keep the order of the array.
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(ours[i] / fitRef[i][0], 1.0, 1e-4) << names[i];
  // The 90 % interval: R, uniroot on pchisq(chisq, df, ncp) = 0.95 and 0.05, √(λ/(df·(N − 1))).
  EXPECT_NEAR(fit.rmseaLow, 0.0147483217804176, 1e-9);
  // The distribution function falls as the noncentrality grows, so the 0.95 point gives the lower
  // limit and the 0.05 point the upper one. With df · (N − 1) = 12 · 300 = 3600, the limits
  // correspond to λ ≈ 0.783 and λ ≈ 27.75.
  EXPECT_NEAR(fit.rmseaHigh, 0.0877958082444883, 1e-9);
  EXPECT_GT(fit.rmsr, 0.0);
}

TEST(FactorModels, MinresFitsTheOffDiagonalAtLeastAsWellAsPaf) {
  const std::vector<double> r = HolzingerR();
  FactorModelResult uls, paf;
  ASSERT_TRUE(FitFactorModel(FactorMethod::Minres, r, kVars, kFactors, uls));
  ASSERT_TRUE(FitFactorModel(FactorMethod::Paf, r, kVars, kFactors, paf));
  EXPECT_TRUE(uls.converged);
  // Without Heywood cases both minimise the off-diagonal residuals: the same solution.
  for (int i = 0; i < kVars; ++i) EXPECT_NEAR(uls.uniqueness[i], paf.uniqueness[i], 1e-6);
  const double rmsrUls = ComputeModelFit(FactorMethod::Minres, r, kVars, uls, kCases).rmsr;
  const double rmsrPaf = ComputeModelFit(FactorMethod::Paf, r, kVars, paf, kCases).rmsr;
  // The two solutions agree only up to their stopping rules, so the slack keeps a tiny difference
  // from deciding the comparison.
  EXPECT_LE(rmsrUls, rmsrPaf + 1e-9);
  // A Minres fit reports residual measures but no chi-square test, even with enough cases and
  // degrees of freedom.
  EXPECT_FALSE(ComputeModelFit(FactorMethod::Minres, r, kVars, uls, kCases).hasTest);
}

// A random correlation matrix with k common factors: R = ΛΛᵀ + Ψ, loadings in ±[0.3, 0.8].
std::vector<double> RandomFactorCorrelation(std::mt19937_64& gen, int p, int k, std::vector<double>* loadings) {
  std::uniform_real_distribution<double> size(0.3, 0.8), coin(0.0, 1.0);
  std::vector<double> l(static_cast<std::size_t>(p * k));
  for (int i = 0; i < p; ++i) {
    double h = 0.0;
    for (int j = 0; j < k; ++j) {
      // Dividing by √k keeps the communality independent of the number of factors: k squares
      // between 0.09/k and 0.64/k add up to between 0.09 and 0.64. For k = 3 a single loading is
      // between 0.173 and 0.462 in size.
      const double v = (coin(gen) < 0.5 ? -1 : 1) * size(gen) / std::sqrt(static_cast<double>(k));
      l[static_cast<std::size_t>(i * k + j)] = v;
      h += v * v;
    }
    if (h > 0.9)
      for (int j = 0; j < k; ++j) l[static_cast<std::size_t>(i * k + j)] *= std::sqrt(0.9 / h);
  }
  std::vector<double> r(static_cast<std::size_t>(p * p));
  for (int i = 0; i < p; ++i)
    for (int j = 0; j < p; ++j) {
      double s = 0.0;
      for (int f = 0; f < k; ++f) s += l[static_cast<std::size_t>(i * k + f)] * l[static_cast<std::size_t>(j * k + f)];
      // Writing 1 on the diagonal is the same as adding Ψ, since the uniqueness is whatever the
      // communality leaves over.
      r[static_cast<std::size_t>(i * p + j)] = i == j ? 1.0 : s;
    }
  // The true loadings are an optional output; pass null when only the matrix is wanted.
  if (loadings) *loadings = l;
  return r;
}

TEST(FactorModels, AnExactModelIsRecoveredByEveryMethod) {
  std::mt19937_64 gen(7);
  for (int trial = 0; trial < 4; ++trial) {
    // The four trials use (p, k) = (8, 1), (11, 2), (14, 3) and (17, 1), all with positive degrees
    // of freedom.
    const int p = 8 + 3 * trial, k = 1 + trial % 3;
    const std::vector<double> r = RandomFactorCorrelation(gen, p, k, nullptr);
    for (FactorMethod method : {FactorMethod::Paf, FactorMethod::Ml, FactorMethod::Minres}) {
      FactorModelResult m;
      ASSERT_TRUE(FitFactorModel(method, r, p, k, m));
      EXPECT_TRUE(m.converged) << "trial " << trial;
      // LLᵀ + Ψ reproduces R; the columns are ordered and point the positive way.
      const std::vector<double> residual = ResidualCorrelations(r, p, m.loadings, k, true);
      EXPECT_LT(OffDiagonalRmsr(residual, p), 1e-6) << "trial " << trial << " method " << static_cast<int>(method);
      // A start value above any real sum of squares lets the first column pass the order check.
      double previous = 1e300;
      for (int j = 0; j < k; ++j) {
        double ss = 0.0, sum = 0.0;
        for (int i = 0; i < p; ++i) {
          ss += m.loadings[i * k + j] * m.loadings[i * k + j];
          sum += m.loadings[i * k + j];
        }
        EXPECT_LE(ss, previous + 1e-12);
        EXPECT_GE(sum, 0.0);
        previous = ss;
      }
    }
  }
}

// The correlations of n simulated cases of p variables in k blocks, each block loading on one
// factor: survey-like data, not an exact model.
std::vector<double> SampleFactorCorrelation(std::mt19937_64& gen, int n, int p, int k) {
  std::normal_distribution<double> normal;
  std::uniform_real_distribution<double> size(0.4, 0.8);
  std::vector<double> loading(static_cast<std::size_t>(p));
  for (double& v : loading) v = size(gen);
  // The sums take their size from x, so x must be declared before them.
  std::vector<double> x(static_cast<std::size_t>(p)), f(static_cast<std::size_t>(k)), sum(x.size(), 0.0);
  std::vector<double> cross(static_cast<std::size_t>(p * p), 0.0);
  for (int c = 0; c < n; ++c) {
    for (double& v : f) v = normal(gen);
    // Integer division assigns the blocks: with p = 60 and k = 4, variables 0 to 14 give factor 0
    // and variable 15 gives 60/60 = 1. The noise has variance 0.49, so two variables of one block
    // with loadings 0.6 correlate at about 0.36/0.85 = 0.42, and variables of different blocks at
    // 0 apart from sampling error.
    for (int i = 0; i < p; ++i)
      x[static_cast<std::size_t>(i)] = loading[static_cast<std::size_t>(i)] * f[static_cast<std::size_t>(i * k / p)] +
                                       0.7 * normal(gen);
    for (int i = 0; i < p; ++i) {
      sum[static_cast<std::size_t>(i)] += x[static_cast<std::size_t>(i)];
      // Only running sums and raw products are kept, so the cases themselves need no storage.
      for (int j = 0; j < p; ++j) cross[static_cast<std::size_t>(i * p + j)] += x[static_cast<std::size_t>(i)] * x[static_cast<std::size_t>(j)];
    }
  }
  std::vector<double> r(cross.size());
  for (int i = 0; i < p; ++i)
    for (int j = 0; j < p; ++j) {
      const auto at = [&](int a, int b) {
        // This is Σab − Σa·Σb/n, the centred cross product. It is not divided by n − 1, because
        // that factor cancels in the correlation.
        return cross[static_cast<std::size_t>(a * p + b)] - sum[static_cast<std::size_t>(a)] * sum[static_cast<std::size_t>(b)] / n;
      };
      r[static_cast<std::size_t>(i * p + j)] = at(i, j) / std::sqrt(at(i, i) * at(j, j));
    }
  return r;
}

TEST(FactorModels, MlOnSampleCorrelationsStopsWhereTheArithmeticAllowsNoFurtherStep) {
  // The gradient of such matrices cannot always be brought below 1e-10 by rounding; the search
  // ends there, converged, instead of repeating a step that moves nothing until its limit.
  std::mt19937_64 gen(2024);
  const int p = 60, blocks = 4;
  const std::vector<double> r = SampleFactorCorrelation(gen, 3000, p, blocks);
  // Tries one factor fewer than the blocks, the right number and one too many; the surplus factor
  // has only sampling noise to fit.
  for (int k = blocks - 1; k <= blocks + 1; ++k) {
    FactorModelResult m;
    ASSERT_TRUE(FitFactorModel(FactorMethod::Ml, r, p, k, m));
    EXPECT_TRUE(m.converged) << "k = " << k;
    // The count is checked as well as the flag, so that a search that idles for many steps before
    // it reports convergence also fails.
    EXPECT_LT(m.iterations, 500) << "k = " << k;
  }
}

// A nearly singular set (v11 ≈ v2, v12 ≈ v1 + v7): two uniquenesses at the bound and a gradient
// that rounding keeps above any fixed tolerance. ML ends at factanal's optimum and counts as
// converged, as factanal does.
TEST(FactorModels, MlOnANearlySingularSetConvergesAtTheRoundingLimit) {
  const int p = 12;
  const std::vector<double> r = Flatten(ReadCsv(DataPath("nearsingular12_cor.csv"), true), p);
  const Table ref = ReadCsv(DataPath("nearsingular12_ml1.csv"), true);
  FactorModelResult m;
  ASSERT_TRUE(FitFactorModel(FactorMethod::Ml, r, p, 1, m));
  EXPECT_TRUE(m.converged) << m.iterations << " iterations";
  EXPECT_LE(MlObjective(r, p, m), 34.0694828624 + 1e-6);  // factanal's objective
  for (int i = 0; i < p; ++i) EXPECT_NEAR(m.uniqueness[static_cast<std::size_t>(i)], ref[i][0], 1e-3) << "v" << i + 1;
  EXPECT_EQ(m.uniqueness[1], kUniquenessFloor);
  EXPECT_EQ(m.uniqueness[10], kUniquenessFloor);
}

TEST(FactorModels, MlLoadingsAreOrientedByTheLikelihood) {
  std::mt19937_64 gen(11);
  const int p = 12, k = 3;
  const std::vector<double> r = RandomFactorCorrelation(gen, p, k, nullptr);
  FactorModelResult m;
  ASSERT_TRUE(FitFactorModel(FactorMethod::Ml, r, p, k, m));
  for (int a = 0; a < k; ++a)
    for (int b = a + 1; b < k; ++b) {
      double s = 0.0;
      // The likelihood alone leaves the loadings free to rotate. Weighting each product by 1/u and
      // requiring zero for every pair of columns fixes the orientation.
      for (int i = 0; i < p; ++i) s += m.loadings[i * k + a] * m.loadings[i * k + b] / m.uniqueness[i];
      EXPECT_NEAR(s, 0.0, 1e-7) << a << "," << b;  // LᵀΨ⁻¹L diagonal
    }
}

TEST(FactorModels, BadArgumentsAndSingularMatrices) {
  const std::vector<double> r = HolzingerR();
  FactorModelResult m;
  EXPECT_FALSE(FitFactorModel(FactorMethod::Paf, r, kVars, 0, m));      // k = 0
  EXPECT_FALSE(FitFactorModel(FactorMethod::Paf, r, kVars, kVars, m));  // k ≥ p
  // The matrix has 81 entries, but p = 8 calls for 64.
  EXPECT_FALSE(FitFactorModel(FactorMethod::Ml, r, kVars - 1, 2, m));   // wrong size
  std::vector<double> withNan = r;
  // Indices 1 and 9 are the elements (0, 1) and (1, 0), so the matrix stays symmetric apart from
  // the NaN and only the NaN can cause the refusal.
  withNan[1] = withNan[kVars] = std::nan("");
  EXPECT_FALSE(FitFactorModel(FactorMethod::Minres, withNan, kVars, 2, m));
  // Two identical variables: R is singular. ML refuses; PAF runs from the clipped SMCs.
  std::vector<double> singular(16, 0.5);
  for (int i = 0; i < 4; ++i) singular[i * 4 + i] = 1.0;
  // Rows 0 and 1 both become (1, 1, 0.5, 0.5), which makes the determinant zero.
  singular[0 * 4 + 1] = singular[1 * 4 + 0] = 1.0;
  EXPECT_FALSE(IsPositiveDefinite(singular, 4));
  EXPECT_FALSE(FitFactorModel(FactorMethod::Ml, singular, 4, 1, m));
  // The usual formula needs the inverse, which does not exist here, yet the start values must
  // still lie in [0, 1].
  for (double smc : SquaredMultipleCorrelations(singular, 4)) {
    EXPECT_GE(smc, 0.0);
    EXPECT_LE(smc, 1.0);
  }
  ASSERT_TRUE(FitFactorModel(FactorMethod::Paf, singular, 4, 1, m));
  // One factor of r12 = r13 = 0.8, r23 = 0.5 needs λ1² = r12·r13/r23 = 1.28: a Heywood case,
  // still solved and named.
  const std::vector<double> heywood = {1, 0.8, 0.8, 0.8, 1, 0.5, 0.8, 0.5, 1};
  // The loading 1.28 would mean a uniqueness of −0.28. The matrix itself is positive definite with
  // determinant 0.11, so ML accepts it below as well.
  ASSERT_TRUE(FitFactorModel(FactorMethod::Paf, heywood, 3, 1, m));
  ASSERT_FALSE(m.heywood.empty());
  // The list holds variable indices counted from 0.
  EXPECT_EQ(m.heywood[0], 0);
  ASSERT_TRUE(FitFactorModel(FactorMethod::Ml, heywood, 3, 1, m));
  ASSERT_FALSE(m.heywood.empty());  // held at the uniqueness floor
  EXPECT_NEAR(m.uniqueness[0], kUniquenessFloor, 1e-9);
}

TEST(FactorModels, NoChiSquareTestWithoutDegreesOfFreedomOrCases) {
  std::mt19937_64 gen(13);
  const std::vector<double> r = RandomFactorCorrelation(gen, 5, 3, nullptr);
  FactorModelResult m;
  // Too many factors do not stop the estimation; only the test is withheld, while the negative df
  // is still reported.
  ASSERT_TRUE(FitFactorModel(FactorMethod::Ml, r, 5, 3, m));
  const ModelFit unidentified = ComputeModelFit(FactorMethod::Ml, r, 5, m, 300);
  EXPECT_FALSE(unidentified.hasTest);
  EXPECT_EQ(unidentified.df, -2.0);  // ((5 − 3)² − 5 − 3)/2
  ASSERT_TRUE(FitFactorModel(FactorMethod::Ml, HolzingerR(), kVars, kFactors, m));
  // Here df is 12, so the missing case count alone withholds the test.
  EXPECT_FALSE(ComputeModelFit(FactorMethod::Ml, HolzingerR(), kVars, m, 0).hasTest);
}

TEST(FactorModels, EscapeStopsTheIteration) {
  // The lambda captures nothing, so it converts to a plain function pointer; its second argument
  // is the context pointer, null here.
  const auto stop = [](int iteration, void*) { return iteration >= 2; };
  for (FactorMethod method : {FactorMethod::Paf, FactorMethod::Ml, FactorMethod::Minres}) {
    FactorModelResult m;
    // A stopped fit still returns true, so a caller has to look at the aborted flag to tell it
    // from a finished one.
    ASSERT_TRUE(FitFactorModel(method, HolzingerR(), kVars, kFactors, m, stop, nullptr));
    EXPECT_TRUE(m.aborted);
  }
}

TEST(ChiSquare, NoncentralDistributionAgreesWithR) {
  // λ = 0 is the central distribution; other values from R's pchisq.
  EXPECT_NEAR(NoncentralChiSquareCdf(5.0, 3, 0.0), 1.0 - ChiSquareUpperTail(5.0, 3), 1e-14);
  EXPECT_NEAR(NoncentralChiSquareCdf(10.0, 4, 3.0), 0.78376318168178116, 1e-12);  // R: pchisq(10, 4, ncp = 3)
  EXPECT_NEAR(NoncentralChiSquareCdf(50.0, 20, 12.5), 0.95461406815106919, 1e-12);
  // Round trip: the noncentrality found for probability 0.3 must give 0.3 back. It exists because
  // the central value at 20 with 5 df is about 0.999, and a growing λ lowers it.
  EXPECT_NEAR(NoncentralChiSquareCdf(20.0, 5, NoncentralityFor(20.0, 5, 0.3)), 0.3, 1e-9);
  // The central value at 1 with 10 df is only about 0.0002, and a positive λ would lower it
  // further. No solution exists, so the result is exactly 0.
  EXPECT_EQ(NoncentralityFor(1.0, 10, 0.95), 0.0);  // even λ = 0 puts 1 below its 95th percentile
}

}  // namespace
}  // namespace zk::numerics
