// The derived matrices on small fixtures and on the reference data, their refusals, and the
// sub-analysis frame: the sub-set the nested main loop sees and the parent restored afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "matrix/derived_matrices.h"
#include "matrix/sub_analysis.h"
#include "matrix/variable_ops.h"
#include "platform/cp437.h"
#include "tests/matrix/matrix_fixture.h"
#include "tests/test_paths.h"

namespace zk {
namespace {

using test::MatrixFixture;
using Rows = std::vector<std::vector<double>>;

// A reference table: one row per variable, the first column (the name) dropped.
Rows readReference(const std::string& name) {
  std::ifstream in(test::referenceDir() + "/" + name);
  Rows rows;
  std::string line;
  // The first line of the table is read and discarded; the numbers start on the second.
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    std::string field;
    // Takes the name off the front of the line, so that the loop below meets only numbers for
    // stod.
    std::getline(fields, field, ',');
    rows.emplace_back();
    while (std::getline(fields, field, ',')) rows.back().push_back(std::stod(field));
  }
  return rows;
}

class Derived : public MatrixFixture {
 protected:
  // Builds the kind from the live set's marks; element(col, row) of the result.
  void build(DerivedKind kind) {
    // The build works from the lists of marked variables and axes, so these must be made anew
    // after the marks change. A failed assertion leaves only this helper, not the test that called
    // it.
    ASSERT_TRUE(BuildMarkedLists());
    ASSERT_TRUE(BuildDerivedMatrix(kind, result)) << result.note;
  }
  // Column first, then row, both counted from 1. In a standard block the column is an axis and the
  // row a variable, the same order as loadings[axis][variable].
  double at(int col, int row) const { return result.m[col][row]; }
  void expectSymmetric() const {
    // Compares for exact equality, not within a tolerance, so both halves of the matrix must carry
    // the identical double for each pair.
    for (int i = 1; i <= result.varCount; ++i)
      for (int j = 1; j <= result.varCount; ++j) EXPECT_EQ(at(i, j), at(j, i)) << i << "," << j;
  }
  DerivedMatrix result;
};

TEST_F(Derived, StandardIsTheMarkedBlock) {
  loadRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  setMarks(analysisSet().varMarks, "101");
  setMarks(analysisSet().axisMarks, "011");
  build(DerivedKind::Standard);
  EXPECT_EQ(result.axisCount, 2);
  EXPECT_EQ(result.varCount, 2);
  // Variables 1 and 3 on axes 2 and 3 remain, renumbered from 1: the rows are (2, 3) and (8, 9),
  // so column 2 of row 1 is the 3.
  EXPECT_EQ(at(1, 1), 2);
  EXPECT_EQ(at(2, 1), 3);
  EXPECT_EQ(at(1, 2), 8);
  EXPECT_EQ(at(2, 2), 9);
}

TEST_F(Derived, DisplayValuesFollowTheDisplayOptions) {
  loadRows({{0.5, 0.5}});
  AnalysisSet& s = analysisSet();
  s.stdDevs[1] = 2.0;
  s.options.showSdLength = true;
  build(DerivedKind::Standard);
  // The matrix is built from the values as displayed, not the stored loadings: 0.5 times the
  // standard deviation 2.0 gives 1.0.
  EXPECT_EQ(at(1, 1), 1.0);
}

TEST_F(Derived, CorrelationsReproduceRWithExactDiagonal) {
  loadRows(readReference("holzinger9_chol.csv"));
  const Rows r = readReference("holzinger9_cor.csv");
  build(DerivedKind::Correlations);
  ASSERT_EQ(result.varCount, 9);
  for (int i = 1; i <= 9; ++i) {
    // The diagonal must be exactly 1.0. A sum of squares divided by its own length could miss it
    // in the last digit, which is why only the other elements get a tolerance.
    EXPECT_EQ(at(i, i), 1.0);
    for (int j = 1; j <= 9; ++j) EXPECT_NEAR(at(i, j), r[i - 1][j - 1], 1e-13) << i << "," << j;
  }
  expectSymmetric();
  EXPECT_TRUE(result.note.empty());
}

TEST_F(Derived, CovariancesHoldTheCommunalities) {
  loadRows({{0.6, 0.0}, {0.3, 0.4}});
  setMarks(analysisSet().axisMarks, "11");
  build(DerivedKind::Covariances);
  // Scalar products of the rows without division by their lengths: 0.6² = 0.36, 0.3² + 0.4² = 0.25
  // and 0.6 · 0.3 = 0.18.
  EXPECT_DOUBLE_EQ(at(1, 1), 0.36);
  EXPECT_DOUBLE_EQ(at(2, 2), 0.25);
  EXPECT_DOUBLE_EQ(at(1, 2), 0.18);
  expectSymmetric();
}

TEST_F(Derived, ZeroLengthVariablesGetZeroCorrelationsAndSinesWithANote) {
  for (DerivedKind kind : {DerivedKind::Correlations, DerivedKind::SpaceSine}) {
    // Variable 2 has length 0, so a division by its length would be 0/0. The build must put 0
    // there, keep NaN off the diagonal, and still succeed, reporting the matter in the note.
    loadRows({{0.6, 0.8}, {0.0, 0.0}, {0.8, 0.6}});
    messages.clear();
    build(kind);
    EXPECT_EQ(at(1, 2), 0.0);
    EXPECT_EQ(at(2, 3), 0.0);
    EXPECT_FALSE(std::isnan(at(2, 2)));
    EXPECT_FALSE(result.note.empty());
  }
}

TEST_F(Derived, DistancesAreSymmetricWithZeroDiagonal) {
  loadRows({{0.0, 0.0}, {3.0, 4.0}, {-1.0, 0.5}});
  build(DerivedKind::Distances);
  // The rows are taken as points: (3, 4) lies 5 from the origin, and (−1, 0.5) lies √(1 + 0.25)
  // from it.
  EXPECT_DOUBLE_EQ(at(1, 2), 5.0);
  EXPECT_DOUBLE_EQ(at(1, 3), std::sqrt(1.25));
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(at(i, i), 0.0);
  expectSymmetric();
}

TEST_F(Derived, SpaceArcus) {
  // Orthogonal, opposite, 45°, a zero vector.
  loadRows({{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {1.0, 1.0}, {0.0, 0.0}});
  // Each element is the angle as a share of 90°, folded to at most 90° and given the sign of the
  // scalar product. Variables 1 and 4 stand at 45°, hence 0.5; 3 and 4 stand at 135°, which folds
  // to 45° with a negative product, hence −0.5.
  build(DerivedKind::SpaceArcus);
  EXPECT_NEAR(at(1, 2), 1.0, 1e-7);  // about 1, from the substitute 1e16
  EXPECT_EQ(at(1, 3), 0.0);           // folded angle 0°, sign of the scalar product
  EXPECT_NEAR(at(1, 4), 0.5, 1e-15);
  EXPECT_NEAR(at(3, 4), -0.5, 1e-15);
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(at(5, j), 0.0) << j;  // the zero vector, either way round
  for (int i = 1; i <= 5; ++i) EXPECT_NEAR(at(i, i), 0.0, 1e-7);
  expectSymmetric();
}

TEST_F(Derived, SpaceSine) {
  loadRows({{1.0, 0.0}, {0.0, 2.0}, {3.0, 3.0}});
  build(DerivedKind::SpaceSine);
  // Lengths do not matter: vectors of length 1 and 2 at a right angle still give 1, and the third
  // variable at 45° gives √0.5.
  EXPECT_DOUBLE_EQ(at(1, 2), 1.0);
  EXPECT_NEAR(at(1, 3), std::sqrt(0.5), 1e-15);
  EXPECT_EQ(at(2, 2), 0.0);
}

TEST_F(Derived, ObliqueColumnsPassThroughTheirMarkers) {
  Rows rows;
  for (int v = 1; v <= 8; ++v) rows.push_back({0.1 * v, 0.9 - 0.1 * v * (v % 3)});
  loadRows(rows);
  // Variables 4 and 7, the rows (0.4, 0.5) and (0.7, 0.2), become the markers. Each new axis runs
  // through one of them, so a marker has 1 on its own axis and 0 on the other, while all eight
  // variables stay in the result.
  setMarks(analysisSet().varMarks, "00010010");
  build(DerivedKind::Oblique);
  ASSERT_EQ(result.axisCount, 2);
  ASSERT_EQ(result.varCount, 8);
  EXPECT_NEAR(at(1, 4), 1.0, 1e-14);
  EXPECT_NEAR(at(1, 7), 0.0, 1e-14);
  EXPECT_NEAR(at(2, 4), 0.0, 1e-14);
  EXPECT_NEAR(at(2, 7), 1.0, 1e-14);
}

TEST_F(Derived, ObliqueRefusals) {
  loadRows({{0.5, 0.5, 0.1}, {1.0, 1.0, 0.2}, {0.3, 0.1, 0.0}});
  setMarks(analysisSet().varMarks, "110");
  BuildMarkedLists();
  EXPECT_FALSE(BuildDerivedMatrix(DerivedKind::Oblique, result));  // 2 markers for 3 axes
  EXPECT_NE(result.note.find("Verweigert"), std::string::npos);
  // Without the third axis the number of markers is enough, and the refusal must now come from the
  // markers' direction: (0.5, 0.5) and (1, 1) lie on one line and cannot span two axes.
  setMarks(analysisSet().axisMarks, "110");
  BuildMarkedLists();
  EXPECT_FALSE(BuildDerivedMatrix(DerivedKind::Oblique, result));  // markers 1 and 2 parallel
  EXPECT_NE(result.note.find(cp("abhängig")), std::string::npos);
  // A refusal leaves no columns allocated in the result.
  EXPECT_EQ(result.m.allocatedCount(), 0);
}

TEST_F(Derived, LambdaAfterPrincipalAxesIsDiagonalWithTheEigenvalues) {
  loadRows(readReference("holzinger9_pca_loadings.csv"));
  const Rows eigenvalues = readReference("holzinger9_pca_eigenvalues.csv");
  build(DerivedKind::Lambda);
  ASSERT_EQ(result.axisCount, 9);
  // Lambda holds the scalar products of the axis columns. After principal axes the columns are
  // orthogonal, so the products of different axes vanish and each axis with itself gives its
  // eigenvalue.
  for (int i = 1; i <= 9; ++i)
    for (int j = 1; j <= 9; ++j) EXPECT_NEAR(at(i, j), i == j ? eigenvalues[i - 1][0] : 0.0, 1e-12);
}

TEST_F(Derived, QuartiGradientsVanishAtTheQuartimaxPosition) {
  loadRows(readReference("holzinger9_quartimax_raw.csv"));
  build(DerivedKind::Quarti);
  double fourthPowers = 0.0;
  for (int v = 1; v <= 9; ++v) fourthPowers += std::pow(analysisSet().loadings[2][v], 4);
  // The diagonal holds four times the sum of fourth powers of an axis. The elements off the
  // diagonal are the gradients for pairs of axes, which must vanish where the quartimax criterion
  // has its maximum.
  EXPECT_NEAR(at(2, 2), 4.0 * fourthPowers, 1e-12);
  for (int i = 1; i <= 3; ++i)
    for (int j = i + 1; j <= 3; ++j) EXPECT_NEAR(at(i, j), 0.0, 1e-10) << i << "," << j;
  build(DerivedKind::Okto);
  // The diagonal is exactly 0 here, since an axis cannot be turned against itself; the rest of the
  // matrix is only checked for symmetry.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(at(i, i), 0.0);
  expectSymmetric();
}

TEST_F(Derived, OktoIsTheImaginaryPartOfTheEighthPower) {
  // One variable at 10° from axis 1 on axes (1, 2): z = cos + i·sin of 80° seen from axis 2.
  const double t = 10.0 * std::acos(-1.0) / 180.0;
  loadRows({{std::cos(t), std::sin(t)}});
  build(DerivedKind::Okto);
  const double b = std::sin(t), g = std::cos(t);  // b on A_j = 2, g on A_i = 1
  // The point has length 1, so its eighth power keeps length 1 and only the angle counts: 8 · 80°
  // = 640°, the same as 280°, whose sine is about −0.985.
  EXPECT_NEAR(at(1, 2), std::sin(8.0 * std::atan2(g, b)), 1e-14);
}

TEST_F(Derived, Refusals) {
  loadRows({{0.5, 0.5}, {0.4, 0.1}, {0.3, 0.2}, {0.1, 0.7}});
  BuildMarkedLists();
  EXPECT_FALSE(BuildDerivedMatrix(DerivedKind::LoadingsFromR, result));
  // The whole note is compared, spaces and line marks included, after cp has turned it into the
  // single-byte text that the build returns.
  EXPECT_EQ(result.note, cp(" Ladungsmatrix berechnen... \\ \\  Verweigert - \\     Zahl der aktiven Achsen und   \\"
                            "     Variablen sind nicht gleich.  \\ \\─\\"));
  EXPECT_FALSE(BuildDerivedMatrix(DerivedKind::CommonFactors, result));
  EXPECT_EQ(result.note, cp("  CFA-Ansatz \\ Dies funktioniert nur, wenn sowohl die \\ Variablen- als auch Faktorenzahl = 3 ist."));
  EXPECT_EQ(result.m.allocatedCount(), 0);
}

TEST_F(Derived, CommonFactorsRefuseANegativeScalarProduct) {
  // The product of variables 1 and 2 is −0.2 − 0.05 = −0.25, and the estimate needs square roots
  // of such products.
  loadRows({{0.5, 0.5, 0.0}, {-0.4, -0.1, 0.0}, {0.3, 0.2, 0.1}});
  BuildMarkedLists();
  EXPECT_FALSE(BuildDerivedMatrix(DerivedKind::CommonFactors, result));
  EXPECT_NE(result.note.find("negativ"), std::string::npos);
}

TEST_F(Derived, CommonFactorsEstimateTheTriad) {
  // One common factor with loadings 0.9, 0.8, 0.7 on the first axis: P12 = 0.72 and so on.
  loadRows({{0.9, 0.0, 0.0}, {0.8, 0.0, 0.0}, {0.7, 0.0, 0.0}});
  build(DerivedKind::CommonFactors);
  // With P12 = 0.72, P13 = 0.63 and P23 = 0.56 the first loading is √(0.72 · 0.63 / 0.56) = √0.81
  // = 0.9. The other elements are the roots of the products.
  EXPECT_NEAR(at(1, 1), std::sqrt(0.72) * std::sqrt(0.63) / std::sqrt(0.56), 1e-15);
  EXPECT_NEAR(at(1, 2), std::sqrt(0.72), 1e-15);
  expectSymmetric();
}

TEST_F(Derived, MenuKeys) {
  const std::pair<char, DerivedKind> keys[] = {
      {'S', DerivedKind::Standard}, {'T', DerivedKind::Transposed}, {'R', DerivedKind::Correlations},
      {'C', DerivedKind::Covariances}, {'D', DerivedKind::Distances}, {'I', DerivedKind::SpaceSine},
      {'A', DerivedKind::SpaceArcus}, {'X', DerivedKind::Oblique}, {'L', DerivedKind::LoadingsFromR},
      {'F', DerivedKind::CommonFactors}, {'H', DerivedKind::Lambda}, {'Q', DerivedKind::Quarti}};
  for (auto [key, kind] : keys) {
    DerivedKind found{};
    ASSERT_TRUE(DerivedKindForKey(key, found)) << key;
    EXPECT_EQ(found, kind) << key;
  }
  DerivedKind found{};
  // Okto has a title and can be built, but no key of this lookup leads to it.
  EXPECT_FALSE(DerivedKindForKey('O', found));
  EXPECT_EQ(DerivedTitle(DerivedKind::Okto), "Okto  ");
}

// ---- the sub-analysis frame --------------------------------------------------------------

// What the nested main loop saw, and what it did to the sub-set.
struct SubView {
  // The fields are copies, because the tests read them after the sub-analysis has closed and the
  // live set holds the parent again. Level 0 means that the loop never ran.
  int level = 0, varCount = 0, axisCount = 0;
  std::string title;
  std::vector<std::string> names, labels;
  Rows values;  // values[v][a]
  double stdDev1 = 0.0;
};
// Kept at file scope, with the two switches below, because the loop is registered as a plain
// function and cannot capture anything from a test.
SubView seen;
bool vandalise = false;
void (*inside)() = nullptr;  // what the user does in the sub-analysis, when set

void fakeMainLoop(int, int, LoadingMatrix& loadings) {
  AnalysisSet& s = analysisSet();
  // The loop itself raises the level on entry and lowers it before it returns; with the fixture's
  // level 1 a sub-analysis therefore sees 2.
  ++s.level;
  seen = SubView{};
  seen.level = s.level;
  seen.varCount = s.varCount;
  seen.axisCount = s.axisCount;
  seen.title = s.title.str();
  seen.stdDev1 = s.stdDevs[1];
  // The set counts from 1 and the copies from 0: variable v on axis a ends up in values[v − 1][a −
  // 1].
  for (int v = 1; v <= s.varCount; ++v) {
    seen.names.push_back(s.varNames[v].str());
    seen.labels.push_back(s.varLabels[v].str());
    seen.values.emplace_back();
    for (int a = 1; a <= s.axisCount; ++a) seen.values.back().push_back(loadings[a][v]);
  }
  // Runs only after the copy is complete, so that seen still describes the sub-set as it was
  // handed over.
  if (vandalise) {
    // Whatever happens inside must not reach the parent.
    s.varNames[1] = "XXX";
    s.varLabels[1] = "gone";
    s.varMarks.fill(0);
    s.axisMarks.fill(0);
    s.display.curVar = s.varCount;
    s.display.curAxis = s.axisCount;
    s.display.valueMode = 3;
    s.display.labelExtra = 16;
    s.options.showPercent = true;
    s.stdDevs[1] = 99.0;
    loadings[1][1] = 42.0;
    // The cursor was just set to the last variable; it goes back to the first before the
    // insertion, which must not change the parent's number of variables either.
    s.display.curVar = 1;
    InsertMarkingVariable("NEU", "", false);
  }
  if (inside) inside();
  --s.level;
}

class SubAnalysis : public MatrixFixture {
 protected:
  void SetUp() override {
    MatrixFixture::SetUp();
    RegisterMainMenuLoop(fakeMainLoop);
    vandalise = false;
    inside = nullptr;
    seen = SubView{};
    // Stands for a main program whose own loop is already running at level 1.
    analysisSet().level = 1;
  }
  void TearDown() override {
    // The hook is taken back before the base fixture closes, so that later tests do not run this
    // loop.
    RegisterMainMenuLoop(nullptr);
    MatrixFixture::TearDown();
  }
};

TEST_F(SubAnalysis, TransposedRowsAreTheMarkedAxes) {
  loadRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}});
  ASSERT_TRUE(RunDerivedMatrix(DerivedKind::Transposed));
  EXPECT_EQ(seen.level, 2);
  EXPECT_EQ(seen.title, "Transp.");
  EXPECT_EQ(seen.varCount, 3);
  EXPECT_EQ(seen.axisCount, 5);
  EXPECT_EQ(seen.names, (std::vector<std::string>{"Fakt1", "Fakt2", "Fakt3"}));
  EXPECT_EQ(seen.labels, (std::vector<std::string>{"Faktor 1", "Faktor 2", "Faktor 3"}));
  // Row 2 of the sub-set is axis 2 read down the five variables: the 3 columns of the parent have
  // become rows and its 5 rows columns.
  EXPECT_EQ(seen.values[1], (std::vector<double>{2, 5, 8, 11, 14}));
  EXPECT_EQ(analysisSet().title.str(), "Faktorladungen");
}

