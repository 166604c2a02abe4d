// The Tests menu's commands on a live set: their messages and notes (seen by the message
// observer), the prompts (scripted), and the result tables, read inside the sub-analysis by a
// main loop registered for the test; afterwards the parent is back exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <fstream>
#include <optional>
#include <sstream>

#include "tests/run_state_fixture.h"
#include "dataset/data_source.h"
#include "matrix/factor_commands.h"
#include "matrix/sub_analysis.h"
#include "matrix/variable_ops.h"
#include "numerics/engine_ui.h"
#include "platform/cp437.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "dataset/journal.h"
#include "shell/factor_panel_command.h"
#include "shell/tests_commands.h"
#include "tests/test_data_set.h"
#include "tests/test_paths.h"
#include "tui/messages.h"
#include "tui/stacks.h"

namespace zk {
namespace {

using Table = std::vector<std::vector<double>>;

// What the sub-analysis showed.
struct SubTable {
  // The fields are copied out as plain values, because by the time a test looks at them the
  // sub-analysis has closed and analysisSet() describes the parent again.
  std::string title;
  int level = 0;
  std::vector<std::string> names, labels, headings;
  Table columns;  // columns[a − 1][v − 1]
  bool sumRows = true;
};

// One test's script and its log. The test fills answers and inside before running a command; the
// callbacks append to messages, prompts and subs, in the order things happen.
struct Record {
  std::vector<std::string> messages;
  std::deque<std::optional<std::string>> answers;  // nullopt: ESC
  std::vector<std::string> prompts;
  std::vector<SubTable> subs;
  std::function<void()> inside;  // run inside the next sub-analysis (then cleared)
};
// The callbacks have no argument through which a test could hand them its state, so they and the
// test bodies meet in this one static object. It outlives a single test, which is why SetUp
// assigns a new Record.
Record& record() {
  static Record r;
  return r;
}

// Takes the place of the interactive main loop: it runs while the sub-analysis is the live set,
// copies what a user would see and returns at once, which ends the sub-analysis without any key.
void CaptureSubAnalysis(int, int, LoadingMatrix& loadings) {
  const AnalysisSet& s = analysisSet();
  SubTable t;
  t.title = s.title.str();
  t.level = s.level;
  t.sumRows = s.sumRows;
  for (int v = 1; v <= s.varCount; ++v) {
    t.names.push_back(s.varNames[v].str());
    t.labels.push_back(s.varLabels[v].str());
  }
  // Axes and variables count from 1, so the copied range starts at element 1 of the axis and ends
  // after element varCount; the vectors count from 0. Variable 7 of axis 1 is therefore found in
  // columns[0][6].
  for (int a = 1; a <= s.axisCount; ++a) {
    t.columns.emplace_back(loadings[a] + 1, loadings[a] + 1 + s.varCount);
    t.headings.push_back(AxisHeading(s, a, s.display.colWidth));
  }
  // Stored before the nested action runs, so an outer table precedes the tables opened from within
  // it.
  record().subs.push_back(t);
  if (record().inside) {
    // The action may open a sub-analysis of its own, which enters this function again. Were it
    // still set then, it would start itself over and over. The explicit nullptr is needed because
    // a moved-from std::function may still hold a target.
    auto f = std::move(record().inside);
    record().inside = nullptr;
    ++analysisSet().level;  // as the main loop one level deeper
    f();
    --analysisSet().level;
  }
}

// Answers one prompt from the script. A result of false stands for ESC, and a script that has run
// out gives the same, so a command that asks more often than expected is cancelled instead of
// looping.
bool ScriptedInput(std::string& text, std::string_view prompt, int, int, int) {
  Record& r = record();
  // Logged before the answer is looked up, so the number of prompts includes one that ends in ESC
  // or finds no answer left.
  r.prompts.emplace_back(prompt);
  if (r.answers.empty()) return false;
  // A copy, since pop_front destroys the element that a reference would point to.
  const std::optional<std::string> answer = r.answers.front();
  r.answers.pop_front();
  if (!answer) return false;
  if (*answer != "\r") text = *answer;  // "\r": Enter keeps what is offered
  return true;
}

// Reads a reference table, dropping the header line and the first cell of each row, which is a row
// label: a line "x7,0.59" becomes {0.59}. A file that cannot be opened yields an empty table
// without an error; a cell that does not start with a number makes std::stod throw.
Table ReadCsv(const std::string& name) {
  std::ifstream in(test::referenceDir() + "/" + name);
  Table rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::stringstream cells(line);
    std::string cell;
    std::vector<double> row;
    bool first = true;
    while (std::getline(cells, cell, ',')) {
      if (!first) row.push_back(std::stod(cell));
      first = false;
    }
    rows.push_back(row);
  }
  return rows;
}

class TestsCommands : public test::RunStateTest {
 protected:
  // The record is emptied before the observer and the two callbacks are installed, so nothing from
  // an earlier test is mixed into this one's log.
  void SetUp() override {
    RunStateTest::SetUp();
    platform::useBackend(std::make_unique<platform::HeadlessBackend>("", "", 25));
    tui::InitStacks();
    record() = Record{};
    tui::setMessageObserver([](std::string_view text) { record().messages.emplace_back(text); });
    numerics::engineUi().inputValue = ScriptedInput;
    RegisterMainMenuLoop(CaptureSubAnalysis);
  }
  // The hooks are set for the whole process, not for this fixture, so they are taken out again;
  // otherwise tests that run later would still write to this record.
  void TearDown() override {
    tui::setMessageObserver({});
    numerics::ResetEngineUi();
    RegisterMainMenuLoop(nullptr);
  }

