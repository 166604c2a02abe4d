// Factor scores per case, the Schmid–Leiman solution and the reliabilities against R (psych)
// on the reference data, and the estimators' defining properties: ten Berge scores correlate as
// Φ, Anderson–Rubin scores are uncorrelated with unit variance, a regression score's standard
// deviation is the factor's determinacy.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "numerics/factor_scores_per_case.h"
#include "numerics/reliability.h"
#include "numerics/schmid_leiman.h"
#include "case_data.h"
#include "numerics_fixture.h"
#include "reference_compare.h"

namespace zk::numerics::testing {
namespace {

std::vector<double> Correlation(const Cases& c) { return ColumnCorrelations(c.values, c.n, c.p); }

std::vector<double> Covariance(const Cases& c) {
  const std::vector<double> r = Correlation(c);
  std::vector<double> sd(static_cast<std::size_t>(c.p), 0.0), mean(static_cast<std::size_t>(c.p), 0.0);
  for (std::int64_t i = 0; i < c.n; ++i)
    for (int j = 0; j < c.p; ++j) mean[static_cast<std::size_t>(j)] += c.values[static_cast<std::size_t>(i * c.p + j)] / c.n;
  for (std::int64_t i = 0; i < c.n; ++i)
    for (int j = 0; j < c.p; ++j) {
      const double d = c.values[static_cast<std::size_t>(i * c.p + j)] - mean[static_cast<std::size_t>(j)];
      sd[static_cast<std::size_t>(j)] += d * d / static_cast<double>(c.n - 1);
    }
  std::vector<double> cov(r.size());
  for (int i = 0; i < c.p; ++i)
    for (int j = 0; j < c.p; ++j)
      cov[static_cast<std::size_t>(i * c.p + j)] =
          r[static_cast<std::size_t>(i * c.p + j)] * std::sqrt(sd[static_cast<std::size_t>(i)] * sd[static_cast<std::size_t>(j)]);
  return cov;
}

std::vector<double> Pattern(const std::string& file) { return Flatten(ReadCsv(DataPath(file), true), 3); }

double Value(const std::string& file, const std::string& key) {
  std::ifstream in(DataPath(file));
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key + ",", 0) == 0) return std::stod(line.substr(key.size() + 1));
  ADD_FAILURE() << key << " not in " << file;
  return 0;
}

std::vector<double> Scores(ScoreMethod method, const Cases& c, const std::vector<double>& pattern,
                           const std::vector<double>& phi, int k, ScoreWeights* weightsOut = nullptr) {
  ScoreWeights w;
  EXPECT_EQ(ComputeScoreWeights(method, Correlation(c), pattern, phi, c.p, k, w), ScoreStatus::Ok);
  std::vector<double> scores;
  int constant = 0;
  EXPECT_TRUE(ScoreCases(c.values, c.n, w, scores, constant));
  if (weightsOut) *weightsOut = w;
  return scores;
}

class ReferenceSets : public ::testing::TestWithParam<const char*> {};

// Regression and Bartlett scores of the complete cases, in the rows R numbered, from the
// ML + Oblimin solution the reference scores were computed from.
TEST_P(ReferenceSets, RegressionAndBartlettScoresAreThoseOfR) {
  const std::string name = GetParam();
  const Cases c = CompleteCases(name);
  const std::vector<double> pattern = Pattern(name + "_ml_oblimin_pattern.csv");
  const std::vector<double> phi = Pattern(name + "_ml_oblimin_phi.csv");
  const Table reference = ReadCsv(DataPath(name + "_scores.csv"), false);
  ASSERT_EQ(reference.size(), static_cast<std::size_t>(c.n));
  const std::vector<double> regression = Scores(ScoreMethod::Regression, c, pattern, phi, 3);
  const std::vector<double> bartlett = Scores(ScoreMethod::Bartlett, c, pattern, phi, 3);
  double worst = 0.0;
  for (std::int64_t i = 0; i < c.n; ++i) {
    const auto& row = reference[static_cast<std::size_t>(i)];
    ASSERT_EQ(static_cast<int>(row[0]), c.rows[static_cast<std::size_t>(i)]);
    for (int j = 0; j < 3; ++j) {
      worst = std::max(worst, std::fabs(regression[static_cast<std::size_t>(i * 3 + j)] - row[static_cast<std::size_t>(1 + j)]));
      worst = std::max(worst, std::fabs(bartlett[static_cast<std::size_t>(i * 3 + j)] - row[static_cast<std::size_t>(4 + j)]));
    }
  }
  EXPECT_LT(worst, 1e-9) << name;
}