TEST_F(SubAnalysis, CriterionRowsCarryTheNumbersOfTheMarkedAxes) {
  loadRows({{1, 2, 3}, {4, 5, 6}});
  setMarks(analysisSet().axisMarks, "101");
  ASSERT_TRUE(RunDerivedMatrix(DerivedKind::Lambda));
  // The names carry the axis numbers of the parent, not the position in the sub-set: with axis 2
  // unmarked the second row is Fakt3. Its product with the first is 1·3 + 4·6 = 27.
  EXPECT_EQ(seen.names, (std::vector<std::string>{"Fakt1", "Fakt3"}));
  EXPECT_EQ(seen.values[0][1], 1 * 3 + 4 * 6);
}

TEST_F(SubAnalysis, ObliqueKeepsEveryVariableInItsPlace) {
  loadRows({{0.9, 0.1}, {0.5, 0.5}, {0.1, 0.9}});
  // The marks choose the markers here and not the rows, so the unmarked V2 keeps its place, name
  // and label.
  setMarks(analysisSet().varMarks, "101");
  ASSERT_TRUE(RunDerivedMatrix(DerivedKind::Oblique));
  EXPECT_EQ(seen.names, (std::vector<std::string>{"V1", "V2", "V3"}));
  EXPECT_EQ(seen.labels[1], "L2");
  EXPECT_EQ(seen.title, "Schiefwinkl.");
}

