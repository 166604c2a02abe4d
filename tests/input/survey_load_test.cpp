// Survey loads against R (psych 2.2.9): polychoric and tetrachoric correlations with their
// thresholds, pairwise Pearson with its pair counts, the smoothing of an indefinite pairwise
// matrix; the missing-value codes, the variables dropped and the pairs refused; and the merge of
// chunk sums that a threaded read will rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "input/csv_reader.h"
#include "input/pair_tables.h"
#include "input/survey_load.h"
#include "input/table_data.h"
#include "reader_screens/reader_loads.h"
#include "numerics/adequacy.h"
#include "numerics/factor_models.h"
#include "numerics/polychoric.h"
#include "shell/survey_estimators.h"
#include "platform/cp437.h"
#include "tests/input/input_test_support.h"
#include "platform/text.h"

namespace zk::input {
namespace {

using Table = std::vector<std::vector<double>>;

TableChoices choicesOf(CorrelationKind c, MissingHandling m, std::vector<double> codes = {}) {
  TableChoices t;
  t.correlation = c;
  t.missing = m;
  t.missingCodes = std::move(codes);
  return t;
}

struct Formed {
  bool ok = false;
  RawLoad load;
  SurveyOutcome outcome;
  TableRead read;
};

// With smooth = false the matrix is kept as estimated (to compare with R's unsmoothed one).
void form(const std::string& bytes, const TableChoices& choices, Formed& f, int threads = 4, bool smooth = true) {
  f.read.choices = choices;
  f.read.threads = threads;
  ASSERT_TRUE(ReadCsvBuffer(bytes, f.read)) << f.read.error;
  f.load.varCount = f.read.varCount;
  for (int k = 1; k <= f.read.varCount; ++k) {
    f.load.varNames[k] = f.read.varNames[k];
    f.load.varLabels[k] = f.read.varLabels[k];
  }
  RawChoices raw;
  raw.table = choices;
  raw.estimators = NumericSurveyEstimators();
  if (!smooth) raw.estimators.smooth = [](std::vector<double>&, int, double&, double&) { return false; };
  f.ok = FormLoadStatistics(f.read.sums, f.read.survey, raw, false, CellRule::Plain, f.load, f.outcome);
}

std::string reference(const std::string& name) { return test::readFile(test::referenceDir() + "/" + name); }

void expectMatrix(const RawLoad& load, const Table& ref, double tolerance, const char* what) {
  ASSERT_EQ(load.varCount, static_cast<int>(ref.size())) << what;
  double worst = 0;
  int wi = 1, wj = 1;
  for (int i = 1; i <= load.varCount; ++i)
    for (int j = 1; j <= load.varCount; ++j) {
      const double d = std::fabs(load.corrMatrix[i][j] - ref[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)]);
      if (d > worst) {
        worst = d;
        wi = i;
        wj = j;
      }
    }
  EXPECT_LT(worst, tolerance) << what << " at " << wi << "," << wj << ": " << load.corrMatrix[wi][wj];
}

// The polychoric estimates are the likelihood's maximum to 1e-10; R maximising the same
// likelihood tightly (poly_exact.R) agrees to 1e-7, as far as its search on the values of log L
// can place the maximum. psych and polycor stop at optimize's default
// tolerance, so their published values lie up to 3e-5 from the maximum.
TEST(SurveyLoad, Likert12AgreesWithR) {
  const std::string data = reference("likert12.csv");
  struct Case {
    CorrelationKind correlation;
    MissingHandling missing;
    const char* reference;
    double tolerance;
  } cases[] = {
      {CorrelationKind::Polychoric, MissingHandling::Listwise, "likert12_poly_exact_listwise.csv", 1e-7},
      {CorrelationKind::Polychoric, MissingHandling::Pairwise, "likert12_poly_exact_pairwise.csv", 1e-7},
      {CorrelationKind::Polychoric, MissingHandling::Listwise, "likert12_poly_listwise.csv", 5e-5},
      {CorrelationKind::Polychoric, MissingHandling::Pairwise, "likert12_poly_pairwise.csv", 5e-5},
      {CorrelationKind::Pearson, MissingHandling::Pairwise, "likert12_pairwise_cor.csv", 1e-12},
  };
  for (const Case& c : cases) {
    Formed f;
    form(data, choicesOf(c.correlation, c.missing), f);
    ASSERT_TRUE(f.ok) << c.reference << ": " << f.outcome.error;
    expectMatrix(f.load, test::referenceTable(c.reference), c.tolerance, c.reference);
    EXPECT_FALSE(f.load.matrixInfo.smoothed) << c.reference;
    if (c.missing == MissingHandling::Listwise) {
      EXPECT_EQ(f.load.validCases, 396);
      // Thresholds of the complete cases.
      const Table tau = test::referenceTable("likert12_poly_tau_listwise.csv");
      for (int k = 1; k <= 12; ++k) {
        std::vector<double> values;
        std::vector<std::int64_t> counts;
        f.read.survey.tables.sortedCategories(k, values, counts);
        const std::vector<double> t = numerics::ThresholdsFromCounts(counts.data(), static_cast<int>(counts.size()));
        ASSERT_EQ(t.size(), tau[static_cast<std::size_t>(k - 1)].size());
        for (std::size_t a = 0; a < t.size(); ++a) EXPECT_NEAR(t[a], tau[static_cast<std::size_t>(k - 1)][a], 1e-9);
      }
    }
  }
}

TEST(SurveyLoad, PairCountsAndTheirHarmonicMean) {
  Formed f;
  form(reference("likert12.csv"), choicesOf(CorrelationKind::Pearson, MissingHandling::Pairwise), f);
  ASSERT_TRUE(f.ok);
  const Table n = test::referenceTable("likert12_pairwise_n.csv");
  double inverse = 0;
  int pairs = 0;
  long long smallest = 1 << 30;
  for (std::size_t i = 0; i < 12; ++i)
    for (std::size_t j = 0; j < 12; ++j) {
      EXPECT_EQ(f.load.matrixInfo.pairCounts[i * 12 + j], static_cast<long long>(n[i][j]));
      if (j > i) {
        inverse += 1.0 / n[i][j];
        ++pairs;
        smallest = std::min(smallest, static_cast<long long>(n[i][j]));
      }
    }
  EXPECT_EQ(f.load.validCases, std::llround(pairs / inverse));
  EXPECT_EQ(f.load.matrixInfo.smallestPairCount, smallest);
  // Standard deviations from each variable's own values.
  EXPECT_NEAR(f.load.stdDevs[1], f.read.survey.pairwise.standardDeviation(1), 0);
  EXPECT_EQ(f.read.survey.pairwise.validCount(1), 589);
}

TEST(SurveyLoad, IndefinitePairwiseMatrixIsSmoothedAsPsych) {
  TableRead t;
  t.choices = choicesOf(CorrelationKind::Pearson, MissingHandling::Pairwise);
  ASSERT_TRUE(ReadCsvBuffer(reference("nonpd4.csv"), t));
  const Table raw = test::referenceTable("nonpd4_pairwise_cor.csv");
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j)
      EXPECT_NEAR(t.survey.pairwise.correlation(i, j), raw[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)], 1e-12);
  Formed f;
  form(reference("nonpd4.csv"), t.choices, f);
  ASSERT_TRUE(f.ok) << f.outcome.error;
  EXPECT_TRUE(f.load.matrixInfo.smoothed);
  expectMatrix(f.load, test::referenceTable("nonpd4_smoothed.csv"), 1e-10, "nonpd4_smoothed.csv");
  EXPECT_NE(f.outcome.notes.find(cp("geglättet")), std::string::npos) << f.outcome.notes;
}

