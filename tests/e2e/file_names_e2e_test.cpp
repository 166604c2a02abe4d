// File names as a user meets them in the real program: umlauts on the command line and in
// prompts, and files named that are not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "tests/e2e/run_program.h"

namespace zk::e2e {
namespace {

const std::string kEnter = "\r.";


bool nativeFileExists(const std::string& path) { return std::ifstream(path).good(); }

TEST(FileNamesE2e, AnUmlautNameIsFoundAndWrittenAsUtf8) {
  const std::string dir = scratchDir("umlaut");
  copySample(dir, "Müller");  // under a native, UTF-8 name
  RunOptions o;
  o.workDir = dir;
  // The load message and the info box; then Umgebung, Datensatz I/O, schreiben as "Größe"
  // (typed in code page 437: ö = 0x94, ß = 0xE1).
  o.keys = keys({kEnter, kEnter, "u.", "d.", "s."}) + keys({"G.", "r.", "\x94.", "\xE1.", "e.", kEnter});
  const RunResult r = runProgram(programPath("zelkoran"), {",MÜLLER"}, o);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.screen.find("Fälle: 301"), std::string::npos) << r.screen;
  EXPECT_TRUE(nativeFileExists(dir + "Größe.ZKS")) << r.screen;
  EXPECT_FALSE(nativeFileExists(dir + "Gr\x94\xE1" "e.ZKS"));
}

TEST(FileNamesE2e, APathLongerThan79CharactersIsFoundAndWrittenTo) {
  const std::string dir = scratchDir("long");
  std::string sub = dir;
  for (int i = 0; i < 4; ++i) {
    sub += "ein_ziemlich_langer_ordnername_" + std::to_string(i) + "/";
    std::filesystem::create_directory(sub);
  }
  ASSERT_GT(sub.size(), 120u);
  copySample(sub);
  RunOptions o;
  o.workDir = dir;
  // The load message and the info box; then Umgebung, Datensatz I/O, schreiben under the
  // offered (long) name.
  o.keys = keys({kEnter, kEnter, "u.", "d.", "s.", kEnter});
  const RunResult r = runProgram(programPath("zelkoran"), {"," + sub + "HOLZ9"}, o);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.screen.find("Fälle: 301"), std::string::npos) << r.screen;
  EXPECT_TRUE(nativeFileExists(sub + "HOLZ9.ZKS")) << r.screen;
  const std::string status = r.screenLines().back();
  EXPECT_EQ(status.rfind("Datei:...", 0), 0u) << status;
  EXPECT_NE(status.find("_3/HOLZ9   Fälle: 301"), std::string::npos) << status;
  EXPECT_NE(status.find("Anzeige :Faktorladungen"), std::string::npos) << "the status line keeps its parts apart";
}

TEST(FileNamesE2e, AMissingFileOnTheCommandLineIsNamed) {
  struct Case {
    std::string arg, named;
  } cases[] = {
      {"NICHTDA", "NICHTDA.ZKS"},
      {",NICHTDA", "NICHTDA.RAW"},
      {",,NICHTDA", "NICHTDA.dbf"},
      {",,,NICHTDA", "NICHTDA.SIM"},
  };
  for (const Case& c : cases) {
    const RunResult r = runProgram(programPath("zelkoran"), {c.arg});
    EXPECT_EQ(r.exitCode, 0) << c.arg;
    EXPECT_NE(r.screen.find("Datei \"" + c.named + "\" nicht gefunden."), std::string::npos) << c.arg << "\n"
                                                                                                << r.screen;
  }
}

}  // namespace
}  // namespace zk::e2e
