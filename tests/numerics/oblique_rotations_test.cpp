// Oblique rotations: Promax and Oblimin of the first three Holzinger principal components
// against psych and GPArotation; on random cases the reproduced correlations, Φ, the
// gradient at the solution and the recovery of a constructed oblique pattern by its target.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <random>

#include "numerics/oblique_rotations.h"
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
using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

constexpr int kVars = 9;
constexpr int kFactors = 3;

// Compares entry by entry, with no reordering of columns or change of sign, so Φ and the structure
// matrix must come out in the reference's own factor order. `ours` is flat and row-major: with 3
// columns, entry [2][1] is at index 2·3 + 1 = 7. The width is taken from the first reference row,
// so the reference must not be empty.
void ExpectSameMatrix(const std::vector<double>& ours, const Table& reference, double tolerance, const char* what) {
  const int columns = static_cast<int>(reference[0].size());
  for (std::size_t i = 0; i < reference.size(); ++i)
    for (int j = 0; j < columns; ++j)
      EXPECT_NEAR(ours[i * columns + j], reference[i][j], tolerance) << what << " [" << i << "][" << j << "]";
}

// Gives 27 values, variable by variable: factor j of variable i is at i·3 + j.
std::vector<double> HolzingerComponents() {
  return Flatten(ReadCsv(DataPath("holzinger9_pca_loadings.csv"), true), kFactors);
}

TEST(ObliqueRotations, PromaxEqualsPsych) {
  ObliqueResult r;
  ASSERT_TRUE(ObliqueRotate(ObliqueKind::Promax, HolzingerComponents(), kVars, kFactors, ObliqueSettings{}, {}, r));
  // Only the pattern may differ in column order and sign. The two comparisons below are by
  // position and fail if a factor is swapped or reflected.
  ExpectSameColumns(Unflatten(r.pattern, kVars, kFactors), ReadCsv(DataPath("holzinger9_promax_pattern.csv"), true), 1e-5);
  ExpectSameMatrix(r.phi, ReadCsv(DataPath("holzinger9_promax_phi.csv"), true), 1e-5, "Phi");
  ExpectSameMatrix(StructureMatrix(r.pattern, r.phi, kVars, kFactors),
                   ReadCsv(DataPath("holzinger9_promax_structure.csv"), true), 1e-5, "structure");
}

TEST(ObliqueRotations, QuartiminEqualsGpaRotation) {
  ObliqueResult r;
  ASSERT_TRUE(ObliqueRotate(ObliqueKind::Oblimin, HolzingerComponents(), kVars, kFactors, ObliqueSettings{}, {}, r));
  EXPECT_TRUE(r.converged);
  EXPECT_LT(r.gradientNorm, kObliqueTolerance);
  EXPECT_NEAR(r.criterion, 0.0806056008072, 1e-11);
  // The number of starts is compared exactly, so a change to how many the search makes fails here
  // even when the solution stays the same.
  EXPECT_EQ(r.starts, 11);
  EXPECT_GE(r.startsAtBest, 1);
  ExpectSameColumns(Unflatten(r.pattern, kVars, kFactors), ReadCsv(DataPath("holzinger9_oblimin_pattern.csv"), true), 1e-5);
  ExpectSameMatrix(r.phi, ReadCsv(DataPath("holzinger9_oblimin_phi.csv"), true), 1e-5, "Phi");
}

// A random p × k loading matrix of rank k (an orthogonal solution).
std::vector<double> RandomLoadings(std::mt19937_64& gen, int p, int k) {
  // Row lengths are not held to 1 as in a correlation matrix: the expected squared length is
  // 0.16·k, so 0.32 for two factors and 0.64 for four.
  std::normal_distribution<double> normal(0.0, 0.4);
  std::vector<double> a(static_cast<std::size_t>(p * k));
  for (double& e : a) e = normal(gen);
  return a;
}