TEST(SurveyLoad, TetrachoricAgreesWithPsych) {
  Formed f;
  form(reference("yesno8.csv"), choicesOf(CorrelationKind::Polychoric, MissingHandling::Listwise), f, 4, false);
  ASSERT_TRUE(f.ok) << f.outcome.error;
  EXPECT_EQ(f.load.validCases, 353);
  // Ja5/Ja6 has an empty cell: log L rises to its bound at ρ = 1, flat within rounding from 0.96
  // on, where a search on the values of log L stops; the program gives the limit.
  Table exact = test::referenceTable("yesno8_tetrachoric_exact.csv");
  exact[4][5] = exact[5][4] = numerics::kPolychoricLimit;
  expectMatrix(f.load, exact, 1e-7, "yesno8_tetrachoric_exact.csv");
  // psych's own values, at optimize's tolerance; Ja5/Ja6 has an empty cell and its maximum at 1,
  // which psych gives as 0.964 and this program as 0.9999.
  const Table psych = test::referenceTable("yesno8_tetrachoric.csv");
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 8; ++j) {
      if ((i == 5 && j == 6) || (i == 6 && j == 5)) continue;
      EXPECT_NEAR(f.load.corrMatrix[i][j], psych[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)], 5e-5);
    }
  EXPECT_EQ(f.load.corrMatrix[5][6], numerics::kPolychoricLimit);
  const Table tau = test::referenceTable("yesno8_tetrachoric_tau.csv");
  for (int k = 1; k <= 8; ++k) {
    std::vector<double> values;
    std::vector<std::int64_t> counts;
    f.read.survey.tables.sortedCategories(k, values, counts);
    EXPECT_NEAR(numerics::ThresholdsFromCounts(counts.data(), 2)[0], tau[static_cast<std::size_t>(k - 1)][0], 1e-12);
  }
}