TEST_F(SubAnalysis, StandardTakesTheMarkedVariablesInOrder) {
  loadRows({{1, 2}, {3, 4}, {5, 6}});
  setMarks(analysisSet().varMarks, "011");
  ASSERT_TRUE(RunDerivedMatrix(DerivedKind::Standard));
  EXPECT_EQ(seen.names, (std::vector<std::string>{"V2", "V3"}));
  EXPECT_EQ(seen.title, "Kompon.");
}

TEST_F(SubAnalysis, LoadingsFromRFactorTheBlock) {
  // The marked block read as R: the sub-set's loadings are its triangular factor.
  loadRows(readReference("holzinger9_cor.csv"));
  const Rows chol = readReference("holzinger9_chol.csv");
  ASSERT_TRUE(RunDerivedMatrix(DerivedKind::LoadingsFromR));
  EXPECT_EQ(seen.title, "Ladungen aus R");
  ASSERT_EQ(seen.varCount, 9);
  for (int v = 0; v < 9; ++v)
    for (int a = 0; a < 9; ++a) EXPECT_NEAR(seen.values[v][a], chol[v][a], 1e-12) << v << "," << a;
  // The matrix read as R is needed for the factoring only and must not stay allocated in the set.
  EXPECT_EQ(analysisSet().corrMatrix.allocatedCount(), 0);
}