  // The Holzinger sample as its triangular start (R = L·L'), named x1..x9.
  void LoadHolzinger(int cases) {
    // A failed ASSERT leaves this helper but not the test that called it, so a load error is
    // followed by further failures in the test body.
    ASSERT_TRUE(test::LoadTestRows(ReadCsv("holzinger9_chol.csv")));
    AnalysisSet& s = analysisSet();
    for (int v = 1; v <= 9; ++v) s.varNames[v] = "x" + std::to_string(v);
    // A count of 0 means that the set has none, and the commands then ask for it.
    s.caseCount = cases;
  }
  // Joins the messages so that a search need not know which one holds the text, and a failure can
  // print them together.
  std::string shown() const {
    std::string all;
    for (const auto& m : record().messages) all += m + "\n";
    return all;
  }
  void ExpectShown(const std::string& utf8) const {
    EXPECT_NE(shown().find(cp(utf8)), std::string::npos) << utf8 << " in:\n" << shown();
  }
  // Refers to the live set's loadings, not to a copy; a command that changed them would change the
  // parent the tests inspect.
  LoadingMatrix& live() { return analysisSet().loadings; }
};

TEST_F(TestsCommands, AdequacyMessageThenTheMsaTable) {
  LoadHolzinger(301);
  // Read from the same file as the loaded set, so the comparison at the end can demand exact
  // equality instead of a tolerance.
  const Table before = ReadCsv("holzinger9_chol.csv");
  RunAdequacyTest(live());
  ExpectShown("KMO = 0.7522  (mittel)");
  ExpectShown("Chi² = 904.10");
  ExpectShown("df = 36");
  ExpectShown("p < 0.0001");
  ASSERT_EQ(record().subs.size(), 1u);
  const SubTable& t = record().subs[0];
  EXPECT_EQ(t.title, "KMO / MSA");
  EXPECT_EQ(t.headings, std::vector<std::string>{"MSA"});
  ASSERT_EQ(t.columns.size(), 1u);
  ASSERT_EQ(t.names.size(), 9u);
  // LoadHolzinger changes names but not labels, so variable 7 is now x7 while still labelled L7;
  // both have to reach the table's rows.
  EXPECT_EQ(t.names[6], "x7");
  EXPECT_EQ(t.labels[6], "L7");
  const Table msa = ReadCsv("holzinger9_msa.csv");
  for (std::size_t v = 0; v < 9; ++v) EXPECT_NEAR(t.columns[0][v], msa[v][0], 1e-9) << v;
  // The parent is back as it was, its axes headed by their numbers.
  const AnalysisSet& s = analysisSet();
  EXPECT_TRUE(s.axisNames.empty());
  EXPECT_EQ(AxisHeading(s, 1, 8), "1");
  EXPECT_EQ(s.title.str(), "Faktorladungen");
  EXPECT_EQ(s.varCount, 9);
  for (int v = 1; v <= 9; ++v)
    for (int a = 1; a <= 9; ++a) EXPECT_EQ(s.loadings[a][v], before[static_cast<std::size_t>(v - 1)][static_cast<std::size_t>(a - 1)]);
}

// Input the tests refuse: each row says why the note is right; nothing opens.
TEST_F(TestsCommands, RefusalsShowANoteAndOpenNothing) {
  struct Case {
    const char* why;
    Table rows;
    const char* note;
  };
  // Each matrix breaks one condition. In the first, row 2 has squared length 0.25 + 0.25 = 0.5,
  // not 1, so L·L' has no unit diagonal. In the second both rows have length 1 (0.36 + 0.64),
  // leaving the number of variables as the objection. In the third all correlations are 1, so the
  // determinant is 0.
  const Case cases[] = {
      {"not a factorisation", {{0.9, 0.0}, {0.5, 0.5}, {0.3, 0.6}}, "Faktorisierung"},
      {"two variables", {{1.0, 0.0}, {0.6, 0.8}}, "mindestens 3 Variablen"},
      {"singular", {{1.0}, {1.0}, {1.0}}, "singulär"},
  };
  for (const Case& c : cases) {
    InitAnalysisSet();
    // Emptied for each case, or a note from the previous one could satisfy the search. The
    // sub-analyses are not emptied, since none may open in any case.
    record().messages.clear();
    ASSERT_TRUE(test::LoadTestRows(c.rows));
    // With a case count present, a missing one cannot be what stops the test.
    analysisSet().caseCount = 100;
    RunAdequacyTest(live());
    EXPECT_NE(shown().find(cp(c.note)), std::string::npos) << c.why << ": " << shown();
    EXPECT_TRUE(record().subs.empty()) << c.why;
  }
  InitAnalysisSet();
  record().messages.clear();
  ASSERT_TRUE(test::LoadTestRows({{1.0, 0.0}, {0.6, 0.8}}));
  RunMapTest(live());
  RunParallelAnalysis(live());
  // One note from each of the two commands and nothing more, on a factorisation that is valid but
  // has just two variables.
  EXPECT_EQ(record().messages.size(), 2u);
  EXPECT_TRUE(record().subs.empty());
}

TEST_F(TestsCommands, BartlettNeedsMoreCasesThanVariables) {
  // Nine cases for nine variables is the boundary: equality is already refused. The MSA values
  // depend on the correlations alone, so their table is unaffected.
  LoadHolzinger(9);
  RunAdequacyTest(live());
  ExpectShown("nicht möglich: N = 9");
  EXPECT_EQ(record().subs.size(), 1u) << "the MSA table still opens";
}

TEST_F(TestsCommands, CaseCountIsAskedWhenTheSetHasNone) {
  LoadHolzinger(0);
  record().answers = {std::string("0"), std::string("abc"), std::string("301")};
  RunAdequacyTest(live());
  ASSERT_EQ(record().prompts.size(), 3u) << "asked again after 0 and text";
  EXPECT_EQ(record().prompts[0], cp("Anzahl Fälle:"));
  // The accepted answer is stored in the parent set and survives the sub-analysis. The Chi² below
  // equals the one found when 301 was loaded with the data, so the typed number really entered the
  // formula.
  EXPECT_EQ(analysisSet().caseCount, 301);
  ExpectShown("Chi² = 904.10");
}

TEST_F(TestsCommands, MapMessageThenTheTable) {
  LoadHolzinger(301);
  RunMapTest(live());
  ExpectShown("Vorschlag: 2 Faktoren (MAP)");
  ASSERT_EQ(record().subs.size(), 1u);
  const SubTable& t = record().subs[0];
  EXPECT_EQ(t.title, "MAP-Test");
  EXPECT_EQ(t.headings, (std::vector<std::string>{cp("MAP²"), "MAP4"}));
  // Nine variables give eight rows, because the rows count the components partialled out, from 0
  // to 7; the row index is thus m itself.
  ASSERT_EQ(t.names.size(), 8u);
  EXPECT_EQ(t.names[0], "m0");
  EXPECT_EQ(t.names[7], "m7");
  const Table map = ReadCsv("holzinger9_map.csv");
  for (std::size_t m = 0; m < 8; ++m) {
    EXPECT_NEAR(t.columns[0][m], map[m][0], 1e-12);
    EXPECT_NEAR(t.columns[1][m], map[m][1], 1e-12);
  }
}

TEST_F(TestsCommands, ParallelAnalysisPromptsMessageAndTable) {
  LoadHolzinger(301);
  // Replications 0 and text are asked again; Enter keeps the percentile's 95.
  record().answers = {std::string("0"), std::string("zehn"), std::string("500"), std::string("\r")};
  RunParallelAnalysis(live());
  // Three attempts at the replications, two of them rejected, and one at the percentile, which is
  // why the percentile is prompt 3.
  ASSERT_EQ(record().prompts.size(), 4u);
  EXPECT_EQ(record().prompts[0], "Wiederholungen:");
  EXPECT_EQ(record().prompts[3], "Perzentil:");
  ExpectShown("Vorschlag: 3 Faktoren (Parallelanalyse, 95%)");
  ASSERT_EQ(record().subs.size(), 1u);
  const SubTable& t = record().subs[0];
  EXPECT_EQ(t.title, "Parallelanalyse");
  EXPECT_EQ(t.headings, (std::vector<std::string>{"beobachtet", "Zufall Mittel", "Zufall 95%"}));
  ASSERT_EQ(t.columns.size(), 3u);
  EXPECT_EQ(t.names[0], "K1");
  EXPECT_EQ(t.names[8], "K9");
  const Table want = ReadCsv("holzinger9_parallel.csv");
  for (std::size_t k = 0; k < 9; ++k) {
    EXPECT_NEAR(t.columns[0][k], want[k][0], 1e-12);
    // The observed eigenvalues are deterministic and must agree to 1e-12, but this percentile
    // comes from random data, so it is compared as a ratio with 2% of room.
    EXPECT_NEAR(t.columns[2][k] / want[k][2], 1.0, 0.02);
  }
}

// The panel asks as the parallel analysis does, shows the verdict broken into the box's lines,
// journals it, and opens one row per k = 0 … 5 with a column per method.
TEST_F(TestsCommands, FactorPanelPromptsVerdictJournalAndTable) {
  LoadHolzinger(301);
  // Two Enters accept the offered values; the message below confirms 500 replications.
  record().answers = {std::string("\r"), std::string("\r")};
  RunFactorNumberPanel(live());
  ASSERT_EQ(record().prompts.size(), 2u);
  EXPECT_EQ(record().prompts[0], "Wiederholungen:");
  EXPECT_EQ(record().prompts[1], "Perzentil:");
  // The doubled backslash is a single character in the message, where it ends a line of the box.
  // The eight suggestions in order are 2, 3, 3, 3, 3, 3, 4, 4, which gives the range 2-4 and the
  // median 3 expected below.
  ExpectShown(" Parallelanalyse (Komponenten): 3 · Parallelanalyse (Faktoren): 3 · \\");
  ExpectShown(" MAP: 2 · EKC: 3 · Chi²-Test (p > .05): 4 · RMSEA ≤ .05: 4 · \\");
  ExpectShown(" BIC-Minimum: 3 · Hull: 3 - Spannweite 2-4, Median 3 \\");
  ExpectShown("Vorschlag: 3 Faktoren (Median)");
  ExpectShown("500 Wiederholungen, Startwert ");
  ExpectShown("9 Variablen, 301 Fälle");
  // The journal has the verdict before the sub-analysis' own line.
  ASSERT_GE(journal().size(), 2u);
  const JournalEntry& entry = journal()[journal().size() - 2];
  EXPECT_EQ(entry.kind, journal_kind::kFactorPanel);
  // rfind with position 0 can match only at the start, so a result of 0 means that the entry
  // begins with this text.
  EXPECT_EQ(entry.text.rfind(cp("Anzahl Faktoren (Übersicht): Parallelanalyse (Komponenten): 3 · "), 0), 0u) << entry.text;
  EXPECT_EQ(entry.number("Wiederholungen"), 500.0);
  EXPECT_EQ(entry.number("MAP"), 2.0);
  EXPECT_EQ(entry.number("Median"), 3.0);
  // Compared as text because a double holds whole numbers exactly only up to 2^53, about 9.0e15,
  // and this one is far beyond that.
  EXPECT_EQ(entry.setting("Startwert des Zufallsgenerators"), "6504689123143598414");
  ASSERT_NE(entry.find("EKC-Referenz"), nullptr);
  EXPECT_EQ(entry.find("EKC-Referenz")->columns, 6);

  ASSERT_EQ(record().subs.size(), 1u);
  const SubTable& t = record().subs[0];
  EXPECT_EQ(t.title, "Anzahl Faktoren");
  EXPECT_EQ(t.names, (std::vector<std::string>{"k0", "k1", "k2", "k3", "k4", "k5"}));
  ASSERT_EQ(t.headings.size(), 16u);
  EXPECT_EQ(t.headings[0], "Eigenwert");
  EXPECT_EQ(t.headings[2], "PA-K 95%");
  EXPECT_EQ(t.headings[6], cp("MAP²"));
  EXPECT_EQ(t.headings[9], cp("Chi²"));
  EXPECT_EQ(t.headings[15], "Hull st");
  const Table ekc = ReadCsv("holzinger9_ekc.csv"), ml = ReadCsv("holzinger9_sequential_ml.csv"),
              map = ReadCsv("holzinger9_map.csv"), hull = ReadCsv("holzinger9_hull.csv");
  EXPECT_EQ(t.columns[0][0], 0.0) << "k0 has no eigenvalue";
  // The eigenvalue and ML reference files begin at k = 1, hence k - 1; the MAP and Hull files
  // begin at k = 0 and are indexed by k. The Hull file may have fewer rows than the panel, hence
  // the check of its size.
  for (std::size_t k = 1; k <= 5; ++k) {
    EXPECT_NEAR(t.columns[0][k], ekc[k - 1][0], 1e-12) << k;
    EXPECT_NEAR(t.columns[8][k], ekc[k - 1][1], 1e-12) << k;
    EXPECT_NEAR(t.columns[9][k] / ml[k - 1][0], 1.0, 1e-6) << k;
    EXPECT_EQ(t.columns[10][k], ml[k - 1][1]) << k;
    if (k < hull.size()) {
      EXPECT_NEAR(t.columns[14][k], hull[k][1], 1e-8) << k;
    }
  }
  for (std::size_t m = 0; m <= 5; ++m) EXPECT_NEAR(t.columns[6][m], map[m][0], 1e-12) << m;
  EXPECT_NEAR(t.columns[15][3], 8.11633605205339, 1e-6);
  EXPECT_NEAR(t.columns[9][0], 904.1, 0.01) << "k0: the independence model";

  // The median is the factor models' offered number of factors for this matrix.
  record() = Record{};
  // Enter keeps the number offered, so the 3 in the message is the panel's median and not
  // something the test typed.
  record().answers = {std::string("\r")};
  RunFactorModel(numerics::FactorMethod::Ml);
  ASSERT_EQ(record().prompts.size(), 1u);
  EXPECT_EQ(record().prompts[0], "Anzahl Faktoren:");
  ExpectShown("ML 3 Faktoren");
}

// The verdict of two-digit suggestions still fits the box line by line; a model whose search
// did not converge is named.
TEST(FactorPanelMessage, LinesFitAndUnconvergedModelsAreNamed) {
  numerics::FactorPanel panel;
  panel.p = 60;
  panel.cases = 1000;
  panel.replications = 500;
  panel.kmax = 3;
  // The -1 marks a method without a suggestion and must not count. The other seven in order are
  // 11, 12, 12, 13, 15, 18, 20: range 11 to 20, median 13.
  panel.suggestion = {12, 15, 11, 12, -1, 18, 20, 13};
  numerics::PanelVerdict(panel.suggestion, panel.low, panel.high, panel.median);
  panel.fits.resize(4);
  for (int k = 0; k < 4; ++k) {
    panel.fits[static_cast<std::size_t>(k)].k = k;
    panel.fits[static_cast<std::size_t>(k)].fitted = panel.fits[static_cast<std::size_t>(k)].converged = true;
  }
  panel.fits[2].converged = false;
  // Its converged flag stays true, so k = 3 is named only if the message looks at fitted as well;
  // k = 2 is the opposite case, fitted but not converged.
  panel.fits[3].fitted = false;
  const std::string text = FactorPanelMessage(panel);
  // Measures each piece that ends in a backslash, not counting the backslash itself.
  std::size_t from = 0;
  for (std::size_t at; (at = text.find('\\', from)) != std::string::npos; from = at + 1)
    EXPECT_LE(at - from, 74u) << text.substr(from, at - from);
  EXPECT_NE(text.find(cp("Hull: 13 — Spannweite 11–20, Median 13")), std::string::npos) << text;
  EXPECT_NE(text.find("ML nicht konvergiert bei k = 2, 3"), std::string::npos) << text;
  EXPECT_NE(text.find(cp("60 Variablen, 1000 Fälle")), std::string::npos) << text;
}

TEST_F(TestsCommands, FactorPanelRefusals) {
  LoadHolzinger(9);
  RunFactorNumberPanel(live());
  ExpectShown("mehr Fälle als Variablen");
  // The case count is checked before anything is asked, so the user does not answer prompts for a
  // panel that cannot run.
  EXPECT_TRUE(record().prompts.empty());
  InitAnalysisSet();
  record() = Record{};
  ASSERT_TRUE(test::LoadTestRows({{1.0}, {1.0}, {1.0}}));
  analysisSet().caseCount = 100;
  record().answers = {std::string("\r"), std::string("\r")};
  RunFactorNumberPanel(live());
  ExpectShown("singulär");
  EXPECT_TRUE(record().subs.empty());
}

TEST_F(TestsCommands, EscInAPromptOpensNothing) {
  LoadHolzinger(301);
  // The replications are accepted and ESC comes at the percentile, so cancelling at the second
  // prompt has to drop the first answer too, without a message.
  record().answers = {std::string("\r"), std::nullopt};
  RunParallelAnalysis(live());
  EXPECT_TRUE(record().messages.empty());
  EXPECT_TRUE(record().subs.empty());
}

TEST_F(TestsCommands, ExplainedVarianceOfTheMarkedAxes) {
  ASSERT_TRUE(test::LoadTestRows({{0.8, 0.3, 0.1}, {0.6, -0.4, 0.2}, {0.5, 0.5, 0.0}, {0.7, 0.1, -0.3}}));
  // Axis 2 is left out of the sums, and the remaining rows keep their axis numbers: Fakt1 and
  // Fakt3, not Fakt1 and Fakt2.
  analysisSet().axisMarks[2] = 0;
  RunExplainedVariance(live());
  ASSERT_EQ(record().subs.size(), 1u);
  const SubTable& t = record().subs[0];
  EXPECT_EQ(t.title, cp("Varianzaufklärung"));
  EXPECT_EQ(t.headings, (std::vector<std::string>{"SS-Ladung", "% Varianz", "kumuliert %"}));
  ASSERT_EQ(t.names.size(), 2u);
  EXPECT_EQ(t.names[0], "Fakt1");
  EXPECT_EQ(t.names[1], "Fakt3");
  EXPECT_EQ(t.labels[1], "Faktor 3");
  // Sums of squared loadings, 1.74 and 0.14. Four standardised variables have a total variance of
  // 4, so axis 1 explains 43.5% and the running total ends at 47%.
  const double ss1 = 0.64 + 0.36 + 0.25 + 0.49, ss3 = 0.01 + 0.04 + 0.0 + 0.09;
  EXPECT_NEAR(t.columns[0][0], ss1, 1e-15);
  EXPECT_NEAR(t.columns[0][1], ss3, 1e-15);
  EXPECT_NEAR(t.columns[1][0], 100.0 * ss1 / 4.0, 1e-12);
  EXPECT_NEAR(t.columns[2][1], 100.0 * (ss1 + ss3) / 4.0, 1e-12);
}

// Loadings shown in the standard-deviation metric are covariances: the total is the sum of
// the marked variables' variances.
TEST_F(TestsCommands, ExplainedVarianceOfCovarianceLoadings) {
  ASSERT_TRUE(test::LoadTestRows({{0.8, 0.6}, {0.6, -0.8}}));
  AnalysisSet& s = analysisSet();
  s.stdDevs[1] = 2.0;
  s.stdDevs[2] = 3.0;
  s.options.showSdLength = true;
  RunExplainedVariance(live());
  ASSERT_EQ(record().subs.size(), 1u);
  const SubTable& t = record().subs[0];
  // Each squared loading is multiplied by its variable's variance: 2.56 + 3.24 = 5.8 of a total of
  // 4 + 9 = 13, about 44.6%. Axis 2 adds 1.44 + 5.76 = 7.2, which completes the 13.
  const double ss1 = 0.64 * 4.0 + 0.36 * 9.0;
  EXPECT_NEAR(t.columns[0][0], ss1, 1e-14);
  EXPECT_NEAR(t.columns[1][0], 100.0 * ss1 / 13.0, 1e-12);
  EXPECT_NEAR(t.columns[2][1], 100.0, 1e-12) << "both axes explain all the variance";

  // Loadings factored from a covariance matrix the reader kept: its diagonal is the variance.
  record().subs.clear();
  ASSERT_TRUE(test::LoadTestRows({{2.0, 0.0}, {1.5, 2.598076211353316}}));
  DataSource& src = dataSource();
  src.kind = SourceKind::RawPair;
  src.varCount = 2;
  // Despite the field's name these are covariances, and they equal L·L' of the rows just loaded:
  // 2² = 4, 2·1.5 = 3 and 1.5² + 2.598² = 9. The total is again 13.
  src.correlation = {4.0, 3.0, 3.0, 9.0};
  src.varNames = {"V1", "V2"};
  RunExplainedVariance(live());
  ASSERT_EQ(record().subs.size(), 1u);
  EXPECT_NEAR(record().subs[0].columns[1][0], 100.0 * (4.0 + 2.25) / 13.0, 1e-12);
  EXPECT_NEAR(record().subs[0].columns[2][1], 100.0, 1e-12);
}

// 24 items of three factors plus two unrelated columns (at rows 5 and 17) as a factorisation
// L = [Λ | diag(√(1 − h²))], so that L·L' is the correlation matrix with unit diagonal; three
// axes marked for the model.
void LoadItemsWithTwoStrangers() {
  constexpr int kVars = 26, kCommon = 3;
  std::vector<std::vector<double>> rows(kVars, std::vector<double>(kCommon + kVars, 0.0));
  int item = 0;
  for (int v = 0; v < kVars; ++v) {
    double h2 = 0.0;
    // Indices 4 and 16 are variables 5 and 17. The item counter skips them, so the 24 real items
    // get the same loadings whether or not the two strangers are later removed.
    if (v != 4 && v != 16) {
      const double main = 0.45 + 0.04 * (item % 8), side = 0.12 - 0.01 * (item % 5);
      rows[v][item % kCommon] = main;
      rows[v][(item + 1) % kCommon] = side;
      h2 = main * main + side * side;
      ++item;
    } else {
      rows[v][0] = 0.03;
      h2 = 0.0009;
    }
    // The unique part fills the row up to length 1. For the first item h² = 0.45² + 0.12² =
    // 0.2169, so its own axis gets √0.7831, about 0.885.
    rows[v][kCommon + v] = std::sqrt(1.0 - h2);
  }
  ASSERT_TRUE(test::LoadTestRows(rows));
  AnalysisSet& s = analysisSet();
  for (int a = kCommon + 1; a <= s.axisCount; ++a) s.axisMarks[a] = 0;
  s.caseCount = 780;
  BuildMarkedLists();
}

// What each test and the ML model reported on the set as it stands.
struct TestReport {
  std::vector<std::string> messages;  // KMO and Bartlett, parallel analysis, MAP, ML
  Table msa, observed, map;
};
// Runs the four commands in a fixed order, on which the message and sub-analysis indices depend.
// The record is left filled, so the caller can still inspect the tables of the last run.
TestReport RunEveryTest() {
  record() = Record{};
  LoadingMatrix& l = analysisSet().loadings;
  RunAdequacyTest(l);
  record().answers = {std::string("50"), std::string("95")};
  RunParallelAnalysis(l);
  RunMapTest(l);
  record().answers = {std::string("3")};  // "Anzahl Faktoren:"
  RunFactorModel(numerics::FactorMethod::Ml);
  TestReport report;
  report.messages = record().messages;
  const auto& subs = record().subs;
  // If a command refused, the indices would point at the wrong tables, so the report's tables then
  // stay empty.
  if (subs.size() == 4) {
    report.msa = subs[0].columns;
    report.observed = {subs[1].columns[0]};
    report.map = subs[2].columns;
  }
  return report;
}

// The tests use exactly the variables the models use: unmarking two columns gives what
// deleting them gives, and every message names 24 variables and the cases.
TEST_F(TestsCommands, UnmarkedVariablesAreLeftOutAsIfDeleted) {
  LoadItemsWithTwoStrangers();
  analysisSet().varMarks[5] = 0;
  analysisSet().varMarks[17] = 0;
  const TestReport unmarked = RunEveryTest();

  InitAnalysisSet();
  LoadItemsWithTwoStrangers();
  // The higher number goes first: deleting variable 5 would move 17 down to 16, and the second
  // deletion would hit a real item.
  for (int v : {17, 5}) {
    analysisSet().display.curVar = v;
    ASSERT_TRUE(DeleteVariable());
  }
  BuildMarkedLists();
  const TestReport deleted = RunEveryTest();

  // Result tables show no sum rows; the model's loadings do.
  ASSERT_EQ(record().subs.size(), 4u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(record().subs[i].sumRows) << record().subs[i].title;
  EXPECT_TRUE(record().subs[3].sumRows);
  EXPECT_TRUE(analysisSet().sumRows) << "the parent's come back";

  ASSERT_EQ(unmarked.messages.size(), 4u);
  ASSERT_EQ(deleted.messages.size(), 4u);
  const char* what[] = {"KMO and Bartlett", "parallel analysis", "MAP", "ML"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NE(unmarked.messages[i].find(cp("24 Variablen, 780 Fälle")), std::string::npos) << unmarked.messages[i];
    // The parallel analysis is left out of the word-for-word comparison; its count line is checked
    // above and its observed eigenvalues below.
    if (i != 1) {
      EXPECT_EQ(unmarked.messages[i], deleted.messages[i]) << what[i];  // KMO, df, MAP, ML df
    }
  }
  // With 24 variables Bartlett has 24·23/2 = 276 degrees of freedom, and the ML model with 3
  // factors has ((24 - 3)² - (24 + 3))/2 = 207. Had the two strangers been counted, these would be
  // 325 and 250.
  EXPECT_NE(unmarked.messages[0].find("df = 276"), std::string::npos) << unmarked.messages[0];
  EXPECT_NE(unmarked.messages[3].find("df = 207"), std::string::npos) << unmarked.messages[3];
  // The report's tables are filled together, so this stop also keeps observed[0] below from
  // reading an empty table.
  ASSERT_EQ(unmarked.msa.size(), 1u);
  ASSERT_EQ(unmarked.msa[0].size(), 24u);
  ASSERT_EQ(unmarked.observed[0].size(), 24u) << "K1..K24";
  ASSERT_EQ(deleted.observed[0].size(), 24u);
  for (std::size_t v = 0; v < 24; ++v) {
    EXPECT_NEAR(unmarked.msa[0][v], deleted.msa[0][v], 1e-12) << v;
    EXPECT_NEAR(unmarked.observed[0][v], deleted.observed[0][v], 1e-12) << v;
  }
  ASSERT_EQ(unmarked.map.size(), deleted.map.size());
  for (std::size_t c = 0; c < unmarked.map.size(); ++c)
    for (std::size_t m = 0; m < unmarked.map[c].size(); ++m) EXPECT_NEAR(unmarked.map[c][m], deleted.map[c][m], 1e-12);
}

// The explained variance of a Promax solution counts its correlated factors as psych does:
// SS-Ladung = diag(Φ·PᵀP), the running percentage ending at the share of the communalities,
// and the message says that the shares overlap.
TEST_F(TestsCommands, ExplainedVarianceOfCorrelatedFactorsAsPsychReportsIt) {
  ASSERT_TRUE(test::LoadTestRows(ReadCsv("holzinger9_pca_loadings.csv")));
  AnalysisSet& s = analysisSet();
  for (int a = 4; a <= s.axisCount; ++a) s.axisMarks[a] = 0;
  s.caseCount = 301;
  BuildMarkedLists();
  // Taken from the three unrotated axes. Rotation redistributes variance among the factors but
  // leaves each variable's communality alone, so the running percentage must still end at this sum
  // divided by 9.
  double communalities = 0.0;
  for (int v = 1; v <= 9; ++v)
    for (int a = 1; a <= 3; ++a) communalities += s.loadings[a][v] * s.loadings[a][v];
  // Has to be set before the rotation, which opens its sub-analysis at once. The lambda then runs
  // with the Promax pattern as the live set, so the pattern becomes table 0 and its explained
  // variance table 1.
  record().inside = [] { RunExplainedVariance(analysisSet().loadings); };
  RunObliqueRotation(numerics::ObliqueKind::Promax);
  ASSERT_EQ(record().subs.size(), 2u) << shown();
  EXPECT_EQ(record().subs[0].title, "Promax-Muster (m=4)");
  const SubTable& t = record().subs[1];
  EXPECT_EQ(t.title, cp("Varianzaufklärung"));
  ExpectShown("überschneiden sich");
  ExpectShown("9 Variablen, 301 Fälle, 3 Achsen");
  const Table psych = ReadCsv("holzinger9_promax_variance.csv");
  const Table& pattern = record().subs[0].columns;  // pattern[f][v]
  const Table phi = ReadCsv("holzinger9_promax_phi.csv");
  for (std::size_t f = 0; f < 3; ++f) {
    // psych's Varimax start lies about 2e-5 from the pattern here
    EXPECT_NEAR(t.columns[0][f], psych[f][0], 1e-4) << f;
    // The reference holds fractions and the table percentages, so the tolerance grows a
    // hundredfold along with the values.
    EXPECT_NEAR(t.columns[1][f], 100.0 * psych[f][1], 1e-2) << f;
    EXPECT_NEAR(t.columns[2][f], 100.0 * psych[f][2], 1e-2) << f;
    // and exactly diag(Φ·PᵀP) of the pattern shown
    double ss = 0.0;
    // The diagonal element written out: for factor f, the sum over variables and factors l of
    // p(v,f)·p(v,l)·φ(l,f). With uncorrelated factors just l = f would remain, the plain sum of
    // squares.
    for (std::size_t v = 0; v < 9; ++v)
      for (std::size_t l = 0; l < 3; ++l) ss += pattern[f][v] * pattern[l][v] * phi[l][f];
    EXPECT_NEAR(t.columns[0][f], ss, 1e-6) << f;
  }
  EXPECT_NEAR(t.columns[2][2], 100.0 * communalities / 9.0, 1e-9) << "the share of the communalities";
}

}  // namespace
}  // namespace zk
