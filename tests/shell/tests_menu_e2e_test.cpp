// The Tests menu in the running program (headless, on the sample pair): the pull-down, a test's
// message before its sub-analysis, the table written from the sub-analysis, the parent back
// after "Quit Subanalyse", ESC during the parallel analysis, and the scree plot's picture.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files.h"
#include "tests/test_paths.h"
#include "tests/e2e/run_program.h"
#include "tests/plot/png_picture.h"

namespace zk::e2e {
namespace {

// Past the load message and the info box, "T" opens the Tests menu; `then` follows.
RunResult RunTestsMenu(const std::string& dir, const std::string& then, RunOptions o = {}) {
  copySample(dir);
  o.workDir = dir;
  o.keys = ":\r.\r.T.\n" + then;
  return runProgram(programPath("zelkoran"), {",HOLZ9"}, o);
}

bool Shows(const RunResult& r, const std::string& text) { return r.screen.find(text) != std::string::npos; }

// Five variables of one factor (a fixed pseudo-random table): both counts suggest one factor,
// and the message says so in the singular.
TEST(TestsMenuE2e, OneFactorIsSuggestedInTheSingular) {
  const std::string dir = scratchDir("onefactor");
  {
    std::ofstream csv(dir + "eins.csv");
    csv << "a,b,c,d,e\n";
    unsigned state = 12345;
    const auto next = [&state] {
      state = state * 1103515245u + 12345u;
      return static_cast<double>((state >> 8) % 2001) / 1000.0 - 1.0;
    };
    for (int i = 0; i < 300; ++i) {
      const double f = next() + next() + next();
      for (int j = 0; j < 5; ++j) csv << (j ? "," : "") << f + next() + next();
      csv << "\n";
    }
  }
  RunOptions o;
  o.workDir = dir;
  for (const char* key : {"M.", "P.\r.\r."}) {
    o.keys = std::string(":\r.\r.T.") + key + "\n";
    const RunResult r = runProgram(programPath("zelkoran"), {"eins.csv"}, o);
    EXPECT_TRUE(Shows(r, "Vorschlag: 1 Faktor (")) << r.screen;
  }
}

TEST(TestsMenuE2e, PullDownLinesAndEsc) {
  RunResult r = RunTestsMenu(scratchDir("menu"), "");
  for (const char* line : {"KMO und Bartlett", "Parallelanalyse ...", "MAP-Test (Velicer)",
                           "Anzahl Faktoren (Übersicht) ...", "Screeplot",
                           "Varianzaufklärung", "? - Info"})
    EXPECT_TRUE(Shows(r, line)) << line << "\n" << r.screen;
  r = RunTestsMenu(scratchDir("esc"), ":^[\n");
  EXPECT_FALSE(Shows(r, "Screeplot")) << r.screen;
  EXPECT_EQ(r.exitCode, 0);
}

TEST(TestsMenuE2e, AdequacyMessageFirstThenTheTableWhichExportsAndLeaves) {
  const std::string dir = scratchDir("kmo");
  RunResult r = RunTestsMenu(dir, ":K.\n");
  EXPECT_TRUE(Shows(r, "KMO = 0.7522  (mittel)")) << r.screen;
  EXPECT_TRUE(Shows(r, "Chi² = 904.10")) << r.screen;
  EXPECT_TRUE(Shows(r, "p < 0.0001")) << r.screen;

  r = RunTestsMenu(dir, ":K.\r.\n");
  auto lines = r.screenLines();
  ASSERT_GE(lines.size(), 25u) << r.screen;
  EXPECT_EQ(lines[0].substr(0, 3), "(2)") << r.screen;
  EXPECT_EQ(lines[1].substr(0, 16), "Faktor:      MSA") << r.screen;
  EXPECT_EQ(lines[10].substr(0, 16), "      x7    0.59") << r.screen;
  EXPECT_NE(lines[24].find("Anzeige :KMO / MSA"), std::string::npos) << lines[24];

  // The table of the sub-analysis goes out as plain text; "Quit Subanalyse" brings the parent.
  std::remove((dir + "HOLZ9.TXT").c_str());
  // Three remark lines, the message that the table was written, then "Quit Subanalyse".
  r = RunTestsMenu(dir, ":K.\r.U.T.D.\r.\r.\r.\r.Q.\n");
  const auto text = platform::readWholeFile(dir + "HOLZ9.TXT");
  ASSERT_TRUE(text.has_value()) << r.screen;
  EXPECT_NE(text->find("speeded addition    0.59"), std::string::npos) << *text;
  EXPECT_NE(text->find("Faktor:      MSA"), std::string::npos) << *text;
  lines = r.screenLines();
  ASSERT_GE(lines.size(), 25u) << r.screen;
  EXPECT_EQ(lines[0].substr(0, 3), "(1)") << r.screen;
  EXPECT_EQ(lines[5].substr(0, 24), "      x2    0.30    0.95") << r.screen;
  EXPECT_NE(lines[24].find("Anzeige :Faktorladungen"), std::string::npos) << lines[24];
}

// A result message says which key opens its table: ESC closes it alone, Enter opens the table;
// after "Quit Subanalyse" from the table the bar shows with no pull-down open.
TEST(TestsMenuE2e, EscClosesAResultMessageWithoutItsTable) {
  RunResult r = RunTestsMenu(scratchDir("kmo-keys"), ":K.\n");
  EXPECT_TRUE(Shows(r, "Enter: Tabelle  ESC: nur Meldung")) << r.screen;
  EXPECT_TRUE(Shows(r, "9 Variablen, 301 Fälle")) << r.screen;
  for (const char* test : {"K.", "M.", "P.\r.\r."}) {
    r = RunTestsMenu(scratchDir(std::string("esc-") + test[0]), std::string(":") + test + "^[\n");
    const auto lines = r.screenLines();
    ASSERT_GE(lines.size(), 25u) << r.screen;
    EXPECT_EQ(lines[0].substr(0, 3), "(1)") << test << "\n" << r.screen;
    EXPECT_NE(lines[24].find("Anzeige :Faktorladungen"), std::string::npos) << test << "\n" << r.screen;
    EXPECT_FALSE(Shows(r, "Meldung")) << test << "\n" << r.screen;
  }
  // The MSA table: no sum rows.
  r = RunTestsMenu(scratchDir("kmo-table"), ":K.\r.\n");
  EXPECT_TRUE(Shows(r, "Faktor:      MSA")) << r.screen;
  EXPECT_FALSE(Shows(r, "Kum.LQS")) << r.screen;
  EXPECT_FALSE(Shows(r, "LQS=")) << r.screen;
  r = RunTestsMenu(scratchDir("kmo-quit"), ":K.\r.U.Q.\n");
  const auto lines = r.screenLines();
  ASSERT_GE(lines.size(), 25u) << r.screen;
  EXPECT_EQ(lines[0].substr(0, 3), "(1)") << r.screen;
  EXPECT_FALSE(Shows(r, "KMO und Bartlett")) << "the Tests pull-down is closed\n" << r.screen;
  EXPECT_EQ(lines[4].substr(0, 16), "      x1    1.00") << r.screen;
}

TEST(TestsMenuE2e, MapAndParallelSuggestions) {
  RunResult r = RunTestsMenu(scratchDir("map"), ":M.\n");
  EXPECT_TRUE(Shows(r, "Vorschlag: 2 Faktoren (MAP)")) << r.screen;
  r = RunTestsMenu(scratchDir("map-table"), ":M.\r.\n");
  EXPECT_TRUE(Shows(r, "      m2     0.0634     0.0066")) << r.screen;
  r = RunTestsMenu(scratchDir("parallel"), ":P.\r.\r.\n");
  EXPECT_TRUE(Shows(r, "Vorschlag: 3 Faktoren (Parallelanalyse, 95%)")) << r.screen;
  r = RunTestsMenu(scratchDir("parallel-table"), ":P.\r.\r.\r.\n");
  EXPECT_TRUE(Shows(r, "Faktor:     beobachtet Zufall Mittel    Zufall 95%")) << r.screen;
  EXPECT_TRUE(Shows(r, "      K1          3.22          1.27")) << r.screen;
  EXPECT_TRUE(Shows(r, "Anzeige :Parallelanalyse")) << r.screen;
}

// Written from the sub-analysis, the table is a system file like any other; read again, it is
// no factorisation of a correlation matrix, and the tests say so.
TEST(TestsMenuE2e, ResultTableGoesToASystemFile) {
  const std::string dir = scratchDir("parallel-zks");
  RunTestsMenu(dir, ":P.\r.\r.\r.U.D.S.P.A.R.\r.\n");
  ASSERT_TRUE(platform::readWholeFile(dir + "PAR.ZKS").has_value());
  RunOptions o;
  o.workDir = dir;
  o.keys = ":\r.T.K.\n";  // the info box; a system file has no load message
  const RunResult r = runProgram(programPath("zelkoran"), {"PAR"}, o);
  EXPECT_TRUE(Shows(r, "      K1    3.22    1.27    1.36")) << r.screen;
  EXPECT_TRUE(Shows(r, "Faktorisierung")) << r.screen;
}

// The panel on the two reference tables (the Likert items with missing cells: their 396
// complete cases): the verdict in the message, then Enter opens the table of every method.
TEST(TestsMenuE2e, FactorPanelVerdictAndTable) {
  struct Case {
    const char* file;
    std::vector<std::string> message;
    std::vector<std::string> table;
  };
  const Case cases[] = {
      {"holzinger9.csv",
       {"Parallelanalyse (Komponenten): 3 · Parallelanalyse (Faktoren): 3 ·",
        "MAP: 2 · EKC: 3 · Chi²-Test (p > .05): 4 · RMSEA ≤ .05: 4 ·",
        "BIC-Minimum: 3 · Hull: 3 - Spannweite 2-4, Median 3", "Vorschlag: 3 Faktoren (Median)",
        "9 Variablen, 301 Fälle"},
       {"Faktor:     Eigenwert  PA-K Mittel     PA-K 95% EW reduziert  PA-F Mittel",
        "      k1       3.2163", "      k5       0.5843", "Anzeige :Anzahl Faktoren"}},
      {"likert12.csv",
       {"MAP: 3 · EKC: 3 · Chi²-Test (p > .05): 3 · RMSEA ≤ .05: 3 ·",
        "BIC-Minimum: 3 · Hull: 1 - Spannweite 1-3, Median 3", "12 Variablen, 396 Fälle"},
       {"      k3       1.4881", "      k7       0.6217"}},
  };
  for (const Case& c : cases) {
    const std::string dir = scratchDir(std::string("panel-") + c.file);
    std::ofstream(dir + c.file) << *platform::readWholeFile(test::referenceDir() + "/" + c.file);
    RunOptions o;
    o.workDir = dir;
    o.keys = ":\r.\r.T.A.\r.\r.\n";
    RunResult r = runProgram(programPath("zelkoran"), {c.file}, o);
    for (const std::string& line : c.message) EXPECT_TRUE(Shows(r, line)) << line << "\n" << r.screen;
    o.keys = ":\r.\r.T.A.\r.\r.\r.\n";
    r = runProgram(programPath("zelkoran"), {c.file}, o);
    for (const std::string& line : c.table) EXPECT_TRUE(Shows(r, line)) << line << "\n" << r.screen;
  }
}

TEST(TestsMenuE2e, EscDuringThePanelOpensNothing) {
  const RunResult r = RunTestsMenu(scratchDir("panel-esc"), "!A.\r.\r.^[\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(Shows(r, "Spannweite")) << r.screen;
  EXPECT_EQ(r.screenLines()[0].substr(0, 3), "(1)") << r.screen;
}

TEST(TestsMenuE2e, EscDuringTheParallelAnalysisOpensNothing) {
  // "P", both prompts' Enter and ESC arrive together: the run reads ESC at its first look.
  const RunResult r = RunTestsMenu(scratchDir("parallel-esc"), "!P.\r.\r.^[\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(Shows(r, "Vorschlag")) << r.screen;
  const auto lines = r.screenLines();
  ASSERT_GE(lines.size(), 25u);
  EXPECT_EQ(lines[0].substr(0, 3), "(1)") << r.screen;
  EXPECT_EQ(lines[4].substr(0, 24), "      x1    1.00     .  ") << r.screen;
}

TEST(TestsMenuE2e, ScreePlotPicture) {
  const std::string dir = scratchDir("scree");
  RunOptions o;
  o.env["ZK_GRAPHICS"] = dir + "scree.png";
  const RunResult r = RunTestsMenu(dir, ":S.\n", o);
  EXPECT_EQ(r.exitCode, 0);
  test::RgbPicture picture;
  ASSERT_TRUE(test::ReadPng(dir + "scree.png", picture)) << r.out;
  EXPECT_EQ(picture.width, 640);
  // The first eigenvalue's point (3.22 on a scale to 3.5) is drawn in white at component 1.
  const platform::Rgb8 white = platform::GraphicsSurface::defaultPalette()[15];
  const int y = 416 - static_cast<int>(3.21634418143771 / 3.5 * (416 - 48) + 0.5);
  EXPECT_EQ(picture.at(72, y), white);
}

}  // namespace
}  // namespace zk::e2e