TEST_P(ReferenceSets, TenBergeScoresCorrelateAsPhiAndRegressionScoresVaryAsTheDeterminacy) {
  const std::string name = GetParam();
  const Cases c = CompleteCases(name);
  const std::vector<double> pattern = Pattern(name + "_ml_oblimin_pattern.csv");
  const std::vector<double> phi = Pattern(name + "_ml_oblimin_phi.csv");
  const std::vector<double> tenBerge = Scores(ScoreMethod::TenBerge, c, pattern, phi, 3);
  const std::vector<double> r = ColumnCorrelations(tenBerge, c.n, 3);
  for (std::size_t e = 0; e < 9; ++e) EXPECT_NEAR(r[e], phi[e], 1e-10) << name << " element " << e;

  ScoreWeights w;
  const std::vector<double> regression = Scores(ScoreMethod::Regression, c, pattern, phi, 3, &w);
  for (int j = 0; j < 3; ++j) {
    double ss = 0.0;
    for (std::int64_t i = 0; i < c.n; ++i) ss += std::pow(regression[static_cast<std::size_t>(i * 3 + j)], 2);
    EXPECT_NEAR(std::sqrt(ss / static_cast<double>(c.n - 1)), w.determinacy[static_cast<std::size_t>(j)], 1e-12);
    EXPECT_GT(w.determinacy[static_cast<std::size_t>(j)], 0.8);
  }
}

// The Schmid–Leiman matrix, α and the omegas from the solution psych::omega rotated itself and
// its general factor's loadings (tests/reference/omega_solution_refs.R), as R printed them;
// the exact one-factor ML fit of that Φ lies within psych's stopping tolerance of its loadings.
TEST_P(ReferenceSets, SchmidLeimanAndOmegasAreThoseOfPsych) {
  const std::string name = GetParam();
  const Cases c = CompleteCases(name);
  const std::vector<double> phi = Pattern(name + "_omega_solution_phi.csv");
  std::vector<double> gamma, psychGamma = Flatten(ReadCsv(DataPath(name + "_omega_solution_gamma.csv"), true), 1);
  ASSERT_EQ(GeneralOfFactors(phi, 3, gamma), SchmidLeimanStatus::Ok);
  for (std::size_t j = 0; j < 3; ++j) EXPECT_NEAR(gamma[j], psychGamma[j], 1e-6) << name;
  SchmidLeimanResult sl;
  ASSERT_EQ(SchmidLeimanWithGeneral(Pattern(name + "_omega_solution_pattern.csv"), phi, psychGamma, c.p, 3, sl),
            SchmidLeimanStatus::Ok);
  const Table reference = ReadCsv(DataPath(name + "_schmid_leiman.csv"), true);
  for (int i = 0; i < c.p; ++i) {
    const auto& row = reference[static_cast<std::size_t>(i)];
    const auto ii = static_cast<std::size_t>(i);
    EXPECT_NEAR(sl.general[ii], row[0], 1e-8) << name << " g of item " << i + 1;
    for (std::size_t j = 0; j < 3; ++j) EXPECT_NEAR(sl.group[ii * 3 + j], row[1 + j], 1e-8) << name << " item " << i + 1;
    EXPECT_NEAR(sl.h2[ii], row[4], 1e-8);
    EXPECT_NEAR(sl.u2[ii], row[5], 1e-8);
  }

  const std::vector<int> keys = KeysFromSigns(sl.general);
  const std::string rel = name + "_reliability.csv";
  EXPECT_NEAR(CronbachAlpha(Covariance(c), c.p, keys), Value(rel, "alpha_raw"), 1e-9);
  EXPECT_NEAR(CronbachAlpha(Correlation(c), c.p, keys), Value(rel, "alpha_std"), 1e-9);
  const OmegaResult omega = OmegaFromSchmidLeiman(Correlation(c), sl, keys);
  EXPECT_NEAR(omega.omegaH, Value(rel, "omega_h"), 1e-9);
  EXPECT_NEAR(omega.omegaT, Value(rel, "omega_t"), 1e-9);
  EXPECT_NEAR(omega.ecv, Value(rel, "ecv"), 1e-9);
  const Table groups = ReadCsv(DataPath(name + "_omega_groups.csv"), true);
  ASSERT_EQ(omega.groups.size(), groups.size());
  for (std::size_t g = 0; g < groups.size(); ++g) {
    EXPECT_NEAR(omega.groups[g].total, groups[g][0], 1e-9) << name << " group row " << g;
    EXPECT_NEAR(omega.groups[g].general, groups[g][1], 1e-9) << name << " group row " << g;
    EXPECT_NEAR(omega.groups[g].group, groups[g][2], 1e-9) << name << " group row " << g;
  }
}

