// Factor scores per case and the reliability in the running program (headless): a CSV table
// loaded, ML with three factors and Oblimin, then Datensatz I/O → "Faktorwerte je Fall (CSV)"
// writes NAME_faktorwerte.csv, which R reads back and finds the reference scores in, rows of
// dropped cases empty; an ID column travels into the file; a file reordered after the load is
// refused; Tests → "Reliabilität" shows α and the omegas and opens the Schmid–Leiman table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/e2e/run_program.h"

namespace zk::e2e {
namespace {

const std::string kEnter = "\r.", kEsc = "^[", kRight = "\xFAM";
// Past the load message and the info box, axes 1..3 marked, ML, Oblimin: the pattern at level 3.
const std::string kMlOblimin = ":" + kEnter + kEnter + "m." + kRight + kRight + kEsc + "a.>.r.f.m.\r." + kEnter + "r.f.o." + kEnter;
const std::string kMlOnly = ":" + kEnter + kEnter + "m." + kRight + kRight + kEsc + "a.>.r.f.m.\r." + kEnter;

std::string readAll(const std::string& path) { return platform::readWholeFile(path).value_or(""); }

// A scratch folder holding the data file `file` of the shared reference data.
std::string dataDir(const std::string& name, const std::string& file) {
  const std::string dir = scratchDir(name);
  std::ofstream(dir + file, std::ios::binary) << readAll(sourcePath("tests/reference/" + file));
  return dir;
}

RunResult run(const std::string& dir, const std::string& file, const std::string& keys,
              const std::map<std::string, std::string>& env = {}) {
  RunOptions o;
  o.workDir = dir;
  o.keys = keys + "\n";
  o.env = env;
  return runProgram(programPath("zelkoran"), {file}, o);
}

// The rows of a score file that hold scores, and all its rows.
std::pair<int, int> scoredRows(const std::string& text) {
  int scored = 0, rows = -1;  // the header is no row
  std::istringstream in(text);
  for (std::string line; std::getline(in, line); ++rows)
    if (line.find(",,") == std::string::npos && rows >= 0) ++scored;
  return {scored, rows};
}

// The score file's rows as numbers (empty cells NaN), after its header; the first `skip`
// fields of each row are left out.
std::vector<std::vector<double>> scoreRows(const std::string& text, std::size_t skip) {
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  std::vector<std::vector<double>> rows;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<double> row;
    std::stringstream cells(line + ",");
    std::string cell;
    for (std::size_t c = 0; std::getline(cells, cell, ','); ++c)
      if (c >= skip) row.push_back(cell.empty() ? NAN : std::stod(cell));
    rows.push_back(row);
  }
  return rows;
}

// The covariances (n − 1) of the columns of complete rows.
std::vector<std::vector<double>> covariances(const std::vector<std::vector<double>>& rows) {
  std::vector<std::vector<double>> used;
  for (const auto& r : rows)
    if (!std::isnan(r[0])) used.push_back(r);
  const std::size_t k = used[0].size(), n = used.size();
  std::vector<double> mean(k, 0.0);
  for (const auto& r : used)
    for (std::size_t j = 0; j < k; ++j) mean[j] += r[j] / static_cast<double>(n);
  std::vector<std::vector<double>> c(k, std::vector<double>(k, 0.0));
  for (const auto& r : used)
    for (std::size_t a = 0; a < k; ++a)
      for (std::size_t b = 0; b < k; ++b) c[a][b] += (r[a] - mean[a]) * (r[b] - mean[b]) / static_cast<double>(n - 1);
  return c;
}

// R reads the file as a data frame and merges it by row with the reference scores of the
// complete cases: the largest difference of the regression (or Bartlett) scores, columns
// matched up to order and sign, and whether exactly the dropped rows are empty.
constexpr const char* kPeerScript = R"(
args <- commandArgs(TRUE); name <- args[1]; method <- args[2]
f <- read.csv(paste0(name, "_faktorwerte.csv"), check.names = FALSE)
d <- read.csv(paste0(name, ".csv"), check.names = FALSE)
ref <- read.csv(paste0(name, "_scores.csv"))
stopifnot(nrow(f) == nrow(d), all(f$zeile == seq_len(nrow(d))))
scored <- !is.na(f$F1)
cat("rows", identical(which(scored), ref$row), "\n")
S <- as.matrix(f[scored, c("F1", "F2", "F3")])
R <- as.matrix(ref[, paste0(method, "_F", 1:3)])
worst <- 0
for (j in 1:3) {
  best <- Inf
  for (o in 1:3) for (s in c(-1, 1)) best <- min(best, max(abs(s * S[, o] - R[, j])))
  worst <- max(worst, best)
}
cat("worst", format(worst, digits = 3), "\n")
)";

