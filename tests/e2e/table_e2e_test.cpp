// Tables of the user's own in the real program, run headless: the sample CSV from the command
// line (by extension and by the parameter TABELLE) and through Umgebung → Datensatz I/O, a
// correlation matrix with its case-count question, a bad file that keeps the program going, and
// the CSV matrix written through the Tabellen menu.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>

#include "platform/files.h"
#include "tests/e2e/run_program.h"

namespace zk::e2e {
namespace {

const std::string kEnter = "\r.";

// A key line of the tokens and of each character of `typed` (with the filler ".").
std::string keys(std::initializer_list<std::string> tokens, const std::string& typed = "",
                 std::initializer_list<std::string> after = {}) {
  std::string line = ":";
  for (const auto& t : tokens) line += t;
  line += e2e::typed(typed);
  for (const auto& t : after) line += t;
  return line + "\n";
}

std::string line(const RunResult& r, int n) {
  const auto lines = r.screenLines();
  return n <= static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(n - 1)] : std::string();
}

void copyInto(const std::string& dir, const std::string& from, const std::string& name) {
  const auto bytes = platform::readWholeFile(sourcePath(from));
  ASSERT_TRUE(bytes) << from;
  std::ofstream(dir + name, std::ios::binary) << *bytes;
}

void expectHolzingerTable(const RunResult& r) {
  EXPECT_EQ(line(r, 1).substr(0, 3), "(1)") << r.screen;
  EXPECT_EQ(line(r, 5).substr(0, 16), "      x1    1.00") << r.screen;
  EXPECT_EQ(line(r, 6).substr(0, 24), "      x2    0.30    0.95") << r.screen;
  EXPECT_NE(line(r, 25).find("Fälle: 301"), std::string::npos) << r.screen;
}

TEST(TableLoad, SampleCsvFromTheCommandLineByExtensionAndByName) {
  const std::string dir = scratchDir("table-cmdline");
  copyInto(dir, "data/holzinger9.csv", "holzinger9.csv");
  RunOptions o;
  o.workDir = dir;
  o.keys = keys({kEnter, kEnter});  // the load message, the info box
  expectHolzingerTable(runProgram(programPath("zelkoran"), {"holzinger9.csv"}, o));
  expectHolzingerTable(runProgram(programPath("zelkoran"), {"SI=NICHTDA,T=holzinger9.csv"}, o));
}

TEST(TableLoad, SampleCsvThroughTheIoMenu) {
  const std::string dir = scratchDir("table-menu");
  copyInto(dir, "data/holzinger9.csv", "holzinger9.csv");
  RunOptions o;
  o.workDir = dir;
  // The info box; Umgebung, Datensatz I/O, Tabelle lesen; the name with its extension; the
  // raw-data options; the load message.
  o.keys = keys({kEnter, "u.", "d.", "t."}, "holzinger9.csv", {kEnter, kEnter, kEnter});
  expectHolzingerTable(runProgram(programPath("zelkoran"), {}, o));
}

TEST(TableLoad, TheDebugOptionShowsTheKennwerte) {
  const std::string dir = scratchDir("table-debug");
  copyInto(dir, "data/holzinger9.csv", "holzinger9.csv");
  RunOptions o;
  o.workDir = dir;
  // Tabelle lesen, the name, "D" switches the debug option on, Enter: the Kennwerte display.
  o.keys = keys({kEnter, "u.", "d.", "t."}, "holzinger9.csv", {kEnter, "d.", kEnter});
  const RunResult r = runProgram(programPath("zelkoran"), {}, o);
  EXPECT_EQ(line(r, 1).substr(0, 11), "Kennwerte |") << r.screen;
  EXPECT_EQ(line(r, 25).substr(0, 26), "Anzeige:Korrelationsmatrix") << r.screen;
}

TEST(TableLoad, CorrelationMatrixAsksForTheNumberOfCases) {
  const std::string dir = scratchDir("table-matrix");
  copyInto(dir, "tests/reference/holzinger9_cor.csv", "cor.csv");
  RunOptions o;
  o.workDir = dir;
  // Not a number first: the question comes again.
  o.keys = keys({}, "x", {kEnter, kEnter}) + keys({}, "301", {kEnter, kEnter, kEnter});
  expectHolzingerTable(runProgram(programPath("zelkoran"), {"cor.csv"}, o));
  // The question itself, with the matrix read.
  o.keys = "";
  const RunResult r = runProgram(programPath("zelkoran"), {"cor.csv"}, o);
  EXPECT_NE(r.screen.find("Anzahl Fälle:"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("Korrelationsmatrix gelesen."), std::string::npos) << r.screen;
}

TEST(TableLoad, AColumnFoundToBeTextLateIsListedOnceAsText) {
  const std::string dir = scratchDir("table-late-text");
  std::string text = "a,b,c\n";
  for (int r = 1; r <= 1500; ++r)
    text += std::to_string(r % 13) + "," + (r <= 1000 ? std::to_string(r % 7) : "x") + "," + std::to_string(r % 11) + "\n";
  std::ofstream(dir + "late.csv") << text;
  RunOptions o;
  o.workDir = dir;
  const RunResult r = runProgram(programPath("zelkoran"), {"late.csv"}, o);  // the closing box stays
  EXPECT_EQ(line(r, 3).substr(0, 26), "Nr:(numerisch)  1        a") << r.screen;
  EXPECT_EQ(line(r, 4).substr(0, 27), "   (Text, übersprungen)  b") << r.screen;
  EXPECT_EQ(line(r, 5).substr(0, 26), "Nr:(numerisch)  2        c") << r.screen;
  EXPECT_EQ(r.screen.find("Nr:(numerisch)  3"), std::string::npos) << "the first listing is gone" << r.screen;
}

TEST(TableLoad, ABadFileShowsItsMessageAndTheProgramGoesOn) {
  const std::string dir = scratchDir("table-bad");
  std::ofstream(dir + "leer.csv") << "";
  RunOptions o;
  o.workDir = dir;
  RunResult r = runProgram(programPath("zelkoran"), {"leer.csv"}, o);
  EXPECT_NE(r.screen.find("Die Datei ist leer."), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("leer.csv"), std::string::npos) << r.screen;
  o.keys = keys({kEnter, kEnter});  // the message; the info box of the empty start
  r = runProgram(programPath("zelkoran"), {"leer.csv"}, o);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(line(r, 1).find("Umgebung"), std::string::npos) << r.screen;
  EXPECT_EQ(line(r, 1).find("Darstellung"), std::string::npos) << "no data set: the short bar" << r.screen;
}

TEST(TableLoad, NamesAndCellsOfTheFileShowTheirHashAndBackslashInTheMessages) {
  const std::string dir = scratchDir("table-verbatim");
  // Twenty cases; column "b#c" holds one stray text cell, column "x#1" one value too large to sum.
  std::string stray = "a,b#c\n", huge = "x#1,y\n";
  for (int r = 1; r <= 20; ++r) {
    stray += std::to_string(r) + "," + (r == 5 ? std::string("n#a\\b") : std::to_string((r * 7) % 5)) + "\n";
    huge += (r == 5 ? std::string("1e200") : std::to_string(r)) + "," + std::to_string((r * 3) % 7) + "\n";
  }
  std::ofstream(dir + "stray.csv") << stray;
  std::ofstream(dir + "huge.csv") << huge;
  RunOptions o;
  o.workDir = dir;
  RunResult r = runProgram(programPath("zelkoran"), {"stray.csv"}, o);
  EXPECT_NE(r.screen.find("Zeile 6, Spalte 2 (b#c): \"n#a\\b\""), std::string::npos) << r.screen;
  r = runProgram(programPath("zelkoran"), {"huge.csv"}, o);
  EXPECT_NE(r.screen.find("Variable x#1: Werte zu groß,"), std::string::npos) << r.screen;
}

TEST(TableLoad, TheLiveMatrixGoesOutAsCsvThroughTheTabellenMenu) {
  const std::string dir = scratchDir("table-csv-out");
  copyInto(dir, "data/holzinger9.csv", "holzinger9.csv");
  RunOptions o;
  o.workDir = dir;
  // Load; Umgebung, Tabellen ausgeben, C#SV, Drucken!, the box that names the file.
  o.keys = keys({kEnter, kEnter, "u.", "t.", "s.", "d.", kEnter});
  const RunResult r = runProgram(programPath("zelkoran"), {"holzinger9.csv"}, o);
  const auto csv = platform::readWholeFile(dir + "holzinger9_matrix.csv");
  ASSERT_TRUE(csv) << r.screen;
  EXPECT_EQ(csv->substr(0, csv->find("\r\n")), "variable,label,F1,F2,F3,F4,F5,F6,F7,F8,F9");
  EXPECT_EQ(csv->substr(csv->find("\r\n") + 2, 13), "x1,x1,1,0,0,0") << *csv;
}

// 40 000 complete cases of six variables on two factors, the same every run (a fixed
// linear congruential generator, four decimals).
std::string FortyThousandCases() {
  std::uint64_t x = 12345;
  const auto u = [&x] {
    x = (x * 1103515245 + 12345) % 2147483648ULL;
    return static_cast<double>(x) / 2147483648.0;
  };
  std::string text = "a,b,c,d,e,f\n";
  char row[160];
  for (int i = 0; i < 40000; ++i) {
    double g = u();
    g += u();
    g += u();
    g -= 1.5;
    double h = u();
    h += u();
    h += u();
    h -= 1.5;
    double v[6];
    v[0] = g + u();
    v[1] = g + u() * 0.8;
    v[2] = g + u() * 1.2;
    v[3] = h + u();
    v[4] = h + u() * 0.7;
    v[5] = h + g * 0.3 + u();
    std::snprintf(row, sizeof row, "%.4f,%.4f,%.4f,%.4f,%.4f,%.4f\n", v[0], v[1], v[2], v[3], v[4], v[5]);
    text += row;
  }
  return text;
}

// The case count is the reader's, whole, on the status line, in the tests and in the model,
// and a system file keeps it. The figures are R's on the same file: psych::cortest.bartlett
// (n = 40000) gives χ² 163709.54 (134103.93 with n = 32767); factanal with two factors
// χ² 1.88 on 4 df, so BIC = 1.88 − 4 ln 40000 = −40.51.
TEST(TableLoad, FortyThousandCasesAreCountedWholeAndKeptInTheSystemFile) {
  const std::string dir = scratchDir("table-40000");
  std::ofstream(dir + "big.csv") << FortyThousandCases();
  RunOptions o;
  o.workDir = dir;
  const auto expectWhole = [](const RunResult& r) {
    EXPECT_NE(line(r, 25).find("Fälle:40000"), std::string::npos) << r.screen;
    EXPECT_NE(r.screen.find("Chi² = 163709.54"), std::string::npos) << r.screen;
    EXPECT_NE(r.screen.find("6 Variablen, 40000 Fälle"), std::string::npos) << r.screen;
  };
  // Load, Tests, KMO und Bartlett.
  o.keys = keys({kEnter, kEnter, "t.", "k."});
  expectWhole(runProgram(programPath("zelkoran"), {"big.csv"}, o));
  // ML on the first two axes.
  o.keys = keys({kEnter, kEnter, "m.", "\xFAM", "^[", "a.", ">.", "r.", "f.", "m.", kEnter});
  const RunResult ml = runProgram(programPath("zelkoran"), {"big.csv"}, o);
  EXPECT_NE(ml.screen.find("Chi² = 1.88   df = 4"), std::string::npos) << ml.screen;
  EXPECT_NE(ml.screen.find("BIC = -40.51"), std::string::npos) << ml.screen;
  // Saved as a system file (name, description) and read back: the same count and statistics.
  o.keys = keys({kEnter, kEnter, "u.", "d.", "s.", kEnter, "x.", kEnter});
  runProgram(programPath("zelkoran"), {"big.csv"}, o);
  ASSERT_TRUE(platform::fileExists(dir + "big.ZKS"));
  o.keys = keys({kEnter, "t.", "k."});
  expectWhole(runProgram(programPath("zelkoran"), {"big"}, o));
  // ML on the first two axes again (the question for the number of factors offers them).
  o.keys = keys({kEnter, "m.", "\xFAM", "^[", "a.", ">.", "r.", "f.", "m.", kEnter});
  const RunResult reloaded = runProgram(programPath("zelkoran"), {"big"}, o);
  EXPECT_NE(reloaded.screen.find("BIC = -40.51"), std::string::npos) << reloaded.screen;
}

}  // namespace
}  // namespace zk::e2e
