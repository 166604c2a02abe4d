// The interactive program run headless: the main screen, the bar, the menus and the quit rule.
#include <gtest/gtest.h>

#include <fstream>

#include "input/system_file.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "tests/e2e/run_program.h"

namespace zk::e2e {
namespace {

const std::string kEnter = "\r.";
const std::string kEsc = "^[";
const std::string kBackspace = "\b.";

TEST(MainLoop, EmptyStartShowsTheShortBarAndQuitsWithBackspace) {
  const std::string dir = scratchDir("empty");
  RunOptions o;
  o.workDir = dir;
  o.keys = keys({kEnter, kBackspace});  // the info box, then quit without a question
  const RunResult r = runProgram(programPath("zelkoran"), {}, o);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
}

TEST(MainLoop, SamplePairShowsTheTable) {
  const std::string dir = scratchDir("pair");
  copySample(dir);
  RunOptions o;
  o.workDir = dir;
  o.keys = keys({kEnter, kEnter});  // past the load message and the info box; then the bar waits
  const RunResult r = runProgram(programPath("zelkoran"), {",HOLZ9"}, o);
  EXPECT_EQ(r.exitCode, 0);
  const auto lines = r.screenLines();
  ASSERT_EQ(lines.size(), 25u) << r.screen;
  EXPECT_EQ(lines[0].substr(0, 3), "(1)") << r.screen;
  EXPECT_NE(lines[0].find("Rotationen"), std::string::npos);
  EXPECT_EQ(lines[1].substr(0, 8), "Faktor: ") << r.screen;
  EXPECT_EQ(lines[4].substr(0, 8), "      x1");
  EXPECT_NE(lines[24].find("Datei:HOLZ9   Fälle: 301"), std::string::npos) << lines[24];
  EXPECT_NE(lines[24].find("Anzeige :Faktorladungen"), std::string::npos) << lines[24];
}

TEST(MainLoop, QuitWithADataSetAsksFirst) {
  const std::string dir = scratchDir("quit");
  copySample(dir);
  RunOptions o;
  o.workDir = dir;
  // Backspace asks; "N" keeps the program running in its bar.
  o.keys = keys({kEnter, kEnter, kBackspace, "n."});
  RunResult r = runProgram(programPath("zelkoran"), {",HOLZ9"}, o);
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_FALSE(r.screenLines().empty());
  EXPECT_EQ(r.screenLines()[0].substr(0, 3), "(1)") << r.screen;
  EXPECT_EQ(r.screen.find("Wollen Sie wirklich"), std::string::npos) << "the question box is gone";
  // While the question is open it shows in warning colours over the table.
  o.keys = keys({kEnter, kEnter, kBackspace});
  r = runProgram(programPath("zelkoran"), {",HOLZ9"}, o);
  EXPECT_NE(r.screen.find("Wollen Sie wirklich das Programm beenden?"), std::string::npos) << r.screen;
  // "J" ends the program: the start screen (blank here) is back.
  o.keys = keys({kEnter, kEnter, kBackspace, "j."});
  r = runProgram(programPath("zelkoran"), {",HOLZ9"}, o);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.screen.find("(1)"), std::string::npos) << r.screen;
}

// Runs zelkoran on the sample pair with the keys after the two opening Enters; the final screen.
RunResult runOnSample(const std::string& name, const std::string& keyLines) {
  const std::string dir = scratchDir(name);
  copySample(dir);
  RunOptions o;
  o.workDir = dir;
  o.keys = keys({kEnter, kEnter}) + keyLines;
  return runProgram(programPath("zelkoran"), {",HOLZ9"}, o);
}

std::string line(const RunResult& r, int n) {
  const auto lines = r.screenLines();
  return n <= static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(n - 1)] : std::string();
}

