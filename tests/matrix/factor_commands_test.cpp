// The factor-analysis commands on the live set: the model and oblique sub-analyses hold what R
// gives on the Holzinger sample, the parent comes back unchanged, the Tests lines see the
// solution they belong to, and bad input ends in a note with nothing opened.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <functional>

#include "dataset/data_source.h"
#include "matrix/factor_commands.h"
#include "matrix/sub_analysis.h"
#include "matrix_fixture.h"
#include "platform/cp437.h"
#include "tests/numerics/numerics_fixture.h"
#include "tests/numerics/statistics_fixture.h"
#include "tui/key_input.h"
#include "tui/messages.h"

namespace zk {
namespace {

using numerics::testing::DataPath;
using numerics::testing::ReadCsv;
using Table = std::vector<std::vector<double>>;

// What a sub-analysis showed: its title, level, row names and matrix (rows × axes).
struct Shown {
  std::string title;
  int level = 0;
  std::vector<std::string> names;
  Table rows;
};

std::vector<Shown>& shown() {
  static std::vector<Shown> list;
  return list;
}
// Run inside the next sub-analysis (then cleared), e.g. a Tests line.
std::function<void()>& inside() {
  static std::function<void()> f;
  return f;
}

// Stands in for the main loop, which runs one level deeper.
void RecordingLoop(int, int, LoadingMatrix&) {
  AnalysisSet& s = analysisSet();
  ++s.level;
  Shown sh{s.title.str(), s.level, {}, {}};
  for (int v = 1; v <= s.varCount; ++v) {
    sh.names.push_back(s.varNames[v].str());
    std::vector<double> row;
    for (int a = 1; a <= s.axisCount; ++a) row.push_back(s.loadings[a][v]);
    sh.rows.push_back(row);
  }
  shown().push_back(sh);
  if (inside()) {
    auto f = std::move(inside());
    inside() = nullptr;
    f();
  }
  --s.level;
}

class FactorCommands : public test::MatrixFixture {
 protected:
  void SetUp() override {
    MatrixFixture::SetUp();
    shown().clear();
    inside() = nullptr;
    RegisterMainMenuLoop(RecordingLoop);
  }
  void TearDown() override {
    RegisterMainMenuLoop(nullptr);
    MatrixFixture::TearDown();
  }
  // The Holzinger correlations as their triangular factor, the first `marked` axes marked.
  void loadHolzinger(int marked) {
    loadRows(ReadCsv(DataPath("holzinger9_chol.csv"), true));
    AnalysisSet& s = analysisSet();
    for (int a = marked + 1; a <= s.axisCount; ++a) s.axisMarks[a] = 0;
    s.caseCount = 301;
    BuildMarkedLists();
  }
  bool messageHas(const std::string& utf8) const {
    for (const std::string& m : messages)
      if (m.find(cp(utf8)) != std::string::npos) return true;
    return false;
  }
  std::string allMessages() const {
    std::string all;
    for (const std::string& m : messages) all += m + "\n";
    return all;
  }
};

TEST_F(FactorCommands, PafOpensItsLoadingsAndLeavesTheParent) {
  loadHolzinger(3);
  const std::vector<double> before = axis(1);
  RunFactorModel(numerics::FactorMethod::Paf);
  ASSERT_EQ(shown().size(), 1u);
  const Shown& sub = shown()[0];
  EXPECT_EQ(sub.title, "PAF 3 Faktoren");
  EXPECT_EQ(sub.level, 1);
  ASSERT_EQ(sub.rows.size(), 9u);
  ASSERT_EQ(sub.rows[0].size(), 3u);
  EXPECT_EQ(sub.names[0], "V1");
  const Table ref = ReadCsv(DataPath("holzinger9_paf.csv"), true);
  for (int v = 0; v < 9; ++v) {
    double h2 = 0.0;
    for (double l : sub.rows[v]) h2 += l * l;
    EXPECT_NEAR(h2, ref[v][3], 1e-6) << "x" << v + 1;
  }
  EXPECT_TRUE(messageHas("PAF 3 Faktoren")) << allMessages();
  EXPECT_TRUE(messageHas("RMSR = ")) << allMessages();
  // The parent is back as it was.
  EXPECT_EQ(analysisSet().level, 0);
  EXPECT_EQ(analysisSet().axisCount, 9);
  EXPECT_EQ(axis(1), before);
}

TEST_F(FactorCommands, MlShowsItsFitAndModellguteShowsItAgain) {
  loadHolzinger(3);
  inside() = [] {
    AnalysisSet& s = analysisSet();
    ShowModelFit(s.loadings);
    RunResiduals(s.loadings);  // in the model: diagonal 0
    // Variables x1 and x2 change places: the residuals follow them by name.
    for (int a = 1; a <= s.axisCount; ++a) std::swap(s.loadings[a][1], s.loadings[a][2]);
    std::swap(s.varNames[1], s.varNames[2]);
    RunResiduals(s.loadings);
  };
  RunFactorModel(numerics::FactorMethod::Ml);
  ASSERT_EQ(shown().size(), 3u);
  const auto swapped = [](int i) { return i == 0 ? 1 : i == 1 ? 0 : i; };
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j) EXPECT_NEAR(shown()[2].rows[i][j], shown()[1].rows[swapped(i)][swapped(j)], 1e-15);
  EXPECT_EQ(shown()[0].title, "ML 3 Faktoren");
  for (const char* want : {"Chi² = 22.38", "df = 12", "p = 0.0335", "RMSEA = 0.0535", "TLI = 0.9639", "BIC = -46.11"})
    EXPECT_TRUE(messageHas(want)) << want << "\n" << allMessages();
  ASSERT_EQ(messages.size(), 2u);
  // Modellgüte repeats the fit; the result message adds the keys that open its table or not.
  EXPECT_EQ(messages[0], messages[1] + "\\ \\" + tui::kResultMessageKeys);
  EXPECT_TRUE(messageHas("9 Variablen, 301 Fälle")) << allMessages();
  const Shown& residuals = shown()[1];
  EXPECT_EQ(residuals.title, "Residuen");
  ASSERT_EQ(residuals.rows.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(residuals.rows[i][i], 0.0);
    for (int j = 0; j < 9; ++j) EXPECT_LT(std::fabs(residuals.rows[i][j]), 0.1);
  }
}

TEST_F(FactorCommands, MlTestsWithTheReadersCasesBeyondTheSetsCount) {
  // A table of 40 000 cases: the set's count is the reader's, not cut at 32767.
  loadHolzinger(3);
  AnalysisSet& s = analysisSet();
  s.caseCount = 40000;
  DataSource& src = dataSource();
  src.kind = SourceKind::Table;
  src.varCount = 9;
  src.correlation = numerics::testing::HolzingerCorrelation();
  for (int v = 1; v <= 9; ++v) src.varNames.push_back(s.varNames[v].str());
  RunFactorModel(numerics::FactorMethod::Ml);
  // (N − 1 − (2p + 5)/6 − 2k/3) · objective with factanal's objective 0.0760688857391756
  EXPECT_TRUE(messageHas("Chi² = 3042.24")) << allMessages();
}

TEST_F(FactorCommands, ResidualsOfComponentsKeepTheUniquenessOnTheDiagonal) {
  loadHolzinger(9);
  RunResiduals(analysisSet().loadings);  // all axes: R − LLᵀ = 0
  ASSERT_EQ(shown().size(), 1u);
  for (const auto& row : shown()[0].rows)
    for (double e : row) EXPECT_NEAR(e, 0.0, 1e-12);
  shown().clear();
  loadHolzinger(1);  // one axis: the diagonal is 1 − l²
  const std::vector<double> first = axis(1);
  RunResiduals(analysisSet().loadings);
  ASSERT_EQ(shown().size(), 1u);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(shown()[0].rows[i][i], 1.0 - first[i] * first[i], 1e-12);
}

TEST_F(FactorCommands, ObliminWithItsFactorCorrelationsAndStructure) {
  loadRows(numerics::testing::ReadCsv(DataPath("holzinger9_pca_loadings.csv"), true));
  AnalysisSet& s = analysisSet();
  for (int a = 4; a <= s.axisCount; ++a) s.axisMarks[a] = 0;
  BuildMarkedLists();
  inside() = [] {
    inside() = [] {  // inside Φ: the lines belong to the oblique solution one level up
      RunFactorCorrelations(analysisSet().loadings);
    };
    RunFactorCorrelations(analysisSet().loadings);
    RunStructureMatrix(analysisSet().loadings);
  };
  RunObliqueRotation(numerics::ObliqueKind::Oblimin);
  ASSERT_EQ(shown().size(), 3u);
  EXPECT_EQ(shown()[0].title, "Oblimin-Muster (Gamma=0)");
  EXPECT_EQ(shown()[1].title, "Faktorkorrelationen");
  EXPECT_EQ(shown()[1].level, 2);
  EXPECT_EQ(shown()[1].names, (std::vector<std::string>{"F1", "F2", "F3"}));
  const Table phi = ReadCsv(DataPath("holzinger9_oblimin_phi.csv"), true);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(shown()[1].rows[i][j], phi[i][j], 1e-5);
  EXPECT_TRUE(messageHas("der 11 Starts erreicht")) << allMessages();
  EXPECT_TRUE(messageHas("gehört zu einer schiefwinkligen")) << allMessages();  // inside Φ
  const Shown& structure = shown()[2];
  EXPECT_EQ(structure.title, "Strukturmatrix");
  ASSERT_EQ(structure.rows.size(), 9u);
  // structure = pattern · Φ
  for (int v = 0; v < 9; ++v)
    for (int j = 0; j < 3; ++j) {
      double e = 0.0;
      for (int f = 0; f < 3; ++f) e += shown()[0].rows[v][f] * phi[f][j];
      EXPECT_NEAR(structure.rows[v][j], e, 1e-5);
    }
}

TEST_F(FactorCommands, PromaxAndTargetTitlesFollowTheSettings) {
  loadHolzinger(3);
  factorSettings().promaxPower = 3;
  RunObliqueRotation(numerics::ObliqueKind::Promax);
  RunObliqueRotation(numerics::ObliqueKind::Target);  // no file named: the target from the matrix
  ASSERT_EQ(shown().size(), 2u);
  EXPECT_EQ(shown()[0].title, "Promax-Muster (m=3)");
  EXPECT_EQ(shown()[1].title, "Ziel-Muster (Procrustes)");
  EXPECT_EQ(ObliqueTitle(numerics::ObliqueKind::Geomin, factorSettings()), cp("Geomin-Muster (ε=0.01)"));
}

TEST_F(FactorCommands, ANonConvergingHeywoodModelIsNamedAndStillShown) {
  // Correlations of 8 random cases of 6 variables: two PAF factors drive x1's communality past
  // 1 and do not settle within the iteration limit.
  const double r[36] = {
      1, 0.31616036372175865, -0.52229312613896683, 0.09700427613022361, -0.047283385268593298, 0.56974613954627107,
      0.31616036372175865, 1, 0.42932143444029314, 0.18417074467019287, -0.16031660856150709, 0.23203158371109922,
      -0.52229312613896683, 0.42932143444029314, 1, -0.062260443153307629, 0.14709448477132775, -0.19113677467698301,
      0.09700427613022361, 0.18417074467019287, -0.062260443153307629, 1, -0.19306541535518251, 0.39034392964752496,
      -0.047283385268593298, -0.16031660856150709, 0.14709448477132775, -0.19306541535518251, 1, -0.22385285296121268,
      0.56974613954627107, 0.23203158371109922, -0.19113677467698301, 0.39034392964752496, -0.22385285296121268, 1};
  const Eigen::MatrixXd l = Eigen::Map<const Eigen::Matrix<double, 6, 6, Eigen::RowMajor>>(r).llt().matrixL();
  Table rows(6, std::vector<double>(6));
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) rows[i][j] = l(i, j);
  loadRows(rows);
  for (int a = 3; a <= 6; ++a) analysisSet().axisMarks[a] = 0;
  RunFactorModel(numerics::FactorMethod::Paf);
  EXPECT_TRUE(messageHas("Nicht konvergiert nach 10000 Iterationen")) << allMessages();
  EXPECT_TRUE(messageHas("Heywood-Fall (Kommunalität ≥ 1): V")) << allMessages();
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].title, "PAF 2 Faktoren");
}

