// The report's pieces that are easy to get subtly wrong: APA numbers in both languages, the
// main-factor order, the blank rule at the threshold, h² of correlated factors, complexity, and
// the escapes of the formats for the characters the report uses.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "output/main_factor_order.h"
#include "output/report_latex.h"
#include "output/report_markdown.h"
#include "output/report_model.h"
#include "output/report_rtf.h"
#include "output/small_values.h"

namespace zk::report {
namespace {

TEST(ReportNumbers, ApaStyleInBothLanguages) {
  struct Case {
    double x;
    int decimals;
    bool bounded;
    const char *german, *english;
  };
  for (const Case& c : {Case{0.4567, 2, true, "0,46", ".46"}, Case{-0.4567, 2, true, "-0,46", "-.46"},
                        Case{-0.004, 2, true, "0,00", ".00"}, Case{1.0, 2, true, "1,00", "1.00"},
                        Case{22.3769, 2, false, "22,38", "22.38"}, Case{0.964, 3, false, "0,964", "0.964"},
                        Case{-46.108, 2, false, "-46,11", "-46.11"}, Case{1.5, 2, true, "1,50", "1.50"}}) {
    EXPECT_EQ(Number(c.x, c.decimals, c.bounded, Language::German), c.german) << c.x;
    EXPECT_EQ(Number(c.x, c.decimals, c.bounded, Language::English), c.english) << c.x;
  }
  EXPECT_EQ(PValue(0.0335, Language::English), "= .034");
  EXPECT_EQ(PValue(0.0335, Language::German), "= 0,034");
  EXPECT_EQ(PValue(1e-12, Language::English), "< .001");
  EXPECT_EQ(PValue(0.0009999, Language::German), "< 0,001");
  EXPECT_EQ(PValue(0.001, Language::English), "= .001");
}

TEST(ReportRows, GroupedByMainFactorThenByDescendingSize) {
  // Rows: main factors 2, 1, 2, 1, 1 (0-based columns 1, 0, 1, 0, 0); a negative loading counts by size.
  const std::vector<double> v = {0.1, 0.5,   // 0
                                 0.7, 0.2,   // 1
                                 0.2, -0.8,  // 2
                                 -0.9, 0.1,  // 3
                                 0.7, 0.6};  // 4: ties with row 1 on column 0, keeps its place after it
  EXPECT_EQ(MainFactorOrder(v, 5, 2), (std::vector<int>{3, 1, 4, 2, 0}));
  // One column: by descending |value| of the first column, ties in their order.
  EXPECT_EQ(MainFactorOrder({0.1, -0.9, 0.5, 0.9}, 4, 1), (std::vector<int>{1, 3, 2, 0}));
  EXPECT_EQ(MainFactorOrder({}, 0, 2), std::vector<int>{});
}

TEST(ReportRows, BlankBelowTheThresholdByTheShownValue) {
  EXPECT_TRUE(BelowThreshold(0.294, 2, 0.30));
  EXPECT_FALSE(BelowThreshold(0.296, 2, 0.30));  // shown as 0.30
  EXPECT_FALSE(BelowThreshold(-0.30, 2, 0.30));
  EXPECT_TRUE(BelowThreshold(-0.2949, 2, 0.30));
  EXPECT_FALSE(BelowThreshold(0.0, 2, 0.0));     // 0 shows every value
  EXPECT_TRUE(BelowThreshold(0.34, 1, 0.35));    // shown as 0.3
}

TEST(ReportRows, CommunalitiesAreTheDiagonalOfPPhiPt) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> u(-0.9, 0.9);
  Input in;
  in.p = 6;
  in.k = 3;
  for (int i = 0; i < in.p * in.k; ++i) in.loadings.push_back(u(random));
  // Φ = TᵀT for a T with unit columns.
  std::vector<double> t(9);
  for (double& x : t) x = u(random);
  for (int j = 0; j < 3; ++j) {
    double n = 0.0;
    for (int i = 0; i < 3; ++i) n += t[i * 3 + j] * t[i * 3 + j];
    for (int i = 0; i < 3; ++i) t[i * 3 + j] /= std::sqrt(n);
  }
  in.phi.assign(9, 0.0);
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b)
      for (int i = 0; i < 3; ++i) in.phi[a * 3 + b] += t[i * 3 + a] * t[i * 3 + b];
  // A = P Tᵀ has A Aᵀ = P Φ Pᵀ: its row sums of squares are the communalities.
  const std::vector<double> h2 = Communalities(in);
  for (int r = 0; r < in.p; ++r) {
    double sum = 0.0;
    for (int i = 0; i < 3; ++i) {
      double a = 0.0;
      for (int j = 0; j < 3; ++j) a += in.loadings[r * 3 + j] * t[i * 3 + j];
      sum += a * a;
    }
    EXPECT_NEAR(h2[r], sum, 1e-12);
  }
  // Complexity: 1 for a single loading, k for k equal loadings.
  Input simple;
  simple.p = 2;
  simple.k = 3;
  simple.loadings = {0.8, 0, 0, 0.4, 0.4, -0.4};
  const std::vector<double> c = Complexities(simple);
  EXPECT_DOUBLE_EQ(c[0], 1.0);
  EXPECT_NEAR(c[1], 3.0, 1e-12);
}

