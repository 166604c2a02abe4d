// The factor-analysis commands on the live set: the model and oblique sub-analyses hold what R
// gives on the Holzinger sample, the parent comes back unchanged, the Tests lines see the
// solution they belong to, and bad input ends in a note with nothing opened.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <functional>

#include "dataset/data_source.h"
#include "dataset/history.h"
#include "dataset/run_state.h"
#include "matrix/factor_commands.h"
#include "matrix/sub_analysis.h"
#include "matrix_fixture.h"
#include "numerics/correlation_source.h"
#include "numerics/engine_ui.h"
#include "numerics/rotation_frame.h"
#include "numerics/rotation_kinds.h"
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
  // Copied while the sub-analysis is open, since the set holds the parent again afterwards. The
  // rows count from 0, the set from 1.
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
  // Stored before the inner step runs, so a sub-analysis comes before those opened from within it:
  // index 0 is the outer one.
  shown().push_back(sh);
  if (inside()) {
    // Taken out and cleared before the call. Otherwise each sub-analysis opened by f would run f
    // again without end; clearing it afterwards would wipe a new step that f may have set for the
    // next level.
    auto f = std::move(inside());
    inside() = nullptr;
    f();
  }
  --s.level;
}

// The prompts asked, with the text each offered.
std::vector<std::pair<std::string, std::string>>& prompts() {
  static std::vector<std::pair<std::string, std::string>> list;
  return list;
}

class FactorCommands : public test::MatrixFixture {
 protected:
  void SetUp() override {
    MatrixFixture::SetUp();
    shown().clear();
    inside() = nullptr;
    RegisterMainMenuLoop(RecordingLoop);
    // "Anzahl Faktoren:" is answered with what it offers, and what was offered is kept.
    prompts().clear();
    numerics::engineUi().inputValue = [](std::string& text, std::string_view prompt, int, int, int) {
      prompts().push_back({std::string(prompt), text});
      return true;
    };
  }
  void TearDown() override {
    numerics::ResetEngineUi();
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
  EXPECT_FALSE(messageHas("mindestens 0.005")) << allMessages();
  messages.clear();
  shown().clear();
  RunFactorModel(numerics::FactorMethod::Minres);
  EXPECT_TRUE(messageHas("Einzelrestvarianzen (Uniqueness) mindestens 0.005, wie bei ML.")) << allMessages();
  shown().clear();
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
  // Away from a factor model no uniqueness is fitted, so the part of each variable that the marked
  // axis does not explain stays on the diagonal.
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
    // Set while the outer step runs, hence picked up by the next sub-analysis, the one with Φ. The
    // call in there only writes a note, which is why three sub-analyses are expected and not four.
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
  // The pattern is at level 1, and its factor correlations open one level below it.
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
      // The expected value combines the pattern as shown with the reference Φ, so the structure is
      // checked independently of the Φ that the program computed.
      for (int f = 0; f < 3; ++f) e += shown()[0].rows[v][f] * phi[f][j];
      EXPECT_NEAR(structure.rows[v][j], e, 1e-5);
    }
}

// What a test reads of the live level: its loadings, row-major.
std::vector<double> LivePattern() {
  const AnalysisSet& s = analysisSet();
  std::vector<double> a;
  for (int v = 1; v <= s.varCount; ++v)
    for (int f = 1; f <= s.axisCount; ++f) a.push_back(s.loadings[f][v]);
  return a;
}
// P·Φ·Pᵀ (p × p) of a row-major p × k pattern.
std::vector<double> Reproduced(const std::vector<double>& pattern, const std::vector<double>& phi, int p, int k) {
  std::vector<double> out(static_cast<std::size_t>(p * p), 0.0);
  for (int i = 0; i < p; ++i)
    for (int j = 0; j < p; ++j)
      for (int a = 0; a < k; ++a)
        for (int b = 0; b < k; ++b) out[i * p + j] += pattern[i * k + a] * phi[a * k + b] * pattern[j * k + b];
  return out;
}
double MaxDifference(const std::vector<double>& x, const std::vector<double>& y) {
  double d = x.size() == y.size() ? 0.0 : 1e300;
  for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) d = std::max(d, std::fabs(x[i] - y[i]));
  return d;
}
std::vector<double> Flat(const Table& rows) {
  std::vector<double> out;
  for (const auto& row : rows) out.insert(out.end(), row.begin(), row.end());
  return out;
}