// Checks what must hold whatever the criterion: P·Φ·Pᵀ equals A·Aᵀ, and Φ is a correlation matrix.
// The maps are views into the vectors, so `a` and `r.pattern` must hold p·k values and `r.phi`
// k·k.
void ExpectValidSolution(const std::vector<double>& a, const ObliqueResult& r, int p, int k, const std::string& what) {
  const Eigen::Map<const RowMajor> am(a.data(), p, k), pm(r.pattern.data(), p, k), phi(r.phi.data(), k, k);
  EXPECT_LT((pm * phi * pm.transpose() - am * am.transpose()).cwiseAbs().maxCoeff(), 1e-10) << what;
  // Exact equality is meant here and for the symmetry: a diagonal entry that is off by one
  // rounding step fails.
  for (int f = 0; f < k; ++f) EXPECT_EQ(phi(f, f), 1.0) << what;
  EXPECT_EQ(phi, phi.transpose()) << what;
  // The Cholesky factorisation succeeds only for a positive definite Φ. It reads just the lower
  // triangle, which is why symmetry is tested separately.
  EXPECT_EQ(Eigen::LLT<Eigen::MatrixXd>(phi).info(), Eigen::Success) << what;
}

TEST(ObliqueRotations, RandomCasesReproduceTheInputAndConverge) {
  std::mt19937_64 gen(3);
  struct Case {
    ObliqueKind kind;
    ObliqueSettings settings;
    const char* name;
  };
  // Each of these differs from the default settings in one field only.
  ObliqueSettings kaiser, gamma, geomin;
  kaiser.kaiser = true;
  gamma.gamma = 0.5;
  geomin.epsilon = 0.05;
  const Case cases[] = {
      {ObliqueKind::Oblimin, ObliqueSettings{}, "quartimin"},
      {ObliqueKind::Oblimin, kaiser, "quartimin, Kaiser"},
      {ObliqueKind::Oblimin, gamma, "oblimin gamma 0.5"},
      {ObliqueKind::Geomin, geomin, "geomin"},
      {ObliqueKind::Promax, ObliqueSettings{}, "promax"},
  };
  for (int trial = 0; trial < 3; ++trial) {
    // The trials are 10 × 2, 15 × 3 and 20 × 4. All draws come from one generator, so changing an
    // earlier size changes the loadings of the later trials as well.
    const int p = 10 + 5 * trial, k = 2 + trial;
    const std::vector<double> a = RandomLoadings(gen, p, k);
    for (const Case& c : cases) {
      ObliqueResult r;
      ASSERT_TRUE(ObliqueRotate(c.kind, a, p, k, c.settings, {}, r));
      const std::string what = std::string(c.name) + " trial " + std::to_string(trial);
      ExpectValidSolution(a, r, p, k, what);
      // Promax is held to the reproduction and Φ checks above, not to the gradient and criterion
      // checks below.
      if (c.kind == ObliqueKind::Promax) continue;
      EXPECT_TRUE(r.converged) << what << " norm " << r.gradientNorm << " after " << r.iterations << " f " << r.criterion;
      EXPECT_LT(r.gradientNorm, kObliqueTolerance) << what;
      // The criterion at the solution is no higher than at the unrotated start.
      if (!c.settings.kaiser) {
        // Kaiser normalisation scales the rows to unit length before rotating, so the comparison
        // with the raw rows is made only without it. The slack of 1e-12 covers rounding.
        EXPECT_LE(r.criterion, ObliqueCriterionValue(c.kind, a, p, k, c.settings, {}) + 1e-12) << what;
      }
    }
  }
}

