// Undo, redo, the live criteria and the Protokoll menu in the real program, headless: Ctrl+Z and
// Ctrl+Y in the menu bar with their status notes, the criterion values after a hand turn, the
// journal in the help viewer and the rotation matrix as a sub-analysis.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/files.h"
#include "tests/e2e/run_program.h"

namespace zk::e2e {
namespace {

RunResult runOnSample(const std::string& name, const std::string& keys) {
  const std::string dir = scratchDir(name);
  for (const char* file : {"HOLZ9.DEF", "HOLZ9.RAW"}) {
    const auto bytes = platform::readWholeFile(sourcePath(std::string("data/") + file));
    std::ofstream(dir + file, std::ios::binary) << *bytes;
  }
  RunOptions o;
  o.workDir = dir;
  o.keys = keys;
  return runProgram(programPath("zelkoran"), {",HOLZ9"}, o);
}

// Past the reader's message and the info box; Varimax from the bar.
const std::string kVarimax = ":\r.\r.r.v.^[\n";
const std::string kFirstLoadings = "      x1    1.00     .       .       .       .       .       .       .       .  ";

TEST(HistoryProgram, CtrlZAndCtrlYInTheMenuBar) {
  const RunResult undone = runOnSample("undo", kVarimax + ":^Z\n");
  ASSERT_EQ(undone.exitCode, 0) << undone.out;
  auto lines = undone.screenLines();
  ASSERT_EQ(lines.size(), 25u) << undone.screen;
  EXPECT_EQ(lines[4], kFirstLoadings) << undone.screen;
  EXPECT_EQ(lines[24].rfind(" Rückgängig: Varimax  ", 0), 0u) << lines[24];

  const RunResult redone = runOnSample("redo", kVarimax + ":^Z^Y\n");
  lines = redone.screenLines();
  ASSERT_EQ(lines.size(), 25u) << redone.screen;
  EXPECT_NE(lines[4], kFirstLoadings) << redone.screen;
  EXPECT_EQ(lines[24].rfind(" Wiederholt: Varimax  ", 0), 0u) << lines[24];

  const RunResult empty = runOnSample("empty", ":\r.\r.^Z\n");
  EXPECT_EQ(empty.screenLines()[24].rfind(" Nichts rückgängig zu machen.  ", 0), 0u) << empty.screen;
}

// Ctrl+Z in an open pull-down never runs the item of the letter Z (Zentroid, Zielrotation, ...)
// nor of Y: the pull-downs close and the bar undoes the Varimax, as the help says. Every
// pull-down of the loaded top level, the nested ones included.
TEST(HistoryProgram, CtrlZInEveryPullDownUndoesAndRunsNoItem) {
  const struct {
    const char* menu;
    const char* keys;  // opening it from the bar
  } cases[] = {
      {"Darstellung", "d."},          {"Achsen", "a."},
      {"Variablen", "v."},            {"Rotationen", "r."},       {"experim. Rotationen", "r.e."},
      {"Faktorenanalyse", "r.f."},    {"Tests", "t."},            {"Umgebung", "u."},
      {"Input/Output", "u.d."},       {"Tabellen", "u.t."},       {"Subprozess", "u.s."},
      {"Protokoll", "u.p."},          {"Info", "?.\r."},
  };
  int run = 0;
  for (const auto& c : cases) {
    const RunResult r = runOnSample("pulldown" + std::to_string(++run), kVarimax + ":" + c.keys + "^Z\n");
    ASSERT_EQ(r.exitCode, 0) << c.menu << r.out;
    const auto lines = r.screenLines();
    ASSERT_EQ(lines.size(), 25u) << c.menu << "\n" << r.screen;
    EXPECT_EQ(lines[24].rfind(" Rückgängig: Varimax  ", 0), 0u) << c.menu << "\n" << r.screen;
    EXPECT_EQ(lines[4], kFirstLoadings) << c.menu << "\n" << r.screen;
  }
}

TEST(HistoryProgram, CtrlZAfterAValueEditUndoesTheEdit) {
  // Into the view, F8 on x1/F1, 0.5, Enter; the redraw that follows is no step of its own.
  const RunResult r = runOnSample("edit", ":\r.\r.^[\xFA" "B0...5.\r.\n:^Z\n");
  const auto lines = r.screenLines();
  ASSERT_EQ(lines.size(), 25u) << r.screen;
  EXPECT_EQ(lines[4], kFirstLoadings) << r.screen;
  EXPECT_EQ(lines[24].rfind(" Rückgängig: Wert x1/F1 1.00 → 0.50  ", 0), 0u) << lines[24];
}

TEST(HistoryProgram, LoadingTheDataAgainClearsTheHistory) {
  // A hand turn in the view; back in the bar, Umgebung, Datensatz I/O, Rohdaten lesen under the
  // offered name, the options, the load message; then Ctrl+Z.
  const RunResult r = runOnSample("reload", ":\r.\r.^[*.^[\n:u.d.r.\r.\r.\r.\n:^Z\n");
  const auto lines = r.screenLines();
  ASSERT_EQ(lines.size(), 25u) << r.screen;
  EXPECT_EQ(lines[4], kFirstLoadings) << r.screen;
  EXPECT_EQ(lines[24].rfind(" Nichts rückgängig zu machen.  ", 0), 0u) << r.screen;
}

TEST(HistoryProgram, AHandTurnShowsTheCriteriaOfTheMarkedPart) {
  const RunResult r = runOnSample("hand", ":\r.\r.^[*.\n");
  const auto lines = r.screenLines();
  ASSERT_EQ(lines.size(), 25u) << r.screen;
  EXPECT_EQ(lines[24].substr(0, 70), " Handrotation Achsen 1/2 um +10°   Varimax 4.71675  Quartimax 5.91819") << lines[24];
}

TEST(HistoryProgram, TheRScriptOfAResultTableCarriesItsMatrix) {
  // KMO and its MSA sub-analysis; there Umgebung, Protokoll, R-Skript: the script is written and,
  // since a result table is no model or rotation, carries the table itself with a note.
  const RunResult r = runOnSample("rsub", ":\r.\r.t.k.\r.\n:^Up.r.\n");
  EXPECT_NE(r.screen.find("R-Skript geschrieben"), std::string::npos) << r.screen;
  const std::string script = platform::readWholeFile(scratchDirPath("rsub") + "HOLZ9.R").value_or("");
  EXPECT_NE(script.find("ist weder ein Faktorenmodell noch eine schiefwinklige Rotation"), std::string::npos) << script;
  EXPECT_NE(script.find("L <- gezeigt"), std::string::npos) << script;
}

// T belongs to the data set's loadings: in a sub-analysis (a test's table, a model) whose matrix
// it does not describe, the program says so instead of showing the data set's T as this level's.
TEST(HistoryProgram, TheRotationMatrixIsRefusedInASubAnalysis) {
  int run = 0;
  for (const char* into : {"t.k.\r.", "r.f.m.\b.3.\r.\r.r.v.^["}) {
    const RunResult r = runOnSample("tsub" + std::to_string(++run), std::string(":\r.\r.") + into + "\n:^Up.m.\n");
    const auto lines = r.screenLines();
    ASSERT_EQ(lines.size(), 25u) << into << "\n" << r.screen;
    EXPECT_EQ(lines[0].substr(0, 3), "(2)") << into << "\n" << r.screen;
    EXPECT_NE(r.screen.find("nicht zur Matrix dieser Subanalyse: erst Quit Subanalyse."), std::string::npos)
        << into << "\n" << r.screen;
  }
}

TEST(HistoryProgram, TheWrittenJournalNamesTheSubAnalysisOfATest) {
  // KMO and its MSA sub-analysis; there Umgebung, Protokoll, Protokoll schreiben.
  const RunResult r = runOnSample("journalsub", ":\r.\r.t.k.\r.\n:^Up.s.\r.\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const auto text = platform::readWholeFile(scratchDirPath("journalsub") + "HOLZ9_protokoll.txt");
  ASSERT_TRUE(text.has_value()) << r.screen;
  const std::string line = "(2)    Subanalyse: KMO / MSA, 9 Variablen, 1 Achse";
  const std::size_t at = text->find(line);
  ASSERT_NE(at, std::string::npos) << *text;
  EXPECT_TRUE(at + line.size() == text->size() || (*text)[at + line.size()] == '\r' || (*text)[at + line.size()] == '\n')
      << *text;
}

TEST(HistoryProgram, TheJournalInTheViewerAndTheRotationMatrixAsASubAnalysis) {
  const RunResult shown = runOnSample("journal", ":\r.\r.^[*.\n:^Up.a.\n");
  EXPECT_NE(shown.screen.find("Protokoll der Analyse: HOLZ9"), std::string::npos) << shown.screen;
  EXPECT_NE(shown.screen.find("Handrotation Achsen 1/2 um +10°"), std::string::npos) << shown.screen;
  EXPECT_NE(shown.screen.find("Varimax 4.637429 → 4.716747"), std::string::npos) << shown.screen;

  const RunResult t = runOnSample("matrix", ":\r.\r.^[*.\n:^Up.m.\n");
  const auto lines = t.screenLines();
  ASSERT_EQ(lines.size(), 25u) << t.screen;
  EXPECT_EQ(lines[0].substr(0, 3), "(2)") << t.screen;
  EXPECT_EQ(lines[1].substr(0, 24), "Faktor:       F1      F2") << t.screen;
  EXPECT_EQ(lines[4].substr(0, 24), "      F1    0.98    0.17") << t.screen;
  EXPECT_EQ(lines[5].substr(0, 24), "      F2   -0.17    0.98") << t.screen;
  EXPECT_EQ(lines[6].substr(0, 24), "      F3     .       .  ") << t.screen;
  EXPECT_NE(lines[24].find("Anzeige :Rotationsmatrix"), std::string::npos) << lines[24];
}

}  // namespace
}  // namespace zk::e2e