TEST(SurveyLoad, CodesCountAsMissingLikeEmptyCells) {
  // The same table with -99 and 999 where cells are empty gives the same matrix.
  std::string coded = reference("likert12.csv");
  std::string out;
  int n = 0;
  for (std::size_t i = 0; i < coded.size(); ++i) {
    const bool atField = i == 0 || coded[i - 1] == ',' || coded[i - 1] == '\n';
    if (atField && (coded[i] == ',' || coded[i] == '\n' || coded[i] == '\r') && i > coded.find('\n'))
      out += (n++ % 2) ? "999" : "-99";
    out += coded[i];
  }
  for (MissingHandling m : {MissingHandling::Listwise, MissingHandling::Pairwise}) {
    Formed plain, withCodes;
    form(reference("likert12.csv"), choicesOf(CorrelationKind::Polychoric, m), plain);
    form(out, choicesOf(CorrelationKind::Polychoric, m, {-99, 999}), withCodes);
    ASSERT_TRUE(plain.ok && withCodes.ok);
    EXPECT_EQ(plain.load.validCases, withCodes.load.validCases);
    for (int i = 1; i <= 12; ++i)
      for (int j = 1; j <= 12; ++j) EXPECT_EQ(plain.load.corrMatrix[i][j], withCodes.load.corrMatrix[i][j]);
  }
  // Listwise Pearson takes the codes too.
  TableRead t;
  t.choices.missingCodes = {-99, 999};
  ASSERT_TRUE(ReadCsvBuffer(out, t));
  EXPECT_EQ(t.validCases, 396);
}

TEST(SurveyLoad, BadInputIsNamed) {
  struct Case {
    const char* what;
    std::string csv;
    MissingHandling missing;
    bool ok;
    const char* text;  // in the notes (ok) or in the error
  } cases[] = {
      {"one category after the codes", "a,b,c,k\n1,2,1,3\n2,1,2,3\n1,1,2,-9\n2,2,1,3\n1,2,2,3\n", MissingHandling::Pairwise,
       true, "Variable k hat keine Streuung"},
      {"one value among its own (pairwise, one complete case)", "a,b,k\n1,2,\n2,1,\n1,1,3\n2,2,\n1,2,3\n2,1,\n",
       MissingHandling::Pairwise, true, "Variable k hat keine Streuung"},
      {"no case complete on a pair", "a,b,c\n1,,1\n2,,2\n,1,1\n,2,2\n1,,2\n", MissingHandling::Pairwise, false,
       "Die Variablen a und b haben keinen Fall"},
      {"not ordinal: Pearson pairs named", "a,b,x\n1,2,0.5\n2,1,1.5\n1,1,2.25\n2,2,0.75\n1,2,3.5\n", MissingHandling::Listwise,
       true, "Pearson-Korrelationen in 2 Paaren): \\   x"},
      {"no complete case", "a,b\n1,\n,2\n", MissingHandling::Listwise, false, "Kein vollst"},
  };
  for (const Case& c : cases) {
    Formed f;
    TableChoices choices = choicesOf(CorrelationKind::Polychoric, c.missing, {-9});
    form(c.csv, choices, f);
    EXPECT_EQ(f.ok, c.ok) << c.what << ": " << f.outcome.error;
    // A variable without spread among the complete cases is dropped by the reader already.
    const std::string text = WithoutVerbatimMarks(c.ok ? TableNotes(f.read) + f.outcome.notes : f.outcome.error);
    EXPECT_NE(text.find(cp(c.text)), std::string::npos) << c.what << ": " << text;
    // The refusal's lines keep a blank before the frame of the message box.
    std::istringstream lines(c.ok ? std::string() : text);
    for (std::string line; std::getline(lines, line, '\\');) EXPECT_EQ(line.back(), ' ') << c.what << ": " << text;
  }
}