struct PeerResult {
  bool rows = false;
  double worst = 1.0;
};

PeerResult readByR(const std::string& dir, const std::string& name, const std::string& method) {
  std::ofstream(dir + "peer.R") << kPeerScript;
  std::ofstream(dir + name + "_scores.csv") << readAll(sourcePath("tests/reference/" + name + "_scores.csv"));
  const std::string cmd = "cd '" + dir + "' && Rscript --vanilla peer.R " + name + " " + method + " > r.out 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << readAll(dir + "r.out");
  const std::string out = readAll(dir + "r.out");
  PeerResult r;
  r.rows = out.find("rows TRUE") != std::string::npos;
  const std::size_t at = out.find("worst ");
  if (at != std::string::npos) r.worst = std::stod(out.substr(at + 6));
  return r;
}

// The reference scores are those of the tightly converged ML + Oblimin solution; the
// program's own solution of the same data lies within the references' convergence of it.
TEST(CaseScores, RegressionAndBartlettScoresReadByRAreTheReferenceScoresInTheirRows) {
  struct Case {
    const char* name;
    const char* key;
    const char* method;
  };
  for (const Case& c : {Case{"holzinger9", "r.", "reg"}, Case{"holzinger9", "b.", "bartlett"},
                        Case{"likert12", "r.", "reg"}, Case{"likert12", "b.", "bartlett"}}) {
    SCOPED_TRACE(std::string(c.name) + " " + c.method);
    const std::string file = std::string(c.name) + ".csv";
    const std::string dir = dataDir(std::string("scores_") + c.name + c.method, file);
    const RunResult r = run(dir, file, kMlOblimin + "u.d.w." + c.key);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.screen.find("3 Faktoren, "), std::string::npos) << r.screen;
    EXPECT_NE(r.screen.find("Determiniertheit"), std::string::npos) << r.screen;
    const PeerResult peer = readByR(dir, c.name, c.method);
    EXPECT_TRUE(peer.rows);
    EXPECT_LT(peer.worst, 1e-7);
  }
  // likert12: 600 rows, 396 scored; the message counts them.
  const std::string dir = dataDir("scores_count", "likert12.csv");
  const RunResult r = run(dir, "likert12.csv", kMlOblimin + "u.d.w.r.");
  EXPECT_NE(r.screen.find("3 Faktoren, 396 Fälle bewertet (600 Zeilen)"), std::string::npos) << r.screen;
}

// A polychoric or a pairwise load has its own R; the file read again is checked by its cases,
// and the complete cases are scored in their rows.
TEST(CaseScores, PolychoricAndPairwiseLoadsAreScoredWithTheirMatrix) {
  for (const char* choice : {"KORRELATION=POLY", "FEHLEND=PAARWEISE"}) {
    SCOPED_TRACE(choice);
    const std::string dir = dataDir(std::string("scores_") + choice, "likert12.csv");
    const RunResult r = run(dir, std::string("T=likert12.csv,") + choice, kMlOblimin + "u.d.w.r.");
    EXPECT_NE(r.screen.find("3 Faktoren, 396 Fälle bewertet (600 Zeilen)"), std::string::npos) << r.screen;
    EXPECT_EQ(scoredRows(readAll(dir + "likert12_faktorwerte.csv")), std::make_pair(396, 600));
  }
}

// A first text column of the CSV table identifies the rows in the score file.
TEST(CaseScores, AnIdColumnIsCarriedIntoTheFile) {
  const std::string dir = scratchDir("scores_id");
  std::istringstream in(readAll(sourcePath("tests/reference/holzinger9.csv")));
  std::string line, text;
  // Row 2's id holds characters that code page 437 lacks: the file keeps them as they are.
  for (int i = 0; std::getline(in, line); ++i)
    text += (i == 0 ? "schüler," : i == 2 ? "\"€ 2 Łódź\"," : "\"S " + std::to_string(i) + "\",") + line + "\n";
  std::ofstream(dir + "holz.csv", std::ios::binary) << text;
  const RunResult r = run(dir, "holz.csv", kMlOblimin + "u.d.w.r.");
  EXPECT_EQ(r.exitCode, 0);
  const std::string scores = readAll(dir + "holz_faktorwerte.csv");
  EXPECT_EQ(scores.substr(0, scores.find('\n')), "zeile,id,F1,F2,F3\r") << scores.substr(0, 200);
  EXPECT_NE(scores.find("\r\n1,S 1,"), std::string::npos);
  EXPECT_NE(scores.find("\r\n2,€ 2 Łódź,"), std::string::npos) << scores.substr(0, 300);
  EXPECT_NE(scores.find("\r\n301,S 301,"), std::string::npos);
}

