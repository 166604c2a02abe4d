// The reproduction script in the real program, checked by R itself: the sample pair is loaded,
// turned by principal axes, Varimax on three marked axes, hand keys and a drag in the plot; the
// Protokoll menu writes HOLZ9.R with HOLZ9_daten.csv and the journal; Rscript runs the script
// and must find the loadings the program shows. After a value edit the script says the history
// is no rotation any more and still finds no difference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/e2e/run_program.h"

namespace zk::e2e {
namespace {

const std::string kEnter = "\r.", kEsc = "^[", kRight = "\xFAM", kF8 = "\xFA" "B";
// In the plot: press on the first axis left of the centre (no point lies there), drag the
// band to the upper right and release: the first axis turns towards the release point.
const std::string kDrag = "@151,240,1\n@300,200,1\n@460,200,1\n@460,200,0\n";

// A scratch folder holding the sample pair.
std::string sampleDir(const std::string& name) {
  const std::string dir = scratchDir(name);
  copySample(dir);
  return dir;
}

// The run up to the plot: past the start, principal axes from the bar, into the view, axes
// 1..3 left marked (">" of the axis menu on axis 3; ESC leaves to the bar), Varimax from the
// bar, into the view again, three hand turns by different keys, one more that is undone, and a
// drag in the plot.
std::string rotationKeys() {
  return ":" + kEnter + kEnter + "r.h." + kEsc + kEsc + "\n" +  // principal axes, into the view
         ":" + kRight + kRight + "^A>." + kEsc + "\n" +          // axes 1..3 marked
         ":r.v." + kEsc + "\n" +                                 // Varimax
         ":" + kEsc + "*.+.#._.^Z\n" +                           // hand turns, one undone
         ":^G\n" + kDrag + ":" + kEsc + "\n";                    // the plot
}
// Umgebung, Protokoll, one of its commands, Enter on the note, ESC out of Umgebung.
std::string protokoll(char command) { return ":^Up." + std::string(1, command) + "." + kEnter + kEsc + "\n"; }

struct ScriptRun {
  RunResult program;
  std::string dir;
  std::string rOut;
  int rExit = -1;
};

// Runs zelkoran in `dir` with `args` and `keys`, then Rscript on the script it wrote.
ScriptRun runInDir(const std::string& dir, const std::vector<std::string>& args, const std::string& keys,
                   const std::string& script, const std::map<std::string, std::string>& env = {}) {
  ScriptRun run;
  RunOptions o;
  o.env = env;
  run.dir = o.workDir = dir;
  o.keys = keys;
  o.env["ZK_DATETIME"] = "2026-12-24 10:00";
  run.program = runProgram(programPath("zelkoran"), args, o);
  const std::string cmd = "cd '" + run.dir + "' && Rscript --vanilla '" + script + "' > r.out 2>&1";
  run.rExit = std::system(cmd.c_str());
  run.rOut = platform::readWholeFile(run.dir + "r.out").value_or("");
  return run;
}

ScriptRun runAndReproduce(const std::string& name, const std::string& keys) {
  return runInDir(sampleDir(name), {",HOLZ9"}, keys, "HOLZ9.R");
}

// The number R prints after "Größte Abweichung von den gezeigten Ladungen:".
double printedDifference(const std::string& rOut) {
  std::smatch m;
  static const std::regex re("Größte Abweichung von den gezeigten Ladungen: (\\S+)");
  if (!std::regex_search(rOut, m, re)) return -1.0;
  return std::stod(m[1].str());
}

bool haveR() { return std::system("Rscript --version > /dev/null 2>&1") == 0; }

TEST(ReproductionScript, RRebuildsTheRotatedLoadingsFromTheRawData) {
  if (!haveR()) GTEST_SKIP() << "Rscript is not installed";
  const ScriptRun run = runAndReproduce("rotated", rotationKeys() + protokoll('r') + protokoll('s'));
  ASSERT_EQ(run.program.exitCode, 0) << run.program.out;
  ASSERT_EQ(run.rExit, 0) << run.rOut;
  const double diff = printedDifference(run.rOut);
  EXPECT_GE(diff, 0.0) << run.rOut;
  EXPECT_LE(diff, 1e-10) << run.rOut;
  EXPECT_EQ(run.rOut.find("nicht mehr als Rotation"), std::string::npos) << run.rOut;

  const std::string script = platform::readWholeFile(run.dir + "HOLZ9.R").value_or("");
  EXPECT_NE(script.find("t(chol(R))"), std::string::npos);
  EXPECT_NE(script.find("HOLZ9_daten.csv"), std::string::npos);
  EXPECT_NE(script.find("achsen <- c(1, 2, 3)"), std::string::npos) << script;
  // The data file holds the 301 complete cases of the nine variables.
  const std::string data = platform::readWholeFile(run.dir + "HOLZ9_daten.csv").value_or("");
  EXPECT_EQ(std::count(data.begin(), data.end(), '\n'), 302) << data.substr(0, 200);

  // The journal: each step, criterion values for the rotations, the undone turn marked.
  const std::string journal = platform::readWholeFile(run.dir + "HOLZ9_protokoll.txt").value_or("");
  for (const char* step : {"Geladen: HOLZ9 (Dateipaar), 9 Variablen, 9 Achsen, 301 Fälle",
                           "(1)    Hauptkomponp. (roh) auf Achsen 1-9, 9 Variablen",
                           "Achsen nach F3 nicht markiert",
                           "Varimax (roh) auf Achsen 1-3, 9 Variablen",
                           "Handrotation Achsen 1/2 um +10°", "Handrotation Achsen 1/2 um +1°",
                           "Handrotation Achsen 1/2 um +0.1°",
                           "Handrotation Achsen 1/2 um -10°   [rückgängig gemacht]",
                           "Drehung im Plot Achsen 1/2 um "})
    EXPECT_NE(journal.find(step), std::string::npos) << step << "\n" << journal;
  EXPECT_GE(std::count(journal.begin(), journal.end(), '\n'), 16) << journal;
  std::size_t criteria = 0;
  for (std::size_t at = journal.find("\n           Varimax "); at != std::string::npos;
       at = journal.find("\n           Varimax ", at + 1))
    ++criteria;
  EXPECT_GE(criteria, 7u) << journal;  // principal axes, Varimax, four turns, the drag
  EXPECT_EQ(journal.find("nicht mehr als Rotation"), std::string::npos);
}

TEST(ReproductionScript, AfterAValueEditTheScriptCarriesTheFinalMatrix) {
  if (!haveR()) GTEST_SKIP() << "Rscript is not installed";
  const std::string edit = ":" + kF8 + "0...5." + kEnter + "\n";  // 0.5 into x1 on axis 3
  const ScriptRun run = runAndReproduce("edited", rotationKeys() + edit + protokoll('r') + protokoll('s'));
  ASSERT_EQ(run.program.exitCode, 0) << run.program.out;
  ASSERT_EQ(run.rExit, 0) << run.rOut;
  EXPECT_NE(run.rOut.find("nicht mehr als Rotation der ersten Ladungen darstellbar"), std::string::npos) << run.rOut;
  EXPECT_EQ(printedDifference(run.rOut), 0.0) << run.rOut;
  // The steps of the script are numbered without a gap.
  const std::string script = platform::readWholeFile(run.dir + "HOLZ9.R").value_or("");
  EXPECT_NE(script.find("# 5. Die Geschichte dieser Matrix"), std::string::npos) << script;
  EXPECT_NE(script.find("# 6. Vergleich mit den gezeigten Ladungen."), std::string::npos) << script;
  const std::string journal = platform::readWholeFile(run.dir + "HOLZ9_protokoll.txt").value_or("");
  EXPECT_NE(journal.find("Wert x1/F3 "), std::string::npos) << journal;
  EXPECT_NE(journal.find(" → 0.50"), std::string::npos) << journal;
  EXPECT_NE(journal.find("nicht mehr als Rotation darstellbar"), std::string::npos) << journal;
}

// The other sources: a system file (the loadings as loaded, NAME_start.csv), a CSV table with a
// semicolon, decimal commas, a text column, a stray cell and missing values (the script reads
// the table itself), and a correlation matrix read as input (NAME_korrelation.csv). Each time:
// Varimax from the bar, a hand turn in the view, the script.
const std::string kVarimaxAndTurn = ":r.v." + kEsc + "\n:" + kEsc + "*.\n";

void expectReproduced(const ScriptRun& run) {
  ASSERT_EQ(run.program.exitCode, 0) << run.program.out;
  ASSERT_EQ(run.rExit, 0) << run.rOut;
  const double diff = printedDifference(run.rOut);
  EXPECT_GE(diff, 0.0) << run.rOut;
  EXPECT_LE(diff, 1e-10) << run.rOut;
  EXPECT_EQ(run.rOut.find("nicht mehr als Rotation"), std::string::npos) << run.rOut;
}

TEST(ReproductionScript, ASystemFileStartsFromTheLoadingsAsLoaded) {
  if (!haveR()) GTEST_SKIP() << "Rscript is not installed";
  const std::string dir = sampleDir("system");
  // The pair once, saved as HOLZ9.ZKS under the offered name.
  runInDir(dir, {",HOLZ9"}, ":" + kEnter + kEnter + "u.d.s." + kEnter + "\n", "none.R");
  ASSERT_TRUE(platform::fileExists(dir + "HOLZ9.ZKS"));
  const ScriptRun run = runInDir(dir, {"HOLZ9"}, ":" + kEnter + "\n" + kVarimaxAndTurn + protokoll('r'), "HOLZ9.R");
  expectReproduced(run);
  const std::string script = platform::readWholeFile(dir + "HOLZ9.R").value_or("");
  EXPECT_NE(script.find("\"HOLZ9_start.csv\""), std::string::npos) << script;
  EXPECT_EQ(script.find("chol"), std::string::npos) << script;
}

TEST(ReproductionScript, ADbaseTableIsWrittenBesideTheScriptAsItsCases) {
  if (!haveR()) GTEST_SKIP() << "Rscript is not installed";
  const std::string dir = scratchDir("dbase");
  const auto bytes = platform::readWholeFile(sourcePath("data/holz9.dbf"));
  std::ofstream(dir + "holz9.dbf", std::ios::binary) << *bytes;
  const ScriptRun run = runInDir(dir, {",,holz9"}, ":" + kEnter + kEnter + "\n" + kVarimaxAndTurn + protokoll('r'), "holz9.R");
  expectReproduced(run);
  const std::string script = platform::readWholeFile(dir + "holz9.R").value_or("");
  EXPECT_NE(script.find("\"holz9_daten.csv\""), std::string::npos) << script;
}

// A .sav written by PSPP from the sample, with a user-missing value: the cases are read again
// through ReadStat and written beside the script.
TEST(ReproductionScript, ASavFileIsWrittenBesideTheScriptAsItsCases) {
  if (!haveR()) GTEST_SKIP() << "Rscript is not installed";
  const std::string dir = scratchDir("sav");
  std::ifstream in(sourcePath("data/holzinger9.csv"));
  std::ofstream rows(dir + "holz.dat", std::ios::binary);
  std::string line;
  std::getline(in, line);
  for (int i = 1; std::getline(in, line); ++i) rows << (i == 10 ? "999" + line.substr(line.find(',')) : line) << "\n";
  rows.close();
  std::ofstream(dir + "holz.sps") << "DATA LIST LIST (\",\") FILE='holz.dat' /x1 TO x9.\n"
                                     "VARIABLE LABELS x1 'visual perception'.\nMISSING VALUES x1 (999).\n"
                                     "SAVE OUTFILE='holz.sav'.\n";
  ASSERT_EQ(std::system(("cd '" + dir + "' && pspp holz.sps > pspp.log 2>&1").c_str()), 0);
  const ScriptRun run = runInDir(dir, {",,,,holz.sav"}, ":" + kEnter + kEnter + "\n" + kVarimaxAndTurn + protokoll('r'),
                                 "holz.R");
  expectReproduced(run);
  const std::string data = platform::readWholeFile(dir + "holz_daten.csv").value_or("");
  EXPECT_EQ(std::count(data.begin(), data.end(), '\n'), 301) << data.substr(0, 200);  // header, 300 cases
}

// The pair changed behind the program's back (through the DOS shell, which cuts off the last
// case): the message names the file, no cases are written, and the script starts from the
// correlations of the load and still finds the loadings shown.
TEST(ReproductionScript, AChangedSourceFileLeavesTheScriptTheCorrelations) {
  if (!haveR()) GTEST_SKIP() << "Rscript is not installed";
  const std::string dir = sampleDir("changed");
  std::ofstream(dir + "cut.sh") << "#!/bin/sh\nhead -n 600 HOLZ9.RAW > cut.raw && mv cut.raw HOLZ9.RAW\n";
  ASSERT_EQ(std::system(("chmod +x '" + dir + "cut.sh'").c_str()), 0);
  const std::string shell = ":^Uu." + kEsc + "\n";
  const ScriptRun run = runInDir(dir, {",HOLZ9"}, ":" + kEnter + kEnter + "\n" + kVarimaxAndTurn + shell + ":^Up.r.\n",
                                 "HOLZ9.R", {{"COMSPEC", dir + "cut.sh"}});
  expectReproduced(run);
  EXPECT_FALSE(platform::fileExists(dir + "HOLZ9_daten.csv"));
  EXPECT_TRUE(platform::fileExists(dir + "HOLZ9_korrelation.csv"));
  const std::string script = platform::readWholeFile(dir + "HOLZ9.R").value_or("");
  EXPECT_NE(script.find("nicht mehr die Fälle"), std::string::npos) << script;
  EXPECT_EQ(script.find("HOLZ9_daten.csv"), std::string::npos) << script;
  // The keys end at the closing box: it names the file and what changed.
  const std::string screen = run.program.screen;
  EXPECT_NE(screen.find("HOLZ9.RAW hat sich seit dem Laden geändert"), std::string::npos) << screen;
  EXPECT_NE(screen.find("300 statt 301 vollständige Fälle"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Korrelationsmatrix des Ladens"), std::string::npos) << screen;
}

TEST(ReproductionScript, ACsvTableIsReadByTheScriptAsTheProgramReadIt) {
  if (!haveR()) GTEST_SKIP() << "Rscript is not installed";
  const std::string dir = scratchDir("csv");
  std::ifstream in(sourcePath("tests/reference/holzinger9.csv"));
  std::ofstream out(dir + "holz.csv", std::ios::binary);
  std::string line;
  for (int i = 0; std::getline(in, line); ++i) {
    if (i == 0) {
      for (char& c : line) c = c == ',' ? ';' : c;
      out << "id;" << line << ";notiz\r\n";
      continue;
    }
    std::vector<std::string> cells(1);
    for (const char c : line) {
      if (c == ',') cells.emplace_back();
      else cells.back() += c == '.' ? ',' : c;
    }
    if (i == 5) cells[2] = "";     // missing
    if (i == 7) cells[4] = "n/a";  // a stray text cell, missing as well
    if (i == 9) cells[0] = "NA";
    out << "\"P" << i << "\"";
    for (const std::string& c : cells) out << ";" << c;
    out << ";\"frei; Text\"\r\n";
  }
  out.close();
  // The notes on the stray cell and the skipped columns, the load message, the info box.
  const ScriptRun run = runInDir(dir, {",,,,holz.csv"}, ":" + kEnter + kEnter + kEnter + "\n" + kVarimaxAndTurn + protokoll('r'),
                                 "holz.R");
  expectReproduced(run);
  EXPECT_EQ(run.rOut.find("Die Tabelle ergibt"), std::string::npos) << run.rOut;  // no fallback
  const std::string script = platform::readWholeFile(dir + "holz.R").value_or("");
  EXPECT_NE(script.find("tabelle <- file.path(ordner, \"holz.csv\")"), std::string::npos) << script;
  EXPECT_NE(script.find("sep = \";\""), std::string::npos);
  EXPECT_NE(script.find("roh[c(2, 3, 4, 5, 6, 7, 8, 9, 10)]"), std::string::npos);
  EXPECT_NE(script.find("nrow(daten) != 298"), std::string::npos) << script;

  // Moved away from the table, the script says so and takes the cases written beside it.
  const std::string moved = dir + "moved/";
  const std::string cmd = "mkdir -p '" + moved + "' && cp '" + dir + "holz.R' '" + dir + "holz_daten.csv' '" + moved +
                          "' && Rscript --vanilla '" + moved + "holz.R' > '" + moved + "r.out' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string movedOut = platform::readWholeFile(moved + "r.out").value_or("");
  EXPECT_NE(movedOut.find("liegt nicht neben dem Skript"), std::string::npos) << movedOut;
  EXPECT_LE(printedDifference(movedOut), 1e-10) << movedOut;
  EXPECT_GE(printedDifference(movedOut), 0.0) << movedOut;
}

// A UTF-8 table with umlauts in its header is read by the script in any locale, the plain C one
// too (a reviewer's container often has no other).
TEST(ReproductionScript, AUtf8TableIsReadInTheCLocaleToo) {
  if (!haveR()) GTEST_SKIP() << "Rscript is not installed";
  const std::string dir = scratchDir("clocale");
  std::string csv = platform::readWholeFile(sourcePath("data/holzinger9.csv")).value_or("");
  csv = "Größe in cm,Ärger,x3,x4,Muße,x6,Lärm,Übermut,x9" + csv.substr(csv.find('\n'));
  ASSERT_TRUE(platform::writeFileAtomic(dir + "umlaute.csv", csv));
  const ScriptRun run = runInDir(dir, {"umlaute.csv"}, ":" + kEnter + kEnter + "\n" + kVarimaxAndTurn + protokoll('r'), "umlaute.R");
  expectReproduced(run);
  ASSERT_EQ(std::system(("cd '" + dir + "' && LC_ALL=C LANG=C Rscript --vanilla umlaute.R > c.out 2>&1").c_str()), 0)
      << platform::readWholeFile(dir + "c.out").value_or("");
  const std::string out = platform::readWholeFile(dir + "c.out").value_or("");
  EXPECT_EQ(out.find("Die Tabelle ergibt"), std::string::npos) << out;
  EXPECT_LE(printedDifference(out), 1e-10) << out;
  EXPECT_GE(printedDifference(out), 0.0) << out;
}

// A constant column is left out at the load, and the script, reading the table itself, leaves
// out the same column; so does the program reading the cases again for NAME_daten.csv.
TEST(ReproductionScript, AConstantColumnIsLeftOutByTheScriptToo) {
  if (!haveR()) GTEST_SKIP() << "Rscript is not installed";
  const std::string dir = scratchDir("constant");
  std::ifstream in(sourcePath("tests/reference/holzinger9.csv"));
  std::ofstream out(dir + "konst.csv", std::ios::binary);
  std::string line;
  for (int i = 0; std::getline(in, line); ++i) {
    const std::size_t comma = line.find(',');
    out << line.substr(0, comma) << (i == 0 ? ",k" : ",7") << line.substr(comma) << "\n";
  }
  out.close();
  // The note naming k, the load message, the info box.
  const ScriptRun run = runInDir(dir, {",,,,konst.csv"}, ":" + kEnter + kEnter + kEnter + "\n" + kVarimaxAndTurn + protokoll('r'),
                                 "konst.R");
  expectReproduced(run);
  const std::string script = platform::readWholeFile(dir + "konst.R").value_or("");
  EXPECT_NE(script.find("roh[c(1, 3, 4, 5, 6, 7, 8, 9, 10)]"), std::string::npos) << script;
  const std::string cases = platform::readWholeFile(dir + "konst_daten.csv").value_or("");
  EXPECT_EQ(cases.substr(0, cases.find('\n')), "\"x1\",\"x2\",\"x3\",\"x4\",\"x5\",\"x6\",\"x7\",\"x8\",\"x9\"") << cases.substr(0, 200);
}

TEST(ReproductionScript, ACorrelationMatrixInputIsWrittenBesideTheScript) {
  if (!haveR()) GTEST_SKIP() << "Rscript is not installed";
  const std::string dir = scratchDir("cor");
  const auto bytes = platform::readWholeFile(sourcePath("tests/reference/holzinger9_cor.csv"));
  std::ofstream(dir + "cor.csv", std::ios::binary) << *bytes;
  // The case count asked for the matrix, the load messages, the info box.
  const ScriptRun run = runInDir(dir, {",,,,cor.csv"}, ":3.0.1." + kEnter + kEnter + kEnter + "\n" + kVarimaxAndTurn + protokoll('r'),
                                 "cor.R");
  expectReproduced(run);
  EXPECT_TRUE(platform::fileExists(dir + "cor_korrelation.csv"));
}

// Every level: the Holzinger table, principal axes, three axes kept, then a model and a
// rotation; the script written at the rotation's level rebuilds it through the chain (data,
// correlations, model, rotation from the program's best start, the level's turns and marks) and
// finds the shown matrix to below 1e-6; its closing block runs psych and GPArotation.
struct ChainCase {
  const char* name;
  std::string keys;       // from the bar after the three axes were kept
  const char* inScript;   // a step the script must hold
  const char* header = "";  // another header line for the table ("" keeps x1..x9)
  double psychBound = 0.05;  // the largest difference from psych/GPArotation allowed
};

double printedValue(const std::string& rOut, const std::string& label) {
  const std::size_t at = rOut.find(label);
  if (at == std::string::npos) return -1.0;
  return std::stod(rOut.substr(at + label.size()));
}

TEST(ReproductionScript, EveryLevelOfAModelAndItsRotationIsRebuilt) {
  if (!haveR()) GTEST_SKIP() << "Rscript is not installed";
  const std::string oblimin = "r.f.o." + kEnter, hand = kEsc + "*." + kEsc;
  const std::vector<ChainCase> cases = {
      {"ml", "r.f.m." + kEnter + kEnter, "ml(R2, 3)"},
      {"mloblimin", "r.f.m." + kEnter + kEnter + oblimin, "oblimin(0)"},
      {"mlvarimaxoblimin", "r.f.m." + kEnter + kEnter + "r.v." + kEsc + "\n:" + oblimin, "G3 <- matrix("},
      {"pafpromax", "r.f.h." + kEnter + kEnter + "r.f.p.", "promax_wie_programm(A3, 4)"},
      // Principal axes only: psych iterates to the program's tolerance and agrees closely.
      {"paf", "r.f.h." + kEnter + kEnter, "min.err = 1e-10", "", 1e-6},
      {"minresgeomin", "r.f.u." + kEnter + kEnter + "r.f.g." + kEnter, "geomin(0.01"},
      {"mltarget", "r.f.m." + kEnter + kEnter + "r.f.z." + kEsc + kEnter, "ziel(1 - ziel3)"},
      {"obliminturned", "r.f.m." + kEnter + kEnter + oblimin + hand, "G <- matrix(c(0.984807753012208"},  // cos 10°
      // Names from a header with blanks and umlauts ("item 4", "Größe in" cut from "Größe in cm").
      {"blanknames", "r.f.m." + kEnter + kEnter + oblimin, "oblimin(0)",
       "Größe in cm,Ärger,item 3,item 4,Muße,x 6,Lärm am Tag,Übermut,x 9"},
  };
  for (const ChainCase& c : cases) {
    const std::string dir = scratchDir(c.name);
    std::string csv = platform::readWholeFile(sourcePath("data/holzinger9.csv")).value_or("");
    if (*c.header) csv = c.header + csv.substr(csv.find('\n'));
    ASSERT_TRUE(platform::writeFileAtomic(dir + "holzinger9.csv", csv));
    const std::string keys = ":" + kEnter + kEnter + "r.h." + kEsc + kEsc + "\n:" + kRight + kRight + "^A>." + kEsc + "\n:" +
                             c.keys + "\n" + protokoll('r');
    const ScriptRun run = runInDir(dir, {"holzinger9.csv"}, keys, "holzinger9.R");
    ASSERT_EQ(run.program.exitCode, 0) << c.name << run.program.out;
    ASSERT_EQ(run.rExit, 0) << c.name << "\n" << run.rOut;
    const double diff = printedDifference(run.rOut);
    EXPECT_GE(diff, 0.0) << c.name << "\n" << run.rOut;
    EXPECT_LT(diff, 1e-6) << c.name << "\n" << run.rOut;
    const std::string script = platform::readWholeFile(dir + "holzinger9.R").value_or("");
    EXPECT_NE(script.find(c.inScript), std::string::npos) << c.name << "\n" << script;
    EXPECT_EQ(script.find("nicht nachzurechnen"), std::string::npos) << c.name << "\n" << script;
    EXPECT_GE(printedValue(run.rOut, "Größte Abweichung von psych/GPArotation: "), 0.0) << c.name << "\n" << run.rOut;
    EXPECT_LT(printedValue(run.rOut, "Größte Abweichung von psych/GPArotation: "), c.psychBound) << c.name << "\n" << run.rOut;
  }
}

// Polychoric correlations (ordinal data cut from the sample into five categories): base R does
// not form them, so the script starts from the program's matrix, says so, and still rebuilds
// ML and Oblimin on it.
TEST(ReproductionScript, APolychoricMatrixIsTheProgramsWithANote) {
  if (!haveR()) GTEST_SKIP() << "Rscript is not installed";
  const std::string dir = scratchDir("poly");
  std::ifstream in(sourcePath("data/holzinger9.csv"));
  std::string line;
  std::getline(in, line);
  std::ofstream out(dir + "ord.csv", std::ios::binary);
  out << line << "\n";
  for (int row = 0; std::getline(in, line); ++row) {
    std::stringstream cells(line);
    std::string cell;
    for (int j = 0; std::getline(cells, cell, ','); ++j) out << (j ? "," : "") << 1 + ((row * 7 + j * 3) % 5 + static_cast<int>(std::stod(cell))) % 5;
    out << "\n";
  }
  out.close();
  const std::string keys = ":" + kEnter + kEnter + "r.h." + kEsc + kEsc + "\n:" + kRight + kRight + "^A>." + kEsc +
                           "\n:r.f.m." + kEnter + kEnter + "r.f.o." + kEnter + "\n" + protokoll('r');
  const ScriptRun run = runInDir(dir, {"ord.csv,KORRELATION=POLY"}, keys, "ord.R");
  ASSERT_EQ(run.program.exitCode, 0) << run.program.out;
  ASSERT_EQ(run.rExit, 0) << run.rOut;
  EXPECT_NE(run.rOut.find("Hinweis: die Korrelationen sind die des Programms"), std::string::npos) << run.rOut;
  EXPECT_TRUE(platform::fileExists(dir + "ord_korrelation.csv"));
  const double diff = printedDifference(run.rOut);
  EXPECT_GE(diff, 0.0) << run.rOut;
  EXPECT_LT(diff, 1e-6) << run.rOut;
}

}  // namespace
}  // namespace zk::e2e