TEST_F(FactorCommands, BadInputEndsInANoteAndOpensNothing) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::function<void()> run;
    const char* note;
  };
  const Case cases[] = {
      {"k = p", [&] { loadHolzinger(9); }, [] { RunFactorModel(numerics::FactorMethod::Paf); }, "Zahl der Faktoren"},
      {"k = 0", [&] { loadHolzinger(0); }, [] { RunFactorModel(numerics::FactorMethod::Minres); }, "Achsen: 0"},
      {"one axis for a rotation", [&] { loadHolzinger(1); }, [] { RunObliqueRotation(numerics::ObliqueKind::Oblimin); },
       "mindestens 2"},
      {"not a factorisation", [&] { loadRows({{0.5, 0.1}, {0.2, 0.3}, {0.4, 0.4}}); },
       [] { RunFactorModel(numerics::FactorMethod::Paf); }, ""},
      // Four unit vectors in a plane: R = LLᵀ has rank 2.
      {"singular R for ML", [&] { loadRows({{1, 0}, {0, 1}, {0.6, 0.8}, {0.8, 0.6}}); analysisSet().axisMarks[2] = 0; },
       [] { RunFactorModel(numerics::FactorMethod::Ml); }, "positiv definite"},
      {"Phi outside an oblique solution", [&] { loadHolzinger(3); },
       [] { RunFactorCorrelations(analysisSet().loadings); }, "schiefwinkligen"},
  };
  for (const Case& c : cases) {
    messages.clear();
    shown().clear();
    InitAnalysisSet();
    c.prepare();
    c.run();
    EXPECT_TRUE(shown().empty()) << c.what;
    ASSERT_EQ(messages.size(), 1u) << c.what;
    EXPECT_NE(messages[0].find(cp(c.note)), std::string::npos) << c.what << ": " << messages[0];
  }
}

TEST_F(FactorCommands, EscapeDuringTheIterationOpensNothing) {
  loadHolzinger(3);
  for (auto run : {+[] { RunFactorModel(numerics::FactorMethod::Ml); },
                   +[] { RunObliqueRotation(numerics::ObliqueKind::Geomin); },
                   +[] { RunObliqueRotation(numerics::ObliqueKind::Promax); }}) {
    tui::PushKey(27, 1);
    run();
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(messages.empty()) << allMessages();
    EXPECT_EQ(analysisSet().level, 0);
  }
}

}  // namespace
}  // namespace zk