TEST(SurveyLoad, TableAtTheLimitGivesPointNineNineNineNine) {
  Formed f;
  form("a,b,c\n1,1,1\n1,1,2\n2,2,1\n2,2,2\n1,1,2\n2,2,1\n", choicesOf(CorrelationKind::Polychoric, MissingHandling::Listwise), f);
  ASSERT_TRUE(f.ok) << f.outcome.error;
  // a and b agree in every case: the likelihood rises up to ρ = 1.
  EXPECT_EQ(f.load.corrMatrix[1][2], numerics::kPolychoricLimit);
  EXPECT_NE(WithoutVerbatimMarks(f.outcome.notes).find("a/b"), std::string::npos) << f.outcome.notes;
}

TEST(SurveyLoad, SummaryWording) {
  // Every line ends with a blank before the box's frame and fits 78 columns inside it.
  const struct {
    CorrelationKind kind;
    MissingHandling missing;
    long long smallest, cases;
    const char* text;
  } cases[] = {
      {CorrelationKind::Polychoric, MissingHandling::Pairwise, 2739, 2761,
       "Korrelationen: polychorisch (25 ordinale Variablen, 0 Pearson-Paare); \\ fehlende Werte: paarweise "
       "(kleinste Paarzahl 2739, harmonisches Mittel 2761)"},
      {CorrelationKind::Polychoric, MissingHandling::Pairwise, 99871, 99950,
       "Korrelationen: polychorisch (25 ordinale Variablen, 0 Pearson-Paare); \\ fehlende Werte: paarweise "
       "(kleinste Paarzahl 99871, \\ harmonisches Mittel 99950)"},
      {CorrelationKind::Polychoric, MissingHandling::Listwise, 0, 396,
       "Korrelationen: polychorisch (25 ordinale Variablen, 0 Pearson-Paare); \\ fehlende Werte: listenweise "
       "(396 vollst\x84ndige F\x84lle)"},
  };
  for (const auto& c : cases) {
    const std::string text = SurveySummary(choicesOf(c.kind, c.missing), 25, 0, c.smallest, c.cases);
    EXPECT_EQ(text, c.text);
    // As the closing message shows it: each line after "\\ " and ending " ".
    std::istringstream lines(" " + text + " ");
    for (std::string line; std::getline(lines, line, '\\');) {
      EXPECT_LE(line.size(), 78u) << line;
      EXPECT_EQ(line.back(), ' ') << line;
    }
  }
}

// KMO and the ML uniquenesses (factanal, k = 3) on the listwise polychoric matrix. psych's
// matrix lies up to 3e-5 from the likelihood's maximum, so its KMO and uniquenesses do too.
TEST(SurveyLoad, KmoAndMlOnThePolychoricMatrixAgreeWithR) {
  Formed f;
  form(reference("likert12.csv"), choicesOf(CorrelationKind::Polychoric, MissingHandling::Listwise), f);
  ASSERT_TRUE(f.ok);
  std::vector<double> r(144);
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j) r[static_cast<std::size_t>((i - 1) * 12 + j - 1)] = f.load.corrMatrix[i][j];
  numerics::SamplingAdequacy a;
  ASSERT_TRUE(numerics::ComputeSamplingAdequacy(r, 12, a));
  EXPECT_NEAR(a.kmo, test::referenceTable("likert12_poly_tests.csv")[0][0], 5e-5);
  numerics::FactorModelResult m;
  ASSERT_TRUE(numerics::FitFactorModel(numerics::FactorMethod::Ml, r, 12, 3, m));
  // factanal on R's tightly maximised matrix (poly_exact.R), and on psych's.
  const Table exact = test::referenceTable("likert12_poly_exact_ml_u2.csv");
  const Table u2 = test::referenceTable("likert12_poly_ml_u2.csv");
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_NEAR(m.uniqueness[i], exact[i][0], 1e-6) << i;
    EXPECT_NEAR(m.uniqueness[i], u2[i][0], 1e-4) << i;
  }
}