TEST(ObliqueRotations, TargetRotationGivesAConstructedObliqueSolutionBack) {
  std::mt19937_64 gen(5);
  std::uniform_real_distribution<double> size(0.4, 0.8);
  const int p = 12, k = 3;
  // Simple structure: four variables per factor, Φ with correlations 0.3, 0.2, 0.4.
  RowMajor pattern = RowMajor::Zero(p, k);
  // i / 4 puts variables 0–3 on factor 0, 4–7 on factor 1 and 8–11 on factor 2. Sizes start at
  // 0.4, so the threshold of 0.3 used below separates every loading from the zeros.
  for (int i = 0; i < p; ++i) pattern(i, i / 4) = size(gen);
  Eigen::MatrixXd phi(3, 3);
  phi << 1, 0.3, 0.2, 0.3, 1, 0.4, 0.2, 0.4, 1;
  // A = P·Φ^½·Q for a random orthogonal Q: an orthogonal solution with the same P·Φ·Pᵀ.
  const Eigen::MatrixXd root = Eigen::LLT<Eigen::MatrixXd>(phi).matrixL();
  // The Q factor of a QR decomposition is orthogonal. Eigen's Random draws from std::rand, so the
  // seed of `gen` has no influence on it.
  Eigen::MatrixXd q = Eigen::HouseholderQR<Eigen::MatrixXd>(Eigen::MatrixXd::Random(k, k)).householderQ();
  // With Φ = L·Lᵀ and Q·Qᵀ = 1, A·Aᵀ = P·L·Q·Qᵀ·Lᵀ·Pᵀ = P·Φ·Pᵀ. The row-major type matters,
  // because the next line copies the storage as it lies in memory.
  const RowMajor a = pattern * root * q;
  std::vector<double> av(a.data(), a.data() + a.size()), pv(pattern.data(), pattern.data() + pattern.size());
  ObliqueResult r;
  ASSERT_TRUE(ObliqueRotate(ObliqueKind::Target, av, p, k, ObliqueSettings{}, ThresholdTarget(pv, p, k, 0.3), r));
  EXPECT_TRUE(r.converged);
  // The constructed pattern is among those A can be rotated to, so the misfit can fall to rounding
  // level.
  EXPECT_LT(r.criterion, 1e-18);
  ExpectSameColumns(Unflatten(r.pattern, p, k), Unflatten(pv, p, k), 1e-9);
  ExpectValidSolution(av, r, p, k, "target");
}

TEST(ObliqueRotations, BadArgumentsAndEscape) {
  ObliqueResult r;
  const std::vector<double> a = HolzingerComponents();
  // Nine variables on four factors would need 36 values, and `a` holds 27.
  EXPECT_FALSE(ObliqueRotate(ObliqueKind::Oblimin, a, kVars, 4, ObliqueSettings{}, {}, r));  // wrong size
  EXPECT_FALSE(ObliqueRotate(ObliqueKind::Target, a, kVars, kFactors, ObliqueSettings{}, {}, r));  // no target
  std::vector<double> withInf = a;
  withInf[4] = INFINITY;
  EXPECT_FALSE(ObliqueRotate(ObliqueKind::Promax, withInf, kVars, kFactors, ObliqueSettings{}, {}, r));
  const auto stop = [](int, void*) { return true; };
  // An abort still returns true and is reported in r.aborted; false is the answer to bad
  // arguments. As `stop` says yes at once, no second start is begun.
  ASSERT_TRUE(ObliqueRotate(ObliqueKind::Geomin, a, kVars, kFactors, ObliqueSettings{}, {}, r, stop, nullptr));
  EXPECT_TRUE(r.aborted);
  EXPECT_EQ(r.starts, 1);
  ASSERT_TRUE(ObliqueRotate(ObliqueKind::Promax, a, kVars, kFactors, ObliqueSettings{}, {}, r, stop, nullptr));
  EXPECT_TRUE(r.aborted);
  // One factor: nothing to rotate, Φ = 1.
  std::vector<double> one;
  // Takes the first column out of the row-major values: indices 0, 3, 6, up to 24.
  for (int i = 0; i < kVars; ++i) one.push_back(a[i * kFactors]);
  ASSERT_TRUE(ObliqueRotate(ObliqueKind::Oblimin, one, kVars, 1, ObliqueSettings{}, {}, r));
  EXPECT_DOUBLE_EQ(r.phi[0], 1.0);
}

}  // namespace
}  // namespace zk::numerics
