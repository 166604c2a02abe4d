// The real program keeps a good data set and a good system file through the ways a user could
// lose them: a failed read, closing the set and then writing, and exports of the same name.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "input/system_file.h"
#include "platform/files.h"
#include "tests/e2e/run_program.h"

namespace zk::e2e {
namespace {

const std::string kEnter = "\r.";
const std::string kEsc = "^[";

// The system file as the reader sees it; null when it cannot be read.
struct SavedSet {
  std::unique_ptr<AnalysisSet> set = std::make_unique<AnalysisSet>();
  bool ok = false;
};
SavedSet readSaved(const std::string& path) {
  SavedSet saved;
  const auto bytes = platform::readWholeFile(path);
  saved.ok = bytes && DecodeSystemFile(*bytes, *saved.set, saved.set->loadings) == SystemFileError::None;
  return saved;
}

TEST(DataSafety, FailedSystemFileReadKeepsTheLoadedSet) {
  const std::string dir = scratchDir("failedread");
  copySample(dir);
  std::ofstream(dir + "BAD.ZKS", std::ios::binary) << "this is no system file";
  RunOptions o;
  o.workDir = dir;
  // Past the load note and the info box; Umgebung, I/O, lesen BAD; the message; then, in the
  // menu still open, "schreiben" under the set's own name.
  o.keys = keys({kEnter, kEnter, "U.D.L.", typed("BAD"), kEnter, kEnter, "S.", kEnter});
  const RunResult r = runProgram(programPath("zelkoran"), {",HOLZ9"}, o);
  EXPECT_EQ(r.exitCode, 0);
  const auto lines = r.screenLines();
  ASSERT_EQ(lines.size(), 25u) << r.screen;
  EXPECT_NE(lines[0].find("Rotationen"), std::string::npos) << "the bar of a loaded set\n" << r.screen;
  EXPECT_NE(lines[24].find("Datei:HOLZ9   Fälle: 301"), std::string::npos) << lines[24];
  const SavedSet saved = readSaved(dir + "HOLZ9.ZKS");
  ASSERT_TRUE(saved.ok);
  EXPECT_EQ(saved.set->varCount, 9);
  EXPECT_EQ(saved.set->axisCount, 9);
}

TEST(DataSafety, ClosingThenWritingKeepsTheSystemFile) {
  const std::string dir = scratchDir("close");
  copySample(dir);
  RunOptions o;
  o.workDir = dir;
  o.keys = keys({kEnter, kEnter, "U.D.S.", kEnter});
  ASSERT_EQ(runProgram(programPath("zelkoran"), {",HOLZ9"}, o).exitCode, 0);
  const auto good = platform::readWholeFile(dir + "HOLZ9.ZKS");
  ASSERT_TRUE(good);
  ASSERT_TRUE(readSaved(dir + "HOLZ9.ZKS").ok);

  // Close, then "schreiben" and the name: the menu is now the no-data one.
  o.keys = keys({kEnter, "U.D.C.S.", typed("HOLZ9"), kEnter});
  const RunResult r = runProgram(programPath("zelkoran"), {"HOLZ9"}, o);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(platform::readWholeFile(dir + "HOLZ9.ZKS"), good);
  EXPECT_EQ(r.screen.find("schreiben"), std::string::npos) << r.screen;
  EXPECT_EQ(r.screen.find("Faktor:"), std::string::npos) << "the old table is gone\n" << r.screen;
  const auto lines = r.screenLines();
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0].find("Rotationen"), std::string::npos) << "the bar of no data\n" << r.screen;
  EXPECT_NE(lines[24].find("Datei: ───"), std::string::npos) << lines[24];
}

