// Which correlation matrix the tests get: the reader's while it describes the live variables
// (in any order, covariances scaled), L·L' of a factorisation otherwise, a note when neither.
#include <gtest/gtest.h>

#include "dataset/data_source.h"
#include "numerics/correlation_source.h"
#include "numerics_fixture.h"

namespace zk::numerics {
namespace {

using testing::NumericsTest;
using testing::Rows;

// A factorisation of R = [[1, .6, .3], [.6, 1, .2], [.3, .2, 1]] (lower triangular).
Rows TriangularStart() {
  const double l21 = 0.6, l22 = 0.8, l31 = 0.3, l32 = (0.2 - 0.6 * 0.3) / 0.8;
  const double l33 = std::sqrt(1.0 - l31 * l31 - l32 * l32);
  return {{1.0, 0.0, 0.0}, {l21, l22, 0.0}, {l31, l32, l33}};
}

class CorrelationSourceTest : public NumericsTest {
 protected:
  // The reader's record of a load of V1..V3 with the given (row-major) matrix.
  void KeepReader(const std::vector<double>& m) {
    DataSource& src = dataSource();
    src.kind = SourceKind::RawPair;
    src.varCount = 3;
    src.correlation = m;
    analysisSet().caseCount = 50;
    src.varNames = {"V1", "V2", "V3"};
  }
  bool Live(std::vector<double>& r, std::string& note) {
    int p = 0;
    const bool ok = LiveCorrelation(r, p, note);
    if (ok) {
      EXPECT_EQ(p, set().varCount);
    }
    return ok;
  }
};

const std::vector<double> kReaderR = {1.0, 0.5, 0.4, 0.5, 1.0, 0.1, 0.4, 0.1, 1.0};

TEST_F(CorrelationSourceTest, NothingLoadedGivesANote) {
  std::vector<double> r;
  std::string note;
  EXPECT_FALSE(Live(r, note));
  EXPECT_NE(note.find("kein Datensatz"), std::string::npos);
}

TEST_F(CorrelationSourceTest, ReproducedFromAFactorisation) {
  Load(TriangularStart());
  std::vector<double> r;
  std::string note;
  ASSERT_TRUE(Live(r, note));
  EXPECT_EQ(LiveCorrelationOrigin(), CorrelationOrigin::Reproduced);
  const double want[] = {1.0, 0.6, 0.3, 0.6, 1.0, 0.2, 0.3, 0.2, 1.0};
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(r[static_cast<std::size_t>(k)], want[k], 1e-15) << k;
}

// Loadings that do not reproduce a unit diagonal: each row is why the note is right.
TEST_F(CorrelationSourceTest, NoFactorisationGivesTheNote) {
  const Rows cases[] = {
      {{1.0, 0.0}, {0.6, 0.8}, {0.3, 0.2}},      // an axis deleted: diagonal below 1
      {{0.9, 0.0}, {0.6, 0.7}, {0.3, 0.9}},      // communalities split off
      {{2.0, 0.0}, {1.2, 1.6}, {0.0, 3.0}},      // covariance loadings
      {{1.0, 0.0}, {0.6, 0.8}, {0.3, 0.95394}},  // off by more than the tolerance
  };
  for (const Rows& rows : cases) {
    InitAnalysisSet();
    Load(rows);
    std::vector<double> r;
    std::string note;
    EXPECT_FALSE(Live(r, note)) << rows[2][1];
    EXPECT_NE(note.find("Faktorisierung"), std::string::npos);
  }
}

TEST_F(CorrelationSourceTest, ReaderMatrixWhileItDescribesTheVariables) {
  Load(TriangularStart());
  KeepReader(kReaderR);
  std::vector<double> r;
  std::string note;
  ASSERT_TRUE(Live(r, note));
  EXPECT_EQ(LiveCorrelationOrigin(), CorrelationOrigin::Reader);
  EXPECT_EQ(r, kReaderR);

  // A sort permutes the variables: the matrix follows the names.
  std::swap(set().varNames[1], set().varNames[3]);
  ASSERT_TRUE(Live(r, note));
  EXPECT_EQ(LiveCorrelationOrigin(), CorrelationOrigin::Reader);
  EXPECT_DOUBLE_EQ(r[1], 0.1);  // V3–V2
  EXPECT_DOUBLE_EQ(r[2], 0.4);  // V3–V1
  EXPECT_DOUBLE_EQ(r[5], 0.5);  // V2–V1
}

TEST_F(CorrelationSourceTest, CovarianceLoadIsScaledToCorrelations) {
  Load(TriangularStart());
  KeepReader({4.0, 1.0, 0.8, 1.0, 1.0, 0.1, 0.8, 0.1, 1.0});
  std::vector<double> r;
  std::string note;
  ASSERT_TRUE(Live(r, note));
  EXPECT_DOUBLE_EQ(r[0], 1.0);
  EXPECT_DOUBLE_EQ(r[1], 0.5);
  EXPECT_DOUBLE_EQ(r[2], 0.4);
}

// When the live variables are no longer the reader's, L·L' is used.
TEST_F(CorrelationSourceTest, ChangedVariablesFallBackToTheFactorisation) {
  struct Case {
    const char* why;
    void (*change)(AnalysisSet&);
  };
  const Case cases[] = {
      {"renamed", [](AnalysisSet& s) { s.varNames[2] = "NEU"; }},
      {"in a sub-analysis", [](AnalysisSet& s) { s.level = 2; }},
      {"a name twice", [](AnalysisSet& s) { s.varNames[2] = "V1"; }},
  };
  for (const Case& c : cases) {
    InitAnalysisSet();
    Load(TriangularStart());
    KeepReader(kReaderR);
    c.change(set());
    std::vector<double> r;
    std::string note;
    ASSERT_TRUE(Live(r, note)) << c.why;
    EXPECT_EQ(LiveCorrelationOrigin(), CorrelationOrigin::Reproduced) << c.why;
    EXPECT_NEAR(r[1], 0.6, 1e-15) << c.why;
  }
  // A variable deleted: the count differs.
  InitAnalysisSet();
  Load({{1.0, 0.0}, {0.6, 0.8}});
  KeepReader(kReaderR);
  std::vector<double> r;
  std::string note;
  ASSERT_TRUE(Live(r, note));
  EXPECT_EQ(LiveCorrelationOrigin(), CorrelationOrigin::Reproduced);
  EXPECT_EQ(r.size(), 4u);
}

}  // namespace
}  // namespace zk::numerics