// After Oblimin a hand turn and a Varimax carry Φ along: P·Φ·Pᵀ, the structure P·Φ and the
// residuals stay what the rotation gave, and the title says the pattern was rotated further. An
// edited value drops Φ with a note; undo brings it back with the pattern, redo drops it again.
TEST_F(FactorCommands, PhiIsCarriedThroughRotationsOfThePattern) {
  loadRows(numerics::testing::ReadCsv(DataPath("holzinger9_pca_loadings.csv"), true));
  AnalysisSet& parent = analysisSet();
  for (int a = 4; a <= parent.axisCount; ++a) parent.axisMarks[a] = 0;
  BuildMarkedLists();
  struct Seen {
    std::vector<double> p0, phi0, p, phi, structureShown, phiShown;
    std::string titleBefore, titleAfter, titleEdited, noteEdited;
    bool droppedAfterEdit = false, backAfterUndo = false, droppedAfterRedo = false;
    std::vector<double> phiAfterUndo;
  } seen;
  inside() = [&seen] {
    AnalysisSet& s = analysisSet();
    bool dropped = false;
    seen.p0 = LivePattern();
    ASSERT_TRUE(LevelFactorCorrelations(seen.phi0, dropped));
    seen.titleBefore = LevelTitle();
    RunResiduals(s.loadings);  // shown()[1]
    {
      const StepScope step("Hand");
      numerics::ApplyPlaneRotation(s, 1, 2, std::cos(0.35), std::sin(0.35));
    }
    {
      const StepScope step("Varimax");
      numerics::RunRotation(s, numerics::RotationKind::Varimax);
    }
    seen.p = LivePattern();
    ASSERT_TRUE(LevelFactorCorrelations(seen.phi, dropped));
    seen.titleAfter = LevelTitle();
    RunFactorCorrelations(s.loadings);  // shown()[2]
    RunStructureMatrix(s.loadings);     // shown()[3]
    RunResiduals(s.loadings);           // shown()[4]
    {
      const StepScope step("Wert");
      s.loadings[1][1] += 0.05;
    }
    std::vector<double> none;
    seen.droppedAfterEdit = !LevelFactorCorrelations(none, dropped) && dropped;
    seen.titleEdited = LevelTitle();
    seen.noteEdited = tui::PostedStatusNote();
    RunFactorCorrelations(s.loadings);  // a note, nothing shown
    std::string message;
    ASSERT_TRUE(UndoStep(message));
    seen.backAfterUndo = LevelFactorCorrelations(seen.phiAfterUndo, dropped);
    ASSERT_TRUE(RedoStep(message));
    seen.droppedAfterRedo = !LevelFactorCorrelations(none, dropped) && dropped;
  };
  RunObliqueRotation(numerics::ObliqueKind::Oblimin);
  ASSERT_EQ(shown().size(), 5u) << allMessages();
  const int p = 9, k = 3;
  EXPECT_GT(MaxDifference(seen.p, seen.p0), 0.01) << "the pattern did change";
  EXPECT_LT(MaxDifference(Reproduced(seen.p, seen.phi, p, k), Reproduced(seen.p0, seen.phi0, p, k)), 1e-12);
  EXPECT_LT(MaxDifference(Flat(shown()[2].rows), seen.phi), 1e-15);
  // The structure shown is the pattern now times the carried Φ, and S·Φ⁻¹·Sᵀ = P·Φ·Pᵀ.
  const Eigen::Map<const Eigen::Matrix<double, 9, 3, Eigen::RowMajor>> pattern(seen.p.data());
  const Eigen::Map<const Eigen::Matrix<double, 3, 3, Eigen::RowMajor>> phi(seen.phi.data());
  const Eigen::Matrix<double, 9, 3> structure = pattern * phi;
  const std::vector<double> shownStructure = Flat(shown()[3].rows);
  for (int v = 0; v < p; ++v)
    for (int f = 0; f < k; ++f) EXPECT_NEAR(shownStructure[v * k + f], structure(v, f), 1e-12);
  const Eigen::Matrix<double, 9, 9> back = structure * phi.inverse() * structure.transpose();
  const std::vector<double> before = Reproduced(seen.p0, seen.phi0, p, k);
  for (int i = 0; i < p; ++i)
    for (int j = 0; j < p; ++j) EXPECT_NEAR(back(i, j), before[i * p + j], 1e-12);
  // R − P·Φ·Pᵀ does not change with rotation.
  EXPECT_EQ(shown()[1].title, "Residuen");
  EXPECT_LT(MaxDifference(Flat(shown()[4].rows), Flat(shown()[1].rows)), 1e-12);
  EXPECT_EQ(seen.titleBefore, "Oblimin-Muster (Gamma=0)");
  EXPECT_EQ(seen.titleAfter, "Oblimin-Muster (Gamma=0) weitergedreht");
  EXPECT_TRUE(seen.droppedAfterEdit);
  EXPECT_EQ(seen.titleEdited, "Oblimin-Muster (Gamma=0)");
  EXPECT_NE(seen.noteEdited.find(cp("Φ verworfen")), std::string::npos) << seen.noteEdited;
  EXPECT_TRUE(messageHas("Φ gilt nicht mehr")) << allMessages();
  EXPECT_TRUE(seen.backAfterUndo);
  EXPECT_LT(MaxDifference(seen.phiAfterUndo, seen.phi), 1e-15);
  EXPECT_TRUE(seen.droppedAfterRedo);
}