TEST(MainLoop, TabellenMarksMoveAndTheMenuReopens) {
  const RunResult r = runOnSample("tabellen", keys({"u.", "t.", "r."}));
  EXPECT_NE(r.screen.find("(x) R-TF -Datei"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("( ) P-laintext"), std::string::npos) << r.screen;
}

TEST(MainLoop, AktivLineShowsBothRotationOptions) {
  // Rotationen, Optionen, "S" (Standardabweichung), "1" (Kaiser-Norm.), Enter.
  const RunResult r = runOnSample("aktiv", keys({"r.", "o.", "s.", "1.", kEnter}));
  EXPECT_NE(r.screen.find("(Aktiv:Kaiser-Norm., rel.Länge )"), std::string::npos) << r.screen;
}

TEST(MainLoop, SubAnalysisShowsItsLevelAndReturns) {
  // Umgebung, Subanalyse..., Standard: the valid part becomes a sub-analysis at level 2.
  RunResult r = runOnSample("sub", keys({"u.", "s.", "s."}));
  EXPECT_EQ(line(r, 1).substr(0, 3), "(2)") << r.screen;
  // Umgebung, Quit Subanalyse: back at level 1 with the parent's table.
  r = runOnSample("subquit", keys({"u.", "s.", "s.", "u.", "q."}));
  EXPECT_EQ(line(r, 1).substr(0, 3), "(1)") << r.screen;
  EXPECT_EQ(line(r, 5).substr(0, 16), "      x1    1.00") << r.screen;
}

TEST(MainLoop, MarkierungPadSendsItsCommandCodes) {
  // In the matrix view "m" inverts every mark: nothing is marked, the sums of squares are 0.
  RunResult r = runOnSample("nomarks", keys({kEsc, "m."}));
  EXPECT_EQ(line(r, 4).substr(0, 18), "LQS=Σk²     0.00") << r.screen;
  // Ctrl+M, "gültig machen", Down: code 22 marks the cursor variable and all below it.
  r = runOnSample("pad22", keys({kEsc, "m.", "^M", "g.", "~P"}));
  EXPECT_EQ(line(r, 4).substr(0, 18), "LQS=Σk²     1.84") << r.screen;
  // Ctrl+M, "invertieren", "+": code 195 inverts everything.
  r = runOnSample("pad195", keys({kEsc, "m.", "^M", "i.", "+."}));
  EXPECT_EQ(line(r, 4).substr(0, 18), "LQS=Σk²     1.84") << r.screen;
  EXPECT_EQ(line(r, 3).substr(0, 16), "Kum.LQS     1.84") << r.screen;
}

}  // namespace
}  // namespace zk::e2e