TEST(DataSafety, TheBinaryExportAsksBeforeReplacingTheComputeStatements) {
  const std::string dir = scratchDir("spss");
  copySample(dir);
  RunOptions o;
  o.workDir = dir;
  // Tabellen: compute statements, Drucken, the information box; then binary, Drucken, "nein".
  o.keys = keys({kEnter, kEnter, "U.T.C.D.", kEnter, "T.B.D."});
  RunResult r = runProgram(programPath("zelkoran"), {",HOLZ9"}, o);
  EXPECT_NE(r.screen.find("Datei ist bereits vorhanden."), std::string::npos) << r.screen;
  o.keys = keys({kEnter, kEnter, "U.T.C.D.", kEnter, "T.B.D.n."});
  r = runProgram(programPath("zelkoran"), {",HOLZ9"}, o);
  EXPECT_EQ(r.exitCode, 0);
  const auto statements = platform::readWholeFile(dir + "HOLZ9.SPS");
  ASSERT_TRUE(statements);
  EXPECT_EQ(statements->rfind("comp       x1=", 0), 0u) << *statements;
  EXPECT_FALSE(platform::fileExists(dir + "HOLZ9.bin"));
  // "ja" replaces them.
  o.keys = keys({kEnter, kEnter, "U.T.B.D.j.", kEnter});
  r = runProgram(programPath("zelkoran"), {",HOLZ9"}, o);
  EXPECT_EQ(platform::readWholeFile(dir + "HOLZ9.SPS")->rfind("FILE HANDLE ZK1", 0), 0u);
  EXPECT_TRUE(platform::fileExists(dir + "HOLZ9.bin"));
}

}  // namespace
}  // namespace zk::e2e

namespace zk::e2e {
namespace {

// Inputs the table reader refuses, loaded over the sample from Datensatz I/O: the message names
// the file and what is wrong, keeps a blank before the right frame (a line too wide would lose
// its middle to "..."), and the sample stays loaded. A folder or a pipe is refused at the name.
TEST(DataSafety, RefusedTablesAreNamedInBoxesThatFitAndKeepTheSet) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    bool read;  // the name is taken and the file read (after the options box)
    std::vector<std::string> shown;
  } cases[] = {
      {"semikolon.csv",  // decimal commas: split by the header's commas, a row has too many fields
       [](const std::string& p) { std::ofstream(p) << "a,b,c\n1,5;2,5;3,5\n4,5;5,25;6,5\n2,5;1,5;3,25\n"; }, true,
       {"Fehler beim Einlesen der Tabelle", "semikolon.csv:",
        "Die Kopfzeile ist durch Kommas getrennt, die Datenzeilen durch Semikolons:", "Zeile 2 hat 4 Felder",
        "Bitte die Datei mit einem Trennzeichen speichern."}},
      {"punkte.csv",  // decimal points: every row is one text field
       [](const std::string& p) { std::ofstream(p) << "a,b,c\n1.5;2.5;3.5\n4.5;5.25;6.5\n2.5;1.5;3.25\n"; }, true,
       {"Fehler beim Einlesen der Tabelle", "punkte.csv:",
        "Die Kopfzeile ist durch Kommas getrennt, die Datenzeilen durch Semikolons:", "keine Spalte enthält Zahlen.",
        "Bitte die Datei mit einem Trennzeichen speichern."}},
      {"ordner.csv", [](const std::string& p) { std::filesystem::create_directory(p); }, false,
       {"Datei \"ordner.csv\" ist ein Verzeichnis, keine Datei."}},
      {"rohr.csv", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, false,
       {"Datei \"rohr.csv\" ist eine benannte Pipe (FIFO), keine Datei."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = scratchDir(std::string("refused-") + c.name);
    std::filesystem::copy_file(sourcePath("data/holzinger9.csv"), dir + "survey.csv");
    c.make(dir + c.name);
    RunOptions o;
    o.workDir = dir;
    // The sample, its info box; Datensatz I/O, Tabelle lesen, the name (and the options box).
    o.keys = keys({kEnter, kEnter}) + keys({"u.", "d.", "t.", typed(c.name), kEnter}) + (c.read ? keys({kEnter}) : "");
    RunResult r = runProgram(programPath("zelkoran"), {"survey.csv"}, o);
    for (const std::string& text : c.shown) EXPECT_NE(r.screen.find(text), std::string::npos) << text << "\n" << r.screen;
    EXPECT_EQ(r.messageLinesWithoutMargin(), std::vector<std::string>{}) << r.screen;
    o.keys += keys({kEnter}) + (c.read ? "" : keys({kEsc})) + keys({kEsc, kEsc});
    r = runProgram(programPath("zelkoran"), {"survey.csv"}, o);
    EXPECT_NE(r.screen.find("Datei:survey   Fälle: 301"), std::string::npos) << r.screen;
    EXPECT_EQ(r.screenLines().at(0).substr(0, 3), "(1)") << r.screen;
  }
}

}  // namespace
}  // namespace zk::e2e