class SurveyReaderTest : public test::ReaderTest {};

// A refused survey load names the pair and keeps the set that was loaded; an accepted one
// under the same choices replaces it with the survey matrix and its N.
TEST_F(SurveyReaderTest, ARefusedLoadKeepsThePreviousSet) {
  RawChoices raw;
  raw.table = choicesOf(CorrelationKind::Polychoric, MissingHandling::Pairwise, {-9});
  raw.estimators = NumericSurveyEstimators();
  const std::string path = test::scratchPath("nopair.csv");
  test::writeFile(path, "a,b,c\n1,-9,1\n2,-9,2\n-9,1,1\n-9,2,2\n1,-9,2\n");
  test::loadPreviousSet();
  const std::string before = test::setFingerprint(analysisSet());
  {
    test::MessageLog log;
    EXPECT_FALSE(ReadTable(analysisSet(), path, nullptr, &raw));
    EXPECT_TRUE(log.contains("haben keinen Fall")) << log.all();
    EXPECT_TRUE(log.contains("nopair.csv")) << log.all();
  }
  EXPECT_EQ(test::setFingerprint(analysisSet()), before);
  test::MessageLog log;
  ASSERT_TRUE(ReadTable(analysisSet(), test::referenceDir() + "/likert12.csv", nullptr, &raw)) << log.all();
  EXPECT_EQ(analysisSet().caseCount, 560);
  EXPECT_TRUE(log.contains("harmonisches Mittel 560")) << log.all();
}

// Two chunks of the cases, merged, give the tables and sums of the whole file to the last bit.
TEST(PairTables, ChunksMergeExactly) {
  std::mt19937 random(7);
  const int p = 6, cases = 9000;
  std::vector<std::vector<double>> rows(cases, std::vector<double>(p + 1));
  for (auto& row : rows)
    for (int i = 1; i <= p; ++i)
      row[static_cast<std::size_t>(i)] = random() % 9 == 0 ? NAN : static_cast<double>(random() % (i + 2)) + 1000.0 * i;
  PairTables whole, first, second;
  // Each chunk takes its own first values as origins; the merge shifts them.
  PairwiseSums wholeSums, firstSums, secondSums;
  for (PairwiseSums* s : {&wholeSums, &firstSums, &secondSums}) ASSERT_TRUE(s->start(p));
  ASSERT_TRUE(whole.start(p) && first.start(p, 3) && second.start(p));
  for (int c = 0; c < cases; ++c) {
    whole.addCase(rows[static_cast<std::size_t>(c)].data());
    wholeSums.addCase(rows[static_cast<std::size_t>(c)].data());
    (c < 5000 ? first : second).addCase(rows[static_cast<std::size_t>(c)].data());
    (c < 5000 ? firstSums : secondSums).addCase(rows[static_cast<std::size_t>(c)].data());
  }
  for (PairTables* t : {&whole, &first, &second}) t->flush();
  for (PairwiseSums* s : {&wholeSums, &firstSums, &secondSums}) s->flush();
  ASSERT_TRUE(second.merge(first));
  firstSums.merge(secondSums);
  std::vector<std::int64_t> a, b;
  for (int i = 1; i <= p; ++i)
    for (int j = 1; j <= p; ++j) {
      if (i == j) continue;
      whole.table(i, j, a);
      second.table(i, j, b);
      EXPECT_EQ(a, b) << i << "," << j;
      EXPECT_EQ(wholeSums.pairCount(i, j), firstSums.pairCount(i, j));
      EXPECT_NEAR(wholeSums.correlation(i, j), firstSums.correlation(i, j), 1e-14);
    }
}

}  // namespace
}  // namespace zk::input
