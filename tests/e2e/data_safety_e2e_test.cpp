// The real program keeps a good data set and a good system file through the ways a user could
// lose them: a failed read, closing the set and then writing, and exports of the same name.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "input/system_file.h"
#include "platform/files.h"
#include "tests/e2e/run_program.h"

namespace zk::e2e {
namespace {

// A typed name: every character with its filler.
std::string typed(const std::string& text) {
  std::string out;
  for (char c : text) out += std::string(1, c) + ".";
  return out;
}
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