// The data file reordered after the load (here by the DOS shell command, which runs COMSPEC):
// the scores would land on the wrong rows, so the file is refused and nothing is written.
TEST(CaseScores, AFileReorderedAfterTheLoadIsRefused) {
  const std::string dir = dataDir("scores_reordered", "holzinger9.csv");
  std::ofstream(dir + "reorder.sh") << "#!/bin/sh\nf=holzinger9.csv\n"
                                       "{ head -1 $f; sed -n 3p $f; sed -n 2p $f; tail -n +4 $f; } > t.csv && mv t.csv $f\n";
  ASSERT_EQ(std::system(("chmod +x '" + dir + "reorder.sh'").c_str()), 0);
  const RunResult r = run(dir, "holzinger9.csv", kMlOblimin + "u.u." + kEnter + "u.d.w.r.", {{"COMSPEC", dir + "reorder.sh"}});
  EXPECT_NE(r.screen.find("hat sich seit dem Laden geändert:"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("die Fälle stehen in anderer Reihenfolge"), std::string::npos) << r.screen;
  EXPECT_FALSE(platform::fileExists(dir + "holzinger9_faktorwerte.csv"));
}

// A value changed after the load: both commands that read the data again refuse the file, and
// the message keeps a blank between its text and the frame; nothing is written.
TEST(CaseScores, AFileChangedAfterTheLoadIsRefusedByBothRereadingCommands) {
  struct Case {
    const char* name;
    std::string keys;
  };
  for (const Case& c : {Case{"scores", "u.d.w.r."}, Case{"bootstrap", kEsc + "t.b." + kEnter + kEnter}}) {
    SCOPED_TRACE(c.name);
    const std::string dir = dataDir(std::string("changed_") + c.name, "holzinger9.csv");
    std::ofstream(dir + "change.sh") << "#!/bin/sh\nsed -i '2s/^[0-9.]*,/9.5,/' holzinger9.csv\n";
    ASSERT_EQ(std::system(("chmod +x '" + dir + "change.sh'").c_str()), 0);
    const RunResult r = run(dir, "holzinger9.csv", kMlOblimin + "u.u." + kEnter + c.keys, {{"COMSPEC", dir + "change.sh"}});
    EXPECT_NE(r.screen.find("hat sich seit dem Laden geändert: ║"), std::string::npos) << r.screen;
    EXPECT_NE(r.screen.find("dieselbe Zahl Fälle, aber andere Werte."), std::string::npos) << r.screen;
    EXPECT_FALSE(platform::fileExists(dir + "holzinger9_faktorwerte.csv"));
  }
}

// Anderson–Rubin is refused on the oblique solution and gives uncorrelated scores of unit
// variance on the orthogonal ML solution; ten Berge scores correlate as Φ; Enter on the
// message opens their correlations.
TEST(CaseScores, AndersonRubinAndTenBergeKeepWhatTheyPromise) {
  std::string dir = dataDir("scores_ar_oblique", "holzinger9.csv");
  RunResult r = run(dir, "holzinger9.csv", kMlOblimin + "u.d.w.a.");
  EXPECT_NE(r.screen.find("Anderson-Rubin gilt nur für unkorrelierte Faktoren"), std::string::npos) << r.screen;

  dir = dataDir("scores_ar", "holzinger9.csv");
  r = run(dir, "holzinger9.csv", kMlOnly + "u.d.w.a.");
  auto c = covariances(scoreRows(readAll(dir + "holzinger9_faktorwerte.csv"), 1));
  for (std::size_t a = 0; a < 3; ++a)
    for (std::size_t b = 0; b < 3; ++b) EXPECT_NEAR(c[a][b], a == b ? 1.0 : 0.0, 1e-10) << a << "," << b;

  dir = dataDir("scores_tenberge", "holzinger9.csv");
  r = run(dir, "holzinger9.csv", kMlOblimin + "u.d.w.t." + kEnter);
  EXPECT_NE(r.screenLines()[24].find("Faktorwerte-Korrelationen"), std::string::npos) << r.screen;
  c = covariances(scoreRows(readAll(dir + "holzinger9_faktorwerte.csv"), 1));
  // Φ of the solution shown, as Tests → Faktorkorrelationen gives it (two decimals on screen).
  for (std::size_t a = 0; a < 3; ++a) EXPECT_NEAR(c[a][a], 1.0, 1e-10);
  EXPECT_NE(r.screen.find("      F1    1.00    0.33    0.22"), std::string::npos) << r.screen;
}

// Polychoric correlations times the standard deviations are no covariances of the items: a
// polychoric load gives the standardised (ordinal) α only; a pairwise Pearson load gives both.
TEST(Reliability, APolychoricLoadGivesOrdinalAlphaOnly) {
  const std::string dir = dataDir("reliability_poly", "likert12.csv");
  RunResult r = run(dir, "T=likert12.csv,KORRELATION=POLY", kMlOblimin + "t.l.");
  EXPECT_NE(r.screen.find("Alpha = -   standardisiert = 0."), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("(polychorisch: Alpha nur aus R, ordinales Alpha)"), std::string::npos) << r.screen;
  r = run(dir, "T=likert12.csv,FEHLEND=PAARWEISE", kMlOblimin + "t.l.");
  EXPECT_EQ(r.screen.find("Alpha = -"), std::string::npos) << r.screen;
  EXPECT_EQ(r.screen.find("ordinales Alpha"), std::string::npos) << r.screen;
}

// A result table (here the bootstrap's intervals, "F1 unten" …) is no solution: neither the
// scores nor the reliability take its columns for loadings, and no file is written.
TEST(CaseScores, AResultTableIsNoSolutionToScore) {
  struct Case {
    const char* name;
    const char* keys;
  };
  for (const Case& c : {Case{"scores", "u.d.w."}, Case{"reliability", "t.l."}}) {
    SCOPED_TRACE(c.name);
    const std::string dir = dataDir(std::string("result_table_") + c.name, "holzinger9.csv");
    const RunResult r = run(dir, "holzinger9.csv", kMlOblimin + "t.b." + kEnter + kEnter + kEnter + c.keys);
    EXPECT_NE(r.screen.find("Diese Ebene ist die Ergebnistabelle \"Bootstrap 95%\", keine"), std::string::npos) << r.screen;
    EXPECT_NE(r.screen.find("Faktorlösung: ihre Spalten sind keine Ladungen."), std::string::npos) << r.screen;
    EXPECT_FALSE(platform::fileExists(dir + "holzinger9_faktorwerte.csv"));
  }
}

TEST(Reliability, AlphaAndOmegasThenTheSchmidLeimanTable) {
  const std::string dir = dataDir("reliability", "holzinger9.csv");
  RunResult r = run(dir, "holzinger9.csv", kMlOblimin + "t.l.");
  EXPECT_NE(r.screen.find("Alpha = 0.7605   standardisiert = 0.7604"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("Umgepolt (Vorzeichen der g-Ladung): keine"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("Omega_h = 0.4531   Omega_t = 0.8507   ECV = 0.3001"), std::string::npos) << r.screen;
  r = run(dir, "holzinger9.csv", kMlOblimin + "t.l." + kEnter);
  EXPECT_NE(r.screenLines()[24].find("Schmid-Leiman"), std::string::npos) << r.screen;
  EXPECT_NE(r.screenLines()[1].find("g      F1      F2      F3      h²      u²"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("      x1    0.49    0.16    0.46    0.03    0.49    0.51"), std::string::npos) << r.screen;
  // The journal keeps the results at full precision (Umgebung → Protokoll → schreiben).
  r = run(dir, "holzinger9.csv", kMlOblimin + "t.l." + kEsc + kEsc + "u.p.s." + kEnter);
  const std::string journal = readAll(dir + "holzinger9_protokoll.txt");
  EXPECT_NE(journal.find("Omega_h 0.4531, Omega_t 0.8507, ECV 0.3001"), std::string::npos) << journal;
  EXPECT_NE(journal.find("Alpha standardisiert = 0.7604022189980141"), std::string::npos) << journal;
  // With two factors there is no general factor: α only, keyed by the first axis.
  r = run(dir, "holzinger9.csv", ":" + kEnter + kEnter + "m." + kRight + kEsc + "a.>.r.f.m.\r." + kEnter + "t.l.");
  EXPECT_NE(r.screen.find("Omega braucht eine Lösung mit mindestens 3 Faktoren"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("Umgepolt (Vorzeichen auf der 1. Achse)"), std::string::npos) << r.screen;
}

}  // namespace
}  // namespace zk::e2e