TEST_F(SubAnalysis, RefusalAndNothingMarkedBuildNothing) {
  loadRows({{1, 2}, {3, 4}, {5, 6}});
  EXPECT_FALSE(RunDerivedMatrix(DerivedKind::CommonFactors));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("CFA-Ansatz"), std::string::npos);
  // The level is still the initial 0, which shows that the nested loop was not entered after the
  // refusal.
  EXPECT_EQ(seen.level, 0);
  messages.clear();
  setMarks(analysisSet().varMarks, "000");
  EXPECT_FALSE(RunDerivedMatrix(DerivedKind::Standard));
  // With no variable marked the call just returns false; unlike a refusal it shows no note.
  EXPECT_TRUE(messages.empty());
}

TEST_F(SubAnalysis, LeavingRestoresTheParentExactly) {
  // The kinds differ in where the rows come from, such as marked variables, all variables or axes,
  // so the parent's names and labels are replaced in different ways before they must come back.
  for (DerivedKind kind : {DerivedKind::Standard, DerivedKind::Transposed, DerivedKind::Correlations,
                           DerivedKind::Oblique, DerivedKind::Lambda}) {
    SCOPED_TRACE(DerivedTitle(kind));
    loadRows({{0.9, 0.1, 0.2}, {0.5, 0.5, 0.1}, {0.1, 0.9, 0.3}, {0.2, 0.3, 0.8}});
    AnalysisSet& s = analysisSet();
    setMarks(s.varMarks, "1101");
    setMarks(s.axisMarks, "110");
    s.stdDevs[2] = 2.5;
    s.display.curVar = 4;
    s.display.curAxis = 2;
    s.display.colWidth = 9;
    s.display.decimals = 3;
    // Holds full copies rather than references, since the live arrays are overwritten while the
    // sub-analysis runs.
    struct {
      VarArray<VarName> varNames;
      VarArray<VarLabel> varLabels;
      MarkArray varMarks, axisMarks;
      VarArray<double> stdDevs;
    } const before{s.varNames, s.varLabels, s.varMarks, s.axisMarks, s.stdDevs};
    const Rows values = {variable(1), variable(2), variable(3), variable(4)};
    vandalise = true;
    ASSERT_TRUE(RunDerivedMatrix(kind));
    EXPECT_EQ(s.varCount, 4);
    EXPECT_EQ(s.axisCount, 3);
    EXPECT_EQ(s.varNames, before.varNames);
    EXPECT_EQ(s.varLabels, before.varLabels);
    EXPECT_EQ(s.varMarks, before.varMarks);
    EXPECT_EQ(s.axisMarks, before.axisMarks);
    EXPECT_EQ(s.stdDevs, before.stdDevs);
    EXPECT_EQ(s.display.curVar, 4);
    EXPECT_EQ(s.display.curAxis, 2);
    EXPECT_EQ(s.display.colWidth, 9);
    // The fake loop left 3 here and 16 in labelExtra; both must be back at the values the parent
    // had.
    EXPECT_EQ(s.display.valueMode, 1);
    EXPECT_EQ(s.display.labelExtra, 0);
    // The marks had been cleared inside, so the counts must again fit the parent's marks 1101 and
    // 110: three variables and two axes.
    EXPECT_EQ(s.markedVarCount, 3);
    EXPECT_EQ(s.markedAxisCount, 2);
    EXPECT_EQ((Rows{variable(1), variable(2), variable(3), variable(4)}), values);
    EXPECT_EQ(s.title.str(), "Faktorladungen");
    // One column for each of the parent's three axes. A higher count would mean that columns of
    // the sub-set were left behind.
    EXPECT_EQ(s.loadings.allocatedCount(), 3);
  }
}