namespace zk::e2e {
namespace {

TEST(MainLoopHelp, InfoMenuOpensTheHelpFiles) {
  RunOptions o;
  o.keys = keys({kEnter, "?.", kEnter, "b."});  // the info box shows again over the Info menu
  const RunResult r = runProgram(programPath("zelkoran"), {}, o);
  EXPECT_NE(r.screen.find("Interaktive Faktorenanalyse - Zelkoran"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("Bedienungshinweise"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("Zelkoran ist ein Programm"), std::string::npos) << r.screen;
}

TEST(MainLoopIo, DbaseTableNamedOnTheCommandLineAndThroughTheMenu) {
  const std::string dir = scratchDir("dbf");
  const auto bytes = platform::readWholeFile(sourcePath("data/holz9.dbf"));
  std::ofstream(dir + "holz9.dbf", std::ios::binary) << *bytes;
  RunOptions o;
  o.workDir = dir;
  o.keys = keys({kEnter, kEnter});  // the load message, the info box
  RunResult r = runProgram(programPath("zelkoran"), {",,HOLZ9"}, o);
  EXPECT_EQ(line(r, 5).substr(0, 16), "      X1    1.00") << r.screen;
  EXPECT_NE(line(r, 25).find("Fälle: 301"), std::string::npos) << r.screen;
  // Umgebung, Datensatz I/O, Dbase III-Format, the name typed in any case.
  o.keys = keys({kEnter, "u.", "d.", "d."}) + keys({"h.", "o.", "l.", "z.", "9.", kEnter, kEnter});
  r = runProgram(programPath("zelkoran"), {}, o);
  EXPECT_EQ(line(r, 5).substr(0, 16), "      X1    1.00") << r.screen;
}

TEST(MainLoopIo, KennwerteDisplayWithTheDebugOption) {
  const std::string dir = scratchDir("kennwerte");
  copySample(dir);
  RunOptions o;
  o.workDir = dir;
  // Rohdaten lesen, the name, "D" switches the debug option on, Enter; the debug note.
  const std::string toDisplay = keys({kEnter, "u.", "d.", "r."}) + keys({"H.", "O.", "L.", "Z.", "9.", kEnter, "d.", kEnter, kEnter});
  o.keys = toDisplay;
  RunResult r = runProgram(programPath("zelkoran"), {}, o);
  EXPECT_EQ(line(r, 1).substr(0, 11), "Kennwerte |") << r.screen;
  EXPECT_EQ(line(r, 25).substr(0, 26), "Anzeige:Korrelationsmatrix") << r.screen;
  EXPECT_EQ(line(r, 5).substr(0, 22), "      x1          1.00") << r.screen;  // 14 columns, 2 decimals
  // "x": the sums of products in the matrix view.
  o.keys = toDisplay + keys({"x."});
  r = runProgram(programPath("zelkoran"), {}, o);
  EXPECT_NE(line(r, 5).find("7741.78"), std::string::npos) << r.screen;
  // The view's status line stands on line 24, under the table's 24 lines; the title stays.
  EXPECT_NE(line(r, 24).find("F1-Hilfe"), std::string::npos) << r.screen;
  EXPECT_EQ(line(r, 25).substr(0, 26), "Anzeige:Matrix der Σ(X*Y)") << r.screen;
  // ESC leaves the view, ESC the display; the load goes on to its two Enter waits.
  o.keys = toDisplay + keys({"x.", kEsc, kEsc, kEnter, kEnter});
  r = runProgram(programPath("zelkoran"), {}, o);
  EXPECT_EQ(line(r, 1).substr(0, 3), "(1)") << r.screen;
  EXPECT_EQ(line(r, 5).substr(0, 16), "      x1    1.00") << r.screen;
}

// A pair NAME.DEF / NAME.RAW of two variables A and B in columns 1-10 and 11-20.
void writeSmallPair(const std::string& dir, const std::string& name, const std::string& raw) {
  std::ofstream(dir + name + ".DEF", std::ios::binary)
      << "Vorspann\n\nWRITE has generated this layout:\n----\n1 record\n"
      << "  A               1   1 - 10  F8.2   Numeric  Erste\n"
      << "  B               1  11 - 20  F8.2   Numeric  Zweite\n"
      << "Number of cases written: 4\n";
  std::ofstream(dir + name + ".RAW", std::ios::binary) << raw;
}
const std::string kSmallRaw = "         1         2\n         4         1\n         2         1\n         3         5\n";

TEST(MainLoopIo, DebugStopAtAMissingFieldGoesOnWithAnyKey) {
  const std::string dir = scratchDir("debug-missing");
  writeSmallPair(dir, "FEHLT", "         1         2\n         x         1\n         2         1\n         3         5\n");
  RunOptions o;
  o.workDir = dir;
  // Rohdaten lesen with the debug option; past its note; "q" at the stop of the second case.
  o.keys = keys({kEnter, "u.", "d.", "r."}) + keys({"F.", "E.", "H.", "L.", "T.", kEnter, "d.", kEnter, kEnter, "q."});
  const RunResult r = runProgram(programPath("zelkoran"), {}, o);
  EXPECT_EQ(line(r, 1).substr(0, 11), "Kennwerte |") << r.screen;
}

TEST(MainLoopIo, TabellenDruckenWritesThePlainTable) {
  // Umgebung, Tabellen, Drucken!, three empty remark lines, the box that names the file.
  const RunResult r = runOnSample("drucken", keys({"u.", "t.", "d.", kEnter, kEnter, kEnter, kEnter}));
  const auto table = platform::readWholeFile(scratchDirPath("drucken") + "HOLZ9.TXT");
  ASSERT_TRUE(table) << r.screen;
  EXPECT_EQ(table->substr(0, 12), "Tabelle   1:");
  EXPECT_NE(table->find("visual perception    1.00"), std::string::npos) << *table;
  EXPECT_EQ(line(r, 1).substr(0, 3), "(1)") << r.screen;
}

TEST(MainLoopIo, SchreibenEndsTheIoMenuEvenWhenTheNameIsCancelled) {
  // Umgebung, Datensatz I/O, schreiben, ESC at the name: back in Umgebung, nothing written.
  const RunResult r = runOnSample("schreiben-esc", keys({"u.", "d.", "s.", kEsc}));
  EXPECT_EQ(r.screen.find("Input/Output"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("Umgebung(^U)"), std::string::npos) << r.screen;
  EXPECT_FALSE(platform::fileExists(scratchDirPath("schreiben-esc") + "HOLZ9.ZKS"));
}

TEST(MainLoopIo, RawPairThroughTheMenusThenSystemFileRoundTrip) {
  const std::string dir = scratchDir("io");
  copySample(dir);
  RunOptions o;
  o.workDir = dir;
  // Info box; Umgebung, Datensatz I/O, Rohdaten lesen; the name; the options dialog; the load
  // message. The I/O menu and Umgebung close because a data set is loaded now.
  o.keys = keys({kEnter, "u.", "d.", "r."}) + keys({"H.", "O.", "L.", "Z.", "9.", kEnter}) + keys({kEnter, kEnter}) +
           // Umgebung, Datensatz I/O, Systemfile schreiben under the offered name.
           keys({"u.", "d.", "s.", kEnter});
  RunResult r = runProgram(programPath("zelkoran"), {}, o);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(line(r, 1).substr(0, 3), "(1)") << r.screen;
  EXPECT_NE(r.screen.find("Fälle: 301"), std::string::npos) << r.screen;
  ASSERT_TRUE(platform::fileExists(dir + "HOLZ9.ZKS")) << r.screen;
  const auto size = platform::readWholeFile(dir + "HOLZ9.ZKS")->size();
  EXPECT_EQ(size, 42u + 80 + 6 + 57 * 9 + 9 + 6 * 81);

  // The system file named on the command line shows the same table.
  RunOptions o2;
  o2.workDir = dir;
  o2.keys = keys({kEnter});
  const RunResult fromFile = runProgram(programPath("zelkoran"), {"HOLZ9"}, o2);
  const RunOptions o3 = [&] {
    RunOptions x;
    x.workDir = dir;
    x.keys = keys({kEnter, kEnter});
    return x;
  }();
  const RunResult fromPair = runProgram(programPath("zelkoran"), {",HOLZ9"}, o3);
  for (int n = 2; n <= 13; ++n) EXPECT_EQ(line(fromFile, n), line(fromPair, n)) << "line " << n;
}

TEST(MainLoopIo, ALoadFromTheMenusEndsThemAndShowsTheNewSet) {
  const std::string dir = scratchDir("reload");
  copySample(dir);
  writeSmallPair(dir, "KLEIN", kSmallRaw);
  std::ofstream(dir + "holz9.dbf", std::ios::binary) << *platform::readWholeFile(sourcePath("data/holz9.dbf"));
  RunOptions o;
  o.workDir = dir;
  // KLEIN.ZKS from the pair: start with it, Systemfile schreiben under the offered name.
  o.keys = keys({kEnter, kEnter, "u.", "d.", "s.", kEnter});
  runProgram(programPath("zelkoran"), {",KLEIN"}, o);
  ASSERT_TRUE(platform::fileExists(dir + "KLEIN.ZKS"));
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string loadKeys;  // from the start: past its notes, then the load through the menus
    const char* status;  // the start of the status line afterwards
    const char* firstRow;
  };
  const Case cases[] = {
      {"pair over the sample", {",HOLZ9"},
       keys({kEnter, kEnter, "u.", "d.", "r."}) + keys({"K.", "L.", "E.", "I.", "N.", kEnter, kEnter, kEnter}), "Datei:KLEIN",
       "       A"},
      {"system file over the sample", {",HOLZ9"}, keys({kEnter, kEnter, "u.", "d.", "l."}) + keys({"K.", "L.", "E.", "I.", "N.", kEnter}),
       "Datei:KLEIN", "       A"},
      {"dBase table over the small set", {"KLEIN"},
       keys({kEnter, "u.", "d.", "d."}) + keys({"h.", "o.", "l.", "z.", "9.", kEnter, kEnter}), "Datei:holz9", "      X1"},
  };
  for (const Case& c : cases) {
    RunOptions run;
    run.workDir = dir;
    run.keys = c.loadKeys;
    const RunResult r = runProgram(programPath("zelkoran"), c.args, run);
    EXPECT_EQ(line(r, 1).substr(0, 3), "(1)") << c.what << "\n" << r.screen;
    EXPECT_EQ(r.screen.find("Umgebung(^U)"), std::string::npos) << c.what << ": the menus are closed\n" << r.screen;
    EXPECT_EQ(line(r, 25).find(c.status), 0u) << c.what << "\n" << r.screen;
    EXPECT_EQ(line(r, 5).substr(0, 8), c.firstRow) << c.what << "\n" << r.screen;
    EXPECT_EQ(line(r, 20), std::string(80, ' ')) << c.what << ": nothing of the old screen is left\n" << r.screen;
  }
}

}  // namespace
}  // namespace zk::e2e