TEST(ReportFormats, EscapeTheCharactersTheReportUses) {
  EXPECT_EQ(LatexText("χ² = 5 % & |λ| ≥ .30, u² = 1 − h²"),
            "\\ensuremath{\\chi}\\textsuperscript{2} = 5 \\% \\& \\textbar{}\\ensuremath{\\lambda}\\textbar{} "
            "\\ensuremath{\\geq} .30, u\\textsuperscript{2} = 1 \\ensuremath{-} h\\textsuperscript{2}");
  Document d;
  d.title = "Größe {a}";
  Table t;
  t.header = {"a|b", "F1"};
  t.rows = {{"x_1", "0,50"}};
  d.blocks.push_back(Block{Block::Kind::Table, {}, t});
  const std::string rtf = RtfReport(d);
  EXPECT_NE(rtf.find("Gr\\u246\\'f6\\u223\\'dfe \\{a\\}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\trowd"), std::string::npos);
  const std::string md = MarkdownReport(d);
  EXPECT_NE(md.find("| a\\|b | F1 |\n|:---|---:|\n| x\\_1 | 0,50 |"), std::string::npos) << md;
}

}  // namespace
}  // namespace zk::report

namespace zk::report {
namespace {

// A bootstrap on the level puts each shown loading's interval beside it and its method into the
// methods paragraph; a reliability result becomes a sentence of the results.
TEST(ReportResults, BootstrapIntervalsAndReliabilityFromTheJournal) {
  Input in;
  in.p = 2;
  in.k = 2;
  in.names = {"a", "b"};
  in.labels = {"", ""};
  in.loadings = {0.52, 0.05, 0.10, 0.71};
  JournalResult boot("bootstrap", "Bootstrap");
  boot.setting("Variablennamen", "b\ta").value("Stichproben", 1000).value("verwendet", 997).value("Niveau", 0.95);
  boot.matrix("unten", {0.0, 0.62, 0.41, -0.1}, 2, 2).matrix("oben", {0.2, 0.80, 0.63, 0.1}, 2, 2);
  JournalEntry b;
  b.results = boot.values;
  in.bootstrap = b;
  JournalResult rel("reliability", "Reliabilität");
  rel.value("Alpha", 0.7605).value("Alpha standardisiert", 0.7604).value("Omega_h", 0.4531).value("Omega_t", 0.8507).value("ECV", 0.3001);
  JournalEntry r;
  r.results = rel.values;
  in.reliability = r;
  Settings settings;
  settings.language = Language::English;
  settings.sortByMainFactor = false;
  const Document d = BuildReport(in, settings);
  std::string text;
  const Table* loadings = nullptr;
  for (const Block& block : d.blocks) {
    text += block.text + "\n";
    if (block.kind == Block::Kind::Table && block.table.id == "loadings") loadings = &block.table;
  }
  ASSERT_NE(loadings, nullptr);
  EXPECT_EQ(loadings->rows[0][1], ".52 [.41, .63]");  // row a is the bootstrap's second row
  EXPECT_EQ(loadings->rows[0][2], "");                 // below the cutoff: neither value nor interval
  EXPECT_EQ(loadings->rows[1][2], ".71 [.62, .80]");
  EXPECT_NE(text.find("percentile intervals (95%) from 1000 bootstrap resamples of the cases (997 used"), std::string::npos) << text;
  EXPECT_NE(text.find("Cronbach's α = .76 (standardised .76); from the Schmid–Leiman solution ω_h = .45, ω_t = .85, ECV = .30."),
            std::string::npos) << text;
  // A polychoric load records the standardised α only: the sentence calls it ordinal α.
  JournalResult ordinal("reliability", "Reliabilität");
  ordinal.value("Alpha standardisiert", 0.7465);
  in.reliability->results = ordinal.values;
  text.clear();
  for (const Block& block : BuildReport(in, settings).blocks) text += block.text + "\n";
  EXPECT_NE(text.find("Reliability: ordinal α = .75 (from the polychoric correlations)."), std::string::npos) << text;
}

// The interval beside a loading in each language (in German the comma is the decimal sign, so
// the bounds are parted by a semicolon), and a level that is not whole kept as it was asked.
TEST(ReportResults, BootstrapIntervalsInEachLanguageAndAnyLevel) {
  struct Case {
    Language language;
    double level;
    const char* cell;
    const char* method;
  };
  for (const Case& c : {Case{Language::English, 0.975, ".52 [.41, .63]", "percentile intervals (97.5%) from 1000"},
                        Case{Language::German, 0.975, "0,52 [0,41; 0,63]", "Perzentil-Intervalle (97,5 %) aus 1000"},
                        Case{Language::German, 0.9, "0,52 [0,41; 0,63]", "Perzentil-Intervalle (90 %) aus 1000"}}) {
    SCOPED_TRACE(c.cell);
    Input in;
    in.p = 1;
    in.k = 1;
    in.names = {"a"};
    in.labels = {""};
    in.loadings = {0.52};
    JournalResult boot("bootstrap", "Bootstrap");
    boot.setting("Variablennamen", "a").value("Stichproben", 1000).value("verwendet", 990).value("Niveau", c.level);
    boot.matrix("unten", {0.41}, 1, 1).matrix("oben", {0.63}, 1, 1);
    JournalEntry b;
    b.results = boot.values;
    in.bootstrap = b;
    Settings settings;
    settings.language = c.language;
    std::string text;
    const Table* loadings = nullptr;
    const Document d = BuildReport(in, settings);
    for (const Block& block : d.blocks) {
      text += block.text + "\n";
      if (block.kind == Block::Kind::Table && block.table.id == "loadings") loadings = &block.table;
    }
    ASSERT_NE(loadings, nullptr);
    EXPECT_EQ(loadings->rows[0][1], c.cell);
    EXPECT_NE(text.find(c.method), std::string::npos) << text;
  }
}

std::string AllParagraphs(const Document& d) {
  std::string all;
  for (const Block& b : d.blocks)
    if (b.kind == Block::Kind::Paragraph) all += b.text + "\n";
  return all;
}

// The methods paragraph names the parallel analysis' seed with all its digits, and the
// factor-number panel's suggestions with their range and median, "–" where a method has none.
TEST(ReportMethods, ParallelSeedAndFactorPanel) {
  Input in;
  in.p = 1;
  in.k = 1;
  in.names = in.labels = {"x1"};
  in.factors = {"F1"};
  in.loadings = {0.7};
  in.ssLoadings = {0.49};
  in.percent = in.cumulative = {49.0};
  JournalEntry parallel;
  parallel.kind = "parallel";
  parallel.results = {{"Wiederholungen", {500}, 1, 1, ""}, {"Perzentil", {95}, 1, 1, ""},
                      {"Startwert des Zufallsgenerators", {}, 0, 0, "6504689123143598414"}, {"Vorschlag", {3}, 1, 1, ""}};
  in.parallel = parallel;
  JournalEntry panel;
  panel.kind = "factor_panel";
  panel.results = {{"Wiederholungen", {500}, 1, 1, ""}, {"Perzentil", {95}, 1, 1, ""},
                   {"Startwert des Zufallsgenerators", {}, 0, 0, "6504689123143598414"}};
  const std::pair<const char*, double> suggestions[] = {
      {"Parallelanalyse (Komponenten)", 3}, {"Parallelanalyse (Faktoren)", 3}, {"MAP", 2}, {"EKC", 3},
      {"RMSEA \xF3 .05", 4}, {"BIC-Minimum", 3}, {"Hull", 3}, {"Spannweite von", 2}, {"Spannweite bis", 4}, {"Median", 3}};
  for (const auto& [name, k] : suggestions) panel.results.push_back({name, {k}, 1, 1, ""});
  panel.results.push_back({"Chi\xFD-Test (p > .05)", {}, 0, 0, "kein Vorschlag"});
  in.factorPanel = panel;

  Settings settings;
  std::string text = AllParagraphs(BuildReport(in, settings));
  EXPECT_NE(text.find("Startwert 6504689123143598414 (je"), std::string::npos) << text;
  EXPECT_NE(text.find("Parallelanalyse (Komponenten) 3, Parallelanalyse (Faktoren) 3, MAP 2, empirisches "
                      "Kaiser-Kriterium 3, χ²-Test (p > .05) –, RMSEA ≤ .05 4, BIC-Minimum 3, Hull-Methode 3; "
                      "Spannweite 2–4, Median 3."),
            std::string::npos)
      << text;
  settings.language = Language::English;
  text = AllParagraphs(BuildReport(in, settings));
  EXPECT_NE(text.find("seed 6504689123143598414): parallel analysis (components) 3"), std::string::npos) << text;
  EXPECT_NE(text.find("Hull method 3; range 2–4, median 3."), std::string::npos) << text;
}

}  // namespace
}  // namespace zk::report