// From the tightly converged ML + Oblimin solution the Schmid–Leiman loadings differ from
// psych's only by the 2e-6 its own ML fit stops short, up to column order and sign.
TEST_P(ReferenceSets, SchmidLeimanOfTheConvergedSolutionIsPsychsWithinItsTolerance) {
  const std::string name = GetParam();
  SchmidLeimanResult sl;
  const std::vector<double> pattern = Pattern(name + "_ml_oblimin_pattern.csv");
  const int p = static_cast<int>(pattern.size() / 3);
  ASSERT_EQ(SchmidLeiman(pattern, Pattern(name + "_ml_oblimin_phi.csv"), p, 3, sl), SchmidLeimanStatus::Ok);
  const Table reference = ReadCsv(DataPath(name + "_schmid_leiman.csv"), true);
  Table general, group, ours;
  for (int i = 0; i < p; ++i) {
    const auto& row = reference[static_cast<std::size_t>(i)];
    general.push_back({row[0]});
    group.push_back({row[1], row[2], row[3]});
    ours.push_back({sl.general[static_cast<std::size_t>(i)]});
  }
  ExpectSameColumns(ours, general, 1e-5);
  ExpectSameColumns(Unflatten(sl.group, p, 3), group, 1e-5);
  // γγᵀ reproduces Φ off the diagonal: three factors identify the general factor exactly.
  const std::vector<double> phi = Pattern(name + "_ml_oblimin_phi.csv");
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < a; ++b)
      EXPECT_NEAR(sl.gamma[static_cast<std::size_t>(a)] * sl.gamma[static_cast<std::size_t>(b)],
                  phi[static_cast<std::size_t>(a * 3 + b)], 1e-10);
}

INSTANTIATE_TEST_SUITE_P(HolzingerAndLikert, ReferenceSets, ::testing::Values("holzinger9", "likert12"));

TEST(ScoreWeights, AndersonRubinScoresAreUncorrelatedWithUnitVarianceOnAnOrthogonalSolution) {
  const Cases c = CompleteCases("holzinger9");
  const std::vector<double> loadings = Pattern("holzinger9_ml.csv");  // unrotated ML: orthogonal
  const std::vector<double> identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
  const std::vector<double> scores = Scores(ScoreMethod::AndersonRubin, c, loadings, identity, 3);
  // the covariance of the scores, standardised data: Wᵀ R W
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      double ss = 0.0;
      for (std::int64_t i = 0; i < c.n; ++i)
        ss += scores[static_cast<std::size_t>(i * 3 + a)] * scores[static_cast<std::size_t>(i * 3 + b)];
      EXPECT_NEAR(ss / static_cast<double>(c.n - 1), a == b ? 1.0 : 0.0, 1e-10) << a << "," << b;
    }
}

