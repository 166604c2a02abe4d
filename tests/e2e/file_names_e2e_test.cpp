// File names as a user meets them in the real program: umlauts on the command line and in
// prompts, and files named that are not there.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files.h"
#include "tests/e2e/run_program.h"

namespace zk::e2e {
namespace {

std::string keys(std::initializer_list<std::string> tokens) {
  std::string line = ":";
  for (const auto& t : tokens) line += t;
  return line + "\n";
}
const std::string kEnter = "\r.";

// The sample pair copied under another (native, UTF-8) name.
void copySampleAs(const std::string& dir, const std::string& base) {
  for (const char* ext : {".DEF", ".RAW"}) {
    const auto bytes = platform::readWholeFile(sourcePath(std::string("data/HOLZ9") + ext));
    std::ofstream(dir + base + ext, std::ios::binary) << *bytes;
  }
}

bool nativeFileExists(const std::string& path) { return std::ifstream(path).good(); }

TEST(FileNamesE2e, AnUmlautNameIsFoundAndWrittenAsUtf8) {
  const std::string dir = scratchDir("umlaut");
  copySampleAs(dir, "Müller");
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