// "Residuen" at every level that holds a model: rotated orthogonally or obliquely, R − P·Φ·Pᵀ is
// the model's residual matrix.
TEST_F(FactorCommands, ResidualsOfAModelStayWhenItIsRotated) {
  loadHolzinger(3);
  inside() = [] {
    AnalysisSet& s = analysisSet();
    RunResiduals(s.loadings);  // shown()[1]
    {
      const StepScope step("Varimax");
      numerics::RunRotation(s, numerics::RotationKind::Varimax);
    }
    RunResiduals(s.loadings);  // shown()[2]
    inside() = [] { RunResiduals(analysisSet().loadings); };  // shown()[4], in the Promax level [3]
    RunObliqueRotation(numerics::ObliqueKind::Promax);
  };
  RunFactorModel(numerics::FactorMethod::Ml);
  ASSERT_EQ(shown().size(), 5u) << allMessages();
  EXPECT_EQ(shown()[3].title, "Promax-Muster (m=4)");
  const std::vector<double> model = Flat(shown()[1].rows);
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(model[i * 9 + i], 0.0);
  EXPECT_LT(MaxDifference(Flat(shown()[2].rows), model), 1e-12);
  EXPECT_LT(MaxDifference(Flat(shown()[4].rows), model), 1e-10);
}

TEST_F(FactorCommands, PromaxAndTargetTitlesFollowTheSettings) {
  loadHolzinger(3);
  factorSettings().promaxPower = 3;
  RunObliqueRotation(numerics::ObliqueKind::Promax);
  // Starts from the same parent as the promax run, which must therefore have been restored when
  // that sub-analysis closed.
  RunObliqueRotation(numerics::ObliqueKind::Target);  // no file named: the target from the matrix
  ASSERT_EQ(shown().size(), 2u);
  EXPECT_EQ(shown()[0].title, "Promax-Muster (m=3)");
  EXPECT_EQ(shown()[1].title, "Ziel-Muster (Procrustes)");
  // Checks the title alone, without a rotation; 0.01 is the value in the freshly reset settings.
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
  // The set takes loadings and not correlations, so R is passed as its lower triangular factor L
  // with L·Lᵀ = R, all six axes included.
  const Eigen::MatrixXd l = Eigen::Map<const Eigen::Matrix<double, 6, 6, Eigen::RowMajor>>(r).llt().matrixL();
  Table rows(6, std::vector<double>(6));
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) rows[i][j] = l(i, j);
  loadRows(rows);
  // Leaves axes 1 and 2 marked, which asks for two factors.
  for (int a = 3; a <= 6; ++a) analysisSet().axisMarks[a] = 0;
  RunFactorModel(numerics::FactorMethod::Paf);
  EXPECT_TRUE(messageHas("Nicht konvergiert nach 10000 Iterationen")) << allMessages();
  EXPECT_TRUE(messageHas("Heywood-Fall (Kommunalität ≥ 1): V")) << allMessages();
  // Neither finding counts as bad input: the notes warn, and the loadings still open as a
  // sub-analysis.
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
      {"one marked variable", [&] { loadHolzinger(3); setMarks(analysisSet().varMarks, "100000000"); },
       [] { RunFactorModel(numerics::FactorMethod::Paf); }, "mindestens 2 markierte Variablen"},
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