TEST_F(SubAnalysis, LeavingRestoresTheWeightingFlagsAndKeepsTheRunWideOptions) {
  loadRows({{0.9, 0.1}, {0.5, 0.5}, {0.1, 0.9}});
  AnalysisSet& s = analysisSet();
  // Two of the four weighting flags start as true and two as false, and the inner step reverses
  // all four, so a restore that merely cleared or set them would be noticed.
  s.options.showKaiser = true;
  s.options.rotSdLength = true;
  inside = [] {
    AnalysisOptions& o = analysisSet().options;
    o.showKaiser = false;
    o.rotKaiser = true;
    o.showSdLength = true;
    o.rotSdLength = false;
    o.rotDelay = true;
    o.showPercent = true;
    o.showItemCorr = true;
    o.rawDebug = true;
    o.rawCovariance = true;
  };
  ASSERT_TRUE(RunDerivedMatrix(DerivedKind::Standard));
  inside = nullptr;
  // The four weighting flags are the parent's again.
  EXPECT_TRUE(s.options.showKaiser);
  EXPECT_FALSE(s.options.rotKaiser);
  EXPECT_FALSE(s.options.showSdLength);
  EXPECT_TRUE(s.options.rotSdLength);
  // Run-wide options keep the value last chosen.
  EXPECT_TRUE(s.options.rotDelay);
  EXPECT_TRUE(s.options.showPercent);
  EXPECT_TRUE(s.options.showItemCorr);
  EXPECT_TRUE(s.options.rawDebug);
  EXPECT_TRUE(s.options.rawCovariance);
}

}  // namespace
}  // namespace zk
