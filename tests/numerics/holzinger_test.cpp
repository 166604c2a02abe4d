// Properties on real data: the Holzinger–Swineford nine tests. Correlations and their
// triangular factor are formed from the raw scores here; principal axes, Varimax (raw and
// Kaiser) and Quartimax are compared with independently computed references, up to column
// order and sign.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "numerics/criteria.h"
#include "numerics/geometric.h"
#include "numerics/rotation_kinds.h"
#include "numerics/sweep.h"
#include "numerics_fixture.h"
#include "reference_compare.h"

namespace zk::numerics {
namespace {

using testing::DataPath;
using testing::ExpectSameColumns;
using testing::FirstColumns;
using testing::NumericsTest;
using testing::ReadCsv;
using testing::Rows;
using Table = std::vector<std::vector<double>>;

constexpr int kVars = 9;

Table Correlations(const Table& cases) {
  const std::size_t p = cases[0].size(), n = cases.size();
  std::vector<double> mean(p, 0.0);
  for (const auto& c : cases)
    for (std::size_t j = 0; j < p; ++j) mean[j] += c[j] / static_cast<double>(n);
  Table cov(p, std::vector<double>(p, 0.0));
  for (const auto& c : cases)
    for (std::size_t i = 0; i < p; ++i)
      for (std::size_t j = 0; j < p; ++j) cov[i][j] += (c[i] - mean[i]) * (c[j] - mean[j]);
  Table r(p, std::vector<double>(p));
  for (std::size_t i = 0; i < p; ++i)
    for (std::size_t j = 0; j < p; ++j) r[i][j] = cov[i][j] / std::sqrt(cov[i][i] * cov[j][j]);
  return r;
}

// Lower-triangular L with R = L·Lᵀ, row i = variable i.
Table Cholesky(const Table& r) {
  const std::size_t p = r.size();
  Table l(p, std::vector<double>(p, 0.0));
  for (std::size_t i = 0; i < p; ++i)
    for (std::size_t j = 0; j <= i; ++j) {
      double s = r[i][j];
      for (std::size_t k = 0; k < j; ++k) s -= l[i][k] * l[j][k];
      l[i][j] = i == j ? std::sqrt(s) : s / l[j][j];
    }
  return l;
}

// Raw Varimax Σⱼ[Σᵢ l⁴ − (Σᵢ l²)²/p] over the given axes (columns).
double VarimaxValue(const Rows& rows, bool kaiser) {
  const std::size_t axes = rows[0].size();
  double total = 0.0;
  for (std::size_t a = 0; a < axes; ++a) {
    double s2 = 0.0, s4 = 0.0;
    for (const auto& r : rows) {
      double h = 0.0;
      for (double e : r) h += e * e;
      const double l = kaiser ? r[a] / std::sqrt(h) : r[a];
      s2 += l * l;
      s4 += l * l * l * l;
    }
    total += s4 - s2 * s2 / static_cast<double>(rows.size());
  }
  return total;
}

double QuartimaxValue(const Rows& rows, bool) {
  double s = 0.0;
  for (const auto& r : rows)
    for (double e : r) s += e * e * e * e;
  return s;
}

class Holzinger : public NumericsTest {
 protected:
  void SetUp() override {
    NumericsTest::SetUp();
    chol_ = ReadCsv(DataPath("holzinger9_chol.csv"), true);
    pca_ = ReadCsv(DataPath("holzinger9_pca_loadings.csv"), true);
    ASSERT_EQ(chol_.size(), static_cast<std::size_t>(kVars));
    ASSERT_EQ(pca_.size(), static_cast<std::size_t>(kVars));
  }
  // Turning any pair of rotated axes by ±δ does not raise the criterion.
  void ExpectNoPairImproves(double (*value)(const Rows&, bool), bool kaiser) {
    const Rows end = Snapshot();
    const double best = value(end, kaiser);
    const std::size_t axes = end[0].size();
    for (std::size_t a = 0; a < axes; ++a)
      for (std::size_t b = a + 1; b < axes; ++b)
        for (double delta : {1e-5, -1e-5, 1e-2, -1e-2}) {
          Rows t = end;
          for (auto& r : t) {
            const double x = r[a], y = r[b];
            r[a] = std::cos(delta) * x - std::sin(delta) * y;
            r[b] = std::sin(delta) * x + std::cos(delta) * y;
          }
          EXPECT_LE(value(t, kaiser), best + 1e-13) << a << "," << b << " δ=" << delta;
        }
  }
  Table chol_, pca_;
};

TEST_F(Holzinger, CorrelationsAndTheirFactorFromTheRawScores) {
  const Table cases = ReadCsv(DataPath("holzinger9.csv"), false);
  ASSERT_EQ(cases.size(), 301u);
  const Table r = Correlations(cases);
  const Table reference = ReadCsv(DataPath("holzinger9_cor.csv"), true);
  for (int i = 0; i < kVars; ++i)
    for (int j = 0; j < kVars; ++j) EXPECT_NEAR(r[i][j], reference[i][j], 1e-12);
  const Table l = Cholesky(r);
  for (int i = 0; i < kVars; ++i)
    for (int j = 0; j < kVars; ++j) EXPECT_NEAR(l[i][j], chol_[i][j], 1e-12);
}

TEST_F(Holzinger, PrincipalAxesGiveTheEigenvaluesAndComponents) {
  Load(chol_);
  PrincipalAxesRotation(set());
  const Table eigen = ReadCsv(DataPath("holzinger9_pca_eigenvalues.csv"), true);
  set().sumsDirty = true;
  UpdateSums(set().loadings);
  for (int a = 1; a <= kVars; ++a) EXPECT_NEAR(set().axisSumSq[a], eigen[a - 1][0], 1e-12) << a;
  for (int a = 1; a <= kVars; ++a)
    for (int b = a + 1; b <= kVars; ++b) {
      double cross = 0.0;
      for (int v = 1; v <= kVars; ++v) cross += L(a, v) * L(b, v);
      EXPECT_NEAR(cross, 0.0, 1e-9);  // turns below 1e-9 rad are left
    }
  ExpectSameColumns(Snapshot(), pca_, 1e-8);
}

TEST_F(Holzinger, PrincipalAxesOfAMarkedPart) {
  // Variables 2 and 7 unmarked, axis 4 unmarked: the marked axes become orthogonal over the
  // marked variables and carry the eigenvalues of the marked part's product matrix.
  Load(chol_);
  set().varMarks[2] = set().varMarks[7] = 0;
  set().axisMarks[4] = 0;
  PrincipalAxesRotation(set());
  for (int a = 1; a <= kVars; ++a)
    for (int b = a + 1; b <= kVars; ++b) {
      if (a == 4 || b == 4) continue;
      double cross = 0.0;
      for (int v = 1; v <= kVars; ++v)
        if (set().varMarks[v]) cross += L(a, v) * L(b, v);
      EXPECT_NEAR(cross, 0.0, 1e-9) << a << "," << b;  // turns below 1e-9 rad are left
    }
  for (int v = 1; v <= kVars; ++v) EXPECT_EQ(L(4, v), chol_[v - 1][3]);
}

TEST_F(Holzinger, VarimaxRawMatchesTheReference) {
  Load(FirstColumns(pca_, 3));
  VarimaxRotation(set());
  ExpectSameColumns(Snapshot(), ReadCsv(DataPath("holzinger9_varimax_raw.csv"), true), 1e-8);
  EXPECT_NEAR(VarimaxValue(Snapshot(), false), 2.39280540244029, 1e-9);
  ExpectNoPairImproves(&VarimaxValue, false);
}

TEST_F(Holzinger, VarimaxKaiserMatchesTheReference) {
  Load(FirstColumns(pca_, 3));
  set().options.rotKaiser = true;
  VarimaxRotation(set());
  ExpectSameColumns(Snapshot(), ReadCsv(DataPath("holzinger9_varimax_kaiser.csv"), true), 1e-8);
  EXPECT_NEAR(VarimaxValue(Snapshot(), true), 4.6939754566319, 1e-9);
  ExpectNoPairImproves(&VarimaxValue, true);
}

TEST_F(Holzinger, QuartimaxMatchesTheReference) {
  Load(FirstColumns(pca_, 3));
  QuartimaxRotation(set());
  ExpectSameColumns(Snapshot(), ReadCsv(DataPath("holzinger9_quartimax_raw.csv"), true), 1e-8);
  EXPECT_NEAR(QuartimaxValue(Snapshot(), false), 3.86647652211205, 1e-9);
  ExpectNoPairImproves(&QuartimaxValue, false);
}

TEST_F(Holzinger, VarimaxOfTheFullFactorAlsoConverges) {
  // All nine axes from the triangular start, with every variable marked.
  Load(chol_);
  VarimaxRotation(set());
  EXPECT_LT(rotationState().iteration, 60);
  ExpectNoPairImproves(&VarimaxValue, false);
}

// Every rotation command keeps each variable's length (over all axes, inserted ones too).
TEST_F(Holzinger, EveryRotationKeepsTheVariableLengths) {
  for (const RotationKindInfo& info : rotationKinds()) {
    InitAnalysisSet();
    Load(chol_);
    set().axisMarks[9] = 0;  // an unmarked axis along, where the command allows it
    if (info.kind == RotationKind::ProportionalCommunalities ||
        info.kind == RotationKind::EqualCommunalities ||
        info.kind == RotationKind::DoubleSpaceAngles || info.kind == RotationKind::HalveSpaceAngles)
      set().axisMarks[9] = 1;  // these need at least as many marked axes as variables
    // Max Korrelation has no overall criterion: on more than two axes of these data its pair
    // turns repeat with period two and the sweeps end only on ESC (so do those of "Wählbare
    // Achsenzahl" for odd q). One pair converges.
    if (info.kind == RotationKind::MaxCorrelation)
      for (int a = 3; a <= kVars; ++a) set().axisMarks[a] = 0;
    testing::uiRecord().answers = {std::string("1")};
    if (info.kind == RotationKind::ChosenAxes) testing::uiRecord().answers = {std::string("4")};
    const std::vector<double> before = Lengths();
    if (info.kind == RotationKind::Hand) HandRotate(set(), 10.0);
    else RunRotation(set(), info.kind);
    const std::vector<double> after = Lengths();
    for (int v = 1; v <= kVars; ++v) EXPECT_NEAR(after[v], before[v], 1e-12) << info.menuEntry << " v" << v;
    EXPECT_TRUE(testing::uiRecord().warnings.empty()) << info.menuEntry;
  }
}

}  // namespace
}  // namespace zk::numerics