// PAF, ML and Minres ask "Anzahl Faktoren:", offering the last suggestion of a parallel analysis
// or MAP test for this matrix at this level, else the marked axes (at most p − 1): right after
// a load, with every axis marked, ML asks instead of refusing.
TEST_F(FactorCommands, TheModelsAskTheNumberOfFactors) {
  const struct {
    const char* why;
    int markedAxes;
    int suggested;     // stored for this matrix first (0: none)
    bool otherMatrix;  // the suggestion was for another matrix
    const char* offered;
  } cases[] = {
      {"three marked axes", 3, 0, false, "3"},
      {"right after a load: every axis marked", 9, 0, false, "8"},
      {"no marked axis", 0, 0, false, "1"},
      {"the suggestion for this matrix", 3, 2, false, "2"},
      {"a suggestion for another matrix is not this one's", 3, 2, true, "3"},
  };
  for (const auto& c : cases) {
    ResetRunState();
    shown().clear();
    prompts().clear();
    loadHolzinger(c.markedAxes);
    std::vector<double> r;
    std::vector<int> variables;
    std::string note;
    ASSERT_TRUE(AnalysisCorrelation(r, variables, note));
    if (c.otherMatrix) r[1] = r[9] = 0.5;
    if (c.suggested) SetFactorCountSuggestion(runState(), analysisSet().level, r, c.suggested);
    RunFactorModel(numerics::FactorMethod::Ml);
    ASSERT_EQ(prompts().size(), 1u) << c.why;
    EXPECT_EQ(prompts()[0].first, "Anzahl Faktoren:") << c.why;
    EXPECT_EQ(prompts()[0].second, c.offered) << c.why;
    ASSERT_EQ(shown().size(), 1u) << c.why << allMessages();
    EXPECT_EQ(shown()[0].title, std::string("ML ") + c.offered + (c.offered == std::string("1") ? " Faktor" : " Faktoren"));
  }
  // An answer of p or more, or no whole number, is asked again with the range; ESC opens nothing.
  ResetRunState();
  shown().clear();
  prompts().clear();
  loadHolzinger(3);
  static std::vector<std::string> answers;
  answers = {"9", "2,5", "2"};
  numerics::engineUi().inputValue = [](std::string& text, std::string_view prompt, int, int, int) {
    prompts().push_back({std::string(prompt), text});
    if (answers.empty()) return false;
    text = answers.front();
    answers.erase(answers.begin());
    return true;
  };
  RunFactorModel(numerics::FactorMethod::Paf);
  ASSERT_EQ(prompts().size(), 3u);
  EXPECT_NE(prompts()[1].first.find("ganze Zahl von 1 bis 8"), std::string::npos) << prompts()[1].first;
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].title, "PAF 2 Faktoren");
  shown().clear();
  RunFactorModel(numerics::FactorMethod::Minres);  // no answers left: ESC
  EXPECT_TRUE(shown().empty());
}

TEST_F(FactorCommands, EscapeDuringTheIterationOpensNothing) {
  loadHolzinger(3);
  // The plus turns each lambda into a plain function pointer. Without it the three would have
  // different types and could not share one list.
  for (auto run : {+[] { RunFactorModel(numerics::FactorMethod::Ml); },
                   +[] { RunObliqueRotation(numerics::ObliqueKind::Geomin); },
                   +[] { RunObliqueRotation(numerics::ObliqueKind::Promax); }}) {
    // The key is queued before the command starts and is found when the iteration looks for input.
    // It is pushed anew for each command.
    tui::PushKey(27, 1);
    run();
    EXPECT_TRUE(shown().empty());
    // A cancelled run stays silent, in contrast to bad input, which ends in a note.
    EXPECT_TRUE(messages.empty()) << allMessages();
    EXPECT_EQ(analysisSet().level, 0);
  }
}

}  // namespace
}  // namespace zk
