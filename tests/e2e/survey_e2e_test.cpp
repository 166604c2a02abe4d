// Survey data in the running program (headless): the table choices from the command line and
// from Datensatz I/O ("Tabellen-Optionen ...", "Fehlende-Werte-Kodes ..."), the closing message
// of the load, Tests → "Paarzahlen", and KMO/MSA after a polychoric load against psych::KMO of
// the polychoric matrix (R maximising the likelihood tightly, tests/reference/poly_exact.R).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/e2e/run_program.h"

namespace zk::e2e {
namespace {

const std::string kEnter = "\r.", kEsc = "^[";

std::string withLikert(const std::string& name) {
  const std::string dir = scratchDir(name);
  std::ofstream(dir + "likert12.csv", std::ios::binary)
      << platform::readWholeFile(sourcePath("tests/reference/likert12.csv")).value_or("");
  return dir;
}

RunResult run(const std::string& dir, const std::vector<std::string>& args, const std::string& keys) {
  RunOptions o;
  o.workDir = dir;
  o.keys = keys.empty() ? "" : keys + "\n";
  return runProgram(programPath("zelkoran"), args, o);
}

const std::string kLoadLikert = "u.d.t." + typed("likert12.csv") + kEnter + kEnter;

TEST(SurveyProgram, TheClosingMessageSaysWhatWasDone) {
  const std::string dir = withLikert("survey_closing");
  const RunResult r = run(dir, {"likert12.csv,KORRELATION=POLY,FEHLEND=PAARWEISE"}, "");
  EXPECT_NE(r.screen.find("Korrelationen: polychorisch (12 ordinale Variablen, 0 Pearson-Paare);"), std::string::npos)
      << r.screen;
  EXPECT_NE(r.screen.find("fehlende Werte: paarweise (kleinste Paarzahl 548, harmonisches Mittel 560)"), std::string::npos)
      << r.screen;
  // Listwise Pearson, the default, keeps its closing message as it was.
  const RunResult plain = run(dir, {"likert12.csv"}, "");
  EXPECT_EQ(plain.screen.find("Korrelationen:"), std::string::npos) << plain.screen;
}

TEST(SurveyProgram, TheDialogAndTheCodesHoldForTheNextLoad) {
  const std::string dir = withLikert("survey_dialog");
  // K and F toggle the two lines, Enter accepts; the table read next is polychoric and pairwise.
  RunResult r = run(dir, {"likert12.csv"}, ":" + kEnter + kEnter + "u.d.o.k.f." + kEnter + "t." + typed("likert12.csv") + kEnter + kEnter);
  EXPECT_NE(r.screen.find("Korrelationen: polychorisch"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("fehlende Werte: paarweise"), std::string::npos) << r.screen;
  // ESC leaves the choices as they were: listwise Pearson, no account in the closing message.
  r = run(dir, {"likert12.csv"}, ":" + kEnter + kEnter + "u.d.o.k.f." + kEsc + "t." + typed("likert12.csv") + kEnter + kEnter);
  EXPECT_NE(r.screen.find("Tabelle ist eingelesen."), std::string::npos) << r.screen;
  EXPECT_EQ(r.screen.find("Korrelationen:"), std::string::npos) << r.screen;
  // A code that is no number is asked again; the codes then count as missing in the next load.
  std::ofstream(dir + "coded.csv") << "a,b,c\n1,2,-99\n2,1,3\n3,3,1\n1,2,2\n2,-99,3\n3,1,1\n";
  r = run(dir, {"likert12.csv"}, ":" + kEnter + kEnter + "u.d.k." + typed("-99, x") + kEnter);
  EXPECT_NE(r.screen.find("Kodes für fehlende Werte (z.B. -99, 999; leer = keine):"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("keine Zahl: x"), std::string::npos) << r.screen;
  // Asked again, the title keeps its blank before the frame.
  EXPECT_NE(r.screen.find("leer = keine): ╗"), std::string::npos) << r.screen;
  r = run(dir, {"likert12.csv"},
          ":" + kEnter + kEnter + "u.d.k." + typed("-99, x") + kEnter + typed("-99") + kEnter + "t." + typed("coded.csv") +
              kEnter + kEnter);
  EXPECT_NE(r.screen.find("gültig:     4 von      6"), std::string::npos) << r.screen;
}

TEST(SurveyProgram, PairCountsOpenAsASubAnalysis) {
  const std::string dir = withLikert("survey_pairs");
  const RunResult r = run(dir, {"likert12.csv,FEHLEND=PAARWEISE"}, ":" + kEnter + kEnter + "t.z." + kEnter + kEnter);
  EXPECT_EQ(r.screenLines()[0].substr(0, 3), "(2)") << r.screen;
  EXPECT_NE(r.screenLines()[1].find("Faktor:     Ruhe1    Ruhe2"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("   Ruhe1   589.00   569.00   566.00"), std::string::npos) << r.screen;
}

// The report names the matrix, and under pairwise deletion says what its N is.
TEST(SurveyProgram, TheReportNamesTheMatrixAndItsN) {
  const std::string dir = withLikert("survey_report");
  const RunResult r = run(dir, {"likert12.csv,KORRELATION=POLY,FEHLEND=PAARWEISE"}, ":" + kEnter + kEnter + "\n:^Ue.m." + kEnter);
  const std::string report = platform::readWholeFile(dir + "likert12_bericht.md").value_or("");
  ASSERT_FALSE(report.empty()) << r.screen;
  EXPECT_NE(report.find("N = 560 Fälle"), std::string::npos) << report;
  EXPECT_NE(report.find("Korrelationen: polychorisch, fehlende Werte paarweise ausgeschlossen (kleinste Paarzahl 548; "
                        "N ist das harmonische Mittel der Paarzahlen)"),
            std::string::npos)
      << report;
}

bool haveR() { return std::system("Rscript -e 'library(psych)' > /dev/null 2>&1") == 0; }

std::vector<double> csvColumn(const std::string& text, std::size_t column) {
  std::vector<double> values;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string cell;
    for (std::size_t c = 0; c <= column && std::getline(row, cell, ','); ++c)
      if (c == column) values.push_back(std::stod(cell));
  }
  return values;
}

TEST(SurveyProgram, KmoAfterAPolychoricLoadIsPsychsKmoOfThatMatrix) {
  if (!haveR()) GTEST_SKIP() << "R with psych is not installed";
  const std::string dir = withLikert("survey_kmo");
  // Load polychoric, Tests → KMO (its message), its table, then Umgebung → Tabellen → CSV →
  // Drucken!.
  const RunResult message = run(dir, {"likert12.csv,KORRELATION=POLY"}, ":" + kEnter + kEnter + "t.k.");
  EXPECT_NE(message.screen.find("KMO = 0.7953"), std::string::npos) << message.screen;
  EXPECT_NE(message.screen.find("12 Variablen, 396 Fälle; polychorisch, listenweise"), std::string::npos) << message.screen;
  const RunResult r =
      run(dir, {"likert12.csv,KORRELATION=POLY"}, ":" + kEnter + kEnter + "t.k." + kEnter + "u.t.s.d." + kEnter);
  const auto csv = platform::readWholeFile(dir + "likert12_matrix.csv");
  ASSERT_TRUE(csv) << r.screen;
  const std::vector<double> msa = csvColumn(*csv, 2);
  ASSERT_EQ(msa.size(), 12u) << *csv;
  const std::string reference = sourcePath("tests/reference/likert12_poly_exact_listwise.csv");
  const std::string cmd = "cd '" + dir + "' && Rscript --vanilla -e 'suppressMessages(library(psych)); "
                          "r <- as.matrix(read.csv(\"" + reference + "\", row.names = 1)); "
                          "k <- KMO(r); write.csv(data.frame(msa = k$MSAi, kmo = k$MSA), \"psych_kmo.csv\")' > r.out 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << platform::readWholeFile(dir + "r.out").value_or("");
  const auto psych = platform::readWholeFile(dir + "psych_kmo.csv");
  ASSERT_TRUE(psych);
  const std::vector<double> expected = csvColumn(*psych, 1);
  ASSERT_EQ(expected.size(), 12u);
  for (std::size_t i = 0; i < 12; ++i) EXPECT_NEAR(msa[i], expected[i], 1e-6) << i;
  // psych's own KMO of its polychoric matrix, which lies at optimize's tolerance from this one.
  EXPECT_NEAR(csvColumn(*psych, 2)[0], 0.795284292823718, 5e-5);
}

// likert12.csv with a continuous column "stetig" in front (non-whole values, one gap).
void writeMixed(const std::string& dir) {
  std::istringstream in(platform::readWholeFile(dir + "likert12.csv").value_or(""));
  std::ofstream out(dir + "mixed.csv", std::ios::binary);
  std::string line;
  std::getline(in, line);
  out << "stetig," << line << "\n";
  for (int i = 0; std::getline(in, line); ++i) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out << (i == 7 ? std::string() : std::to_string((i * 37 % 101) / 7.0)) << "," << line << "\n";
  }
}

// The R script starts from the program's matrix (NAME_korrelation.csv) and recomputes it from the
// table: psych::polychoric (at its optimize tolerance) or cor(use = "pairwise") (to rounding).
TEST(SurveyProgram, TheRScriptRecomputesTheMatrixAndPrintsTheDifference) {
  if (!haveR()) GTEST_SKIP() << "R with psych is not installed";
  const struct {
    const char* args;
    const char* from;
    double tolerance;
    int notes = 0;  // messages of the load before its closing message
  } cases[] = {
      {"likert12.csv,KORRELATION=POLY,FEHLEND=PAARWEISE", "psych::polychoric", 5e-5},
      {"likert12.csv,FEHLEND=PAARWEISE", "cor(use = \"pairwise\")", 1e-12},
      // A continuous column beside the items: its pairs are Pearson in the program and the script.
      {"mixed.csv,KORRELATION=POLY,FEHLEND=PAARWEISE", "psych::polychoric", 5e-5, 1},
      // An indefinite pairwise matrix: the script smooths as the program did (psych::cor.smooth).
      {"nonpd4.csv,FEHLEND=PAARWEISE", "cor(use = \"pairwise\")", 1e-12, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const std::string dir = withLikert("survey_rscript");
    writeMixed(dir);
    std::ofstream(dir + "nonpd4.csv", std::ios::binary)
        << platform::readWholeFile(sourcePath("tests/reference/nonpd4.csv")).value_or("");
    std::string notes;
    for (int i = 0; i < c.notes; ++i) notes += kEnter;
    const RunResult r = run(dir, {c.args}, ":" + notes + kEnter + kEnter + "\n:^Up.r." + kEnter + kEsc);
    const std::string base = std::string(c.args).substr(0, std::string(c.args).find('.'));
    ASSERT_TRUE(platform::fileExists(dir + base + "_korrelation.csv")) << r.screen;
    const std::string cmd = "cd '" + dir + "' && Rscript --vanilla " + base + ".R > r.out 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << platform::readWholeFile(dir + "r.out").value_or("");
    const std::string out = platform::readWholeFile(dir + "r.out").value_or("");
    const std::string label = std::string("Größte Abweichung der Matrix des Programms von ") + c.from + ": ";
    const std::size_t at = out.find(label);
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_LT(std::stod(out.substr(at + label.size())), c.tolerance) << out;
    EXPECT_NE(out.find("Größte Abweichung von den gezeigten Ladungen: "), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace zk::e2e