// What each estimator refuses, and why.
TEST(ScoreWeights, RefusesWhatItCannotScore) {
  const Cases c = CompleteCases("holzinger9");
  const std::vector<double> r = Correlation(c);
  const std::vector<double> pattern = Pattern("holzinger9_ml_oblimin_pattern.csv");
  const std::vector<double> phi = Pattern("holzinger9_ml_oblimin_phi.csv");
  ScoreWeights w;
  // correlated factors: Anderson–Rubin is defined for orthogonal ones only
  EXPECT_EQ(ComputeScoreWeights(ScoreMethod::AndersonRubin, r, pattern, phi, 9, 3, w), ScoreStatus::Correlated);
  // a variable explained wholly (communality 1): no uniqueness to weight by
  std::vector<double> heywood = Pattern("holzinger9_ml.csv");
  heywood[0] = 1.0, heywood[1] = heywood[2] = 0.0;
  const std::vector<double> identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(ComputeScoreWeights(ScoreMethod::Bartlett, r, heywood, identity, 9, 3, w), ScoreStatus::NoUniqueness);
  EXPECT_EQ(w.variable, 0);
  // a singular R (a variable twice)
  std::vector<double> twice(r);
  for (int j = 0; j < 9; ++j) twice[static_cast<std::size_t>(9 + j)] = twice[static_cast<std::size_t>(j * 9 + 1)] = r[static_cast<std::size_t>(j)];
  twice[10] = 1.0;
  EXPECT_EQ(ComputeScoreWeights(ScoreMethod::Regression, twice, pattern, phi, 9, 3, w), ScoreStatus::SingularCorrelation);
  // sizes that do not fit
  EXPECT_EQ(ComputeScoreWeights(ScoreMethod::Regression, r, pattern, phi, 9, 2, w), ScoreStatus::BadArguments);
  // a constant variable cannot be standardised
  ASSERT_EQ(ComputeScoreWeights(ScoreMethod::Regression, r, pattern, phi, 9, 3, w), ScoreStatus::Ok);
  std::vector<double> values = c.values, scores;
  for (std::int64_t i = 0; i < c.n; ++i) values[static_cast<std::size_t>(i * 9 + 4)] = 2.5;
  int constant = -1;
  EXPECT_FALSE(ScoreCases(values, c.n, w, scores, constant));
  EXPECT_EQ(constant, 4);
}

TEST(SchmidLeiman, NeedsThreeFactors) {
  SchmidLeimanResult sl;
  EXPECT_EQ(SchmidLeiman({0.7, 0.1, 0.6, 0.2, 0.1, 0.8}, {1, 0.3, 0.3, 1}, 3, 2, sl), SchmidLeimanStatus::TooFewFactors);
  EXPECT_EQ(SchmidLeiman({0.7, 0.1}, {1, 0.3, 0.3, 1}, 3, 2, sl), SchmidLeimanStatus::BadArguments);
}

// Reversed items enter α with their sign turned: a scale with one item reversed keeps its α.
TEST(CronbachAlpha, ReversedItemsAreTurned) {
  const std::vector<double> r{1, 0.5, 0.4, 0.5, 1, 0.3, 0.4, 0.3, 1};
  const std::vector<double> turned{1, 0.5, -0.4, 0.5, 1, -0.3, -0.4, -0.3, 1};
  const double alpha = CronbachAlpha(r, 3, {1, 1, 1});
  EXPECT_NEAR(alpha, 3.0 / 2.0 * (1.0 - 3.0 / (3.0 + 2 * 1.2)), 1e-15);
  EXPECT_NEAR(CronbachAlpha(turned, 3, {1, 1, -1}), alpha, 1e-15);
  EXPECT_TRUE(std::isnan(CronbachAlpha({1}, 1, {1})));
}

}  // namespace
}  // namespace zk::numerics::testing
