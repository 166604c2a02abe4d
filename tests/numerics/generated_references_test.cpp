// Factor models and oblique rotations on two simulated correlation matrices against R (psych,
// GPArotation, stats; tests/reference/generated_factor_refs.R): gen10, ten variables with three
// correlated factors, and gen7, seven variables whose second one is a Heywood case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "numerics/factor_models.h"
#include "numerics/model_fit.h"
#include "numerics/oblique_rotations.h"
#include "numerics_fixture.h"
#include "reference_compare.h"

namespace zk::numerics {
namespace {

using testing::DataPath;
using testing::ExpectSameColumns;
using testing::FirstColumns;
using testing::Flatten;
using testing::ReadCsv;
using testing::Unflatten;
using testing::Table;

// Describes a simulated data set by its file prefix, its numbers of variables (p) and factors (k),
// and its number of cases, so that one test body can run on both sets. Read turns the prefix and a
// table name into a reference table, and Fit fits a model to the correlation table found that way.
// The tests then compare loadings, uniquenesses, fit measures and rotated patterns with the
// reference tables. The rotation test starts from the reference components instead of a fit of its
// own, so a difference there can only come from the rotation.
struct Generated {
  const char* name;
  int p, k;
  long long cases;
};
constexpr Generated kGen10{"gen10", 10, 3, 250}, kGen7{"gen7", 7, 2, 150};

// For gen7 and "cor" this reads gen7_cor.csv from the data directory.
Table Read(const Generated& g, const std::string& what) { return ReadCsv(DataPath(std::string(g.name) + "_" + what + ".csv"), true); }

// A failed fit is recorded with EXPECT_TRUE, since the ASSERT macros need a function returning
// void. The caller therefore still receives a result and goes on comparing it.
FactorModelResult Fit(FactorMethod method, const Generated& g) {
  FactorModelResult m;
  EXPECT_TRUE(FitFactorModel(method, Flatten(Read(g, "cor"), g.p), g.p, g.k, m));
  return m;
}

TEST(GeneratedReferences, PafAndMlEqualPsychAndFactanal) {
  for (const Generated& g : {kGen10, kGen7}) {
    const Table paf = Read(g, "paf"), ml = Read(g, "ml");
    const FactorModelResult pa = Fit(FactorMethod::Paf, g), mlFit = Fit(FactorMethod::Ml, g);
    for (int i = 0; i < g.p; ++i) {
      // Column k, right after the loadings, holds the communality in the paf table but the
      // uniqueness in the ml table. Only the former needs 1 − uniqueness.
      EXPECT_NEAR(1.0 - pa.uniqueness[static_cast<std::size_t>(i)], paf[static_cast<std::size_t>(i)][static_cast<std::size_t>(g.k)], 1e-7)
          << g.name << " h2 of v" << i + 1;
      EXPECT_NEAR(mlFit.uniqueness[static_cast<std::size_t>(i)], ml[static_cast<std::size_t>(i)][static_cast<std::size_t>(g.k)], 1e-6)
          << g.name << " u2 of v" << i + 1;
    }
    ExpectSameColumns(Unflatten(pa.loadings, g.p, g.k), FirstColumns(paf, g.k), 1e-6);
    ExpectSameColumns(Unflatten(mlFit.loadings, g.p, g.k), FirstColumns(ml, g.k), 1e-5);
  }
}

TEST(GeneratedReferences, TheHeywoodVariableIsNamedByPafAndMl) {
  // gen7: psych's communality of v2 is 1.0047, factanal's uniqueness of v2 is at its bound.
  for (FactorMethod method : {FactorMethod::Paf, FactorMethod::Ml, FactorMethod::Minres}) {
    const FactorModelResult m = Fit(method, kGen7);
    EXPECT_TRUE(m.converged) << static_cast<int>(method);
    // The indices in heywood count from 0, so v2 appears as 1. Such a variable does not keep the
    // fit from reporting convergence.
    EXPECT_EQ(m.heywood, std::vector<int>{1}) << static_cast<int>(method);
  }
  EXPECT_TRUE(Fit(FactorMethod::Ml, kGen10).heywood.empty());
}

TEST(GeneratedReferences, MlFitEqualsFactanalAndPsych) {
  for (const Generated& g : {kGen10, kGen7}) {
    const Table ref = Read(g, "ml_fit");  // chisq, df, p, objective, rmsea, rmsea_low, rmsea_high, tli, bic
    const ModelFit fit = ComputeModelFit(FactorMethod::Ml, Flatten(Read(g, "cor"), g.p), g.p, Fit(FactorMethod::Ml, g), g.cases);
    // The degrees of freedom, ((p − k)² − (p + k)) / 2, are 18 for gen10 and 8 for gen7. Both are
    // positive, so a test must exist.
    ASSERT_TRUE(fit.hasTest) << g.name;
    // The order must match the rows of the reference table, as the values are paired by index
    // alone.
    const double ours[] = {fit.chiSquare, fit.df,       fit.pValue, fit.objective, fit.rmsea,
                           fit.rmseaLow,  fit.rmseaHigh, fit.tli,   fit.bic};
    const char* names[] = {"chisq", "df", "p", "objective", "rmsea", "rmsea_low", "rmsea_high", "tli", "bic"};
    // The tolerance is relative with a floor: a reference of 20 allows 2e-3, and a reference of 0,
    // possible for the lower RMSEA bound, still allows 1e-7.
    for (std::size_t i = 0; i < std::size(ours); ++i)
      EXPECT_NEAR(ours[i], ref[i][0], 1e-4 * std::max(std::fabs(ref[i][0]), 1e-3)) << g.name << " " << names[i];
  }
}

TEST(GeneratedReferences, ObliqueRotationsOfTheComponentsEqualGpaRotationAndPsych) {
  const Generated& g = kGen10;
  // The second argument is the number of columns, so this table of p rows is flattened by k and
  // not by p as the correlations are.
  const std::vector<double> components = Flatten(Read(g, "components"), g.k);
  const struct {
    ObliqueKind kind;
    const char* name;
  } cases[] = {{ObliqueKind::Oblimin, "oblimin"}, {ObliqueKind::Geomin, "geomin"}, {ObliqueKind::Promax, "promax"}};
  for (const auto& c : cases) {
    ObliqueResult r;
    ASSERT_TRUE(ObliqueRotate(c.kind, components, g.p, g.k, ObliqueSettings{}, {}, r)) << c.name;
    EXPECT_TRUE(r.converged) << c.name;
    ExpectSameColumns(Unflatten(r.pattern, g.p, g.k), Read(g, std::string(c.name) + "_pattern"), 1e-6);
    const Table phi = Read(g, std::string(c.name) + "_phi");
    // phi is a flat k × k matrix stored by rows: with k = 3, factors 1 and 2 meet at index 5.
    for (int a = 0; a < g.k; ++a)
      for (int b = 0; b < g.k; ++b)
        EXPECT_NEAR(r.phi[static_cast<std::size_t>(a * g.k + b)], phi[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)], 1e-6)
            << c.name << " Phi " << a << "," << b;
  }
}

}  // namespace
}  // namespace zk::numerics
