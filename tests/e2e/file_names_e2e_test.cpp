// File names as a user meets them in the real program: umlauts on the command line and in
// prompts, and files named that are not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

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

TEST(FileNamesE2e, SavingThroughALinkWritesItsTargetAndADeviceIsRefused) {
  const std::string dir = scratchDir("links");
  copySample(dir);
  std::filesystem::create_directory(dir + "ablage");
  std::ofstream(dir + "ablage/alt.ZKS") << "alt";
  std::filesystem::permissions(dir + "ablage/alt.ZKS", std::filesystem::perms(0640));
  std::filesystem::create_symlink("ablage/alt.ZKS", dir + "HOLZ9.ZKS");
  std::filesystem::create_symlink("/dev/full", dir + "VOLL.ZKS");
  RunOptions o;
  o.workDir = dir;
  // The load message and the info box; schreiben under the offered name, "j" to overwrite;
  // then schreiben as VOLL and the message.
  o.keys = keys({kEnter, kEnter, "u.", "d.", "s.", kEnter, "j."}) + keys({"u.", "d.", "s.", "V.", "O.", "L.", "L.", kEnter});
  const RunResult r = runProgram(programPath("zelkoran"), {",HOLZ9"}, o);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "HOLZ9.ZKS"));
  EXPECT_EQ(std::filesystem::file_size(dir + "ablage/alt.ZKS"), 42u + 80 + 6 + 57 * 9 + 9 + 6 * 81) << r.screen;
  EXPECT_EQ(std::filesystem::status(dir + "ablage/alt.ZKS").permissions(), std::filesystem::perms(0640));
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "VOLL.ZKS"));
  EXPECT_NE(r.screen.find("Datei \"VOLL.ZKS\" konnte nicht geschrieben werden:"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("║ ist ein Gerät"), std::string::npos) << r.screen;
}

TEST(FileNamesE2e, AScreenDumpOnAFullDiskLeavesTheDumpFileAsItWas) {
  const std::string dir = scratchDir("dump");
  std::ofstream(dir + "#scrndmp.asc") << "alt\n";
  RunOptions o;
  o.workDir = dir;
  // Key code 5 in the info box makes a dump; Enter closes the failure message, Enter the info
  // box. Files may not grow beyond 512 bytes, which stands in for a full disk.
  const std::string dumpKeys = keys({"\x05.", kEnter, kEnter});
  o.keys = dumpKeys;
  const RunResult r = runProgram("/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\"", programPath("zelkoran")}, o);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  std::ifstream in(dir + "#scrndmp.asc", std::ios::binary);
  const std::string dump((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(dump, "alt\n") << "nothing of the dump that did not fit is appended";
  // The failure names the file as it is called (here a folder of that name is in the way; the
  // screen file of a run under the size limit would not fit either).
  RunOptions blocked;
  blocked.workDir = scratchDir("dump-blocked");
  std::filesystem::create_directory(blocked.workDir + "#scrndmp.asc");
  blocked.keys = keys({"\x05."});
  const RunResult told = runProgram(programPath("zelkoran"), {}, blocked);
  EXPECT_NE(told.screen.find("Bildschirmkopie nach #scrndmp.asc nicht möglich: ist ein Verzeichnis"), std::string::npos)
      << told.screen;

  // With room the same keys append the whole dump.
  o.keys = dumpKeys;
  const RunResult whole = runProgram(programPath("zelkoran"), {}, o);
  std::ifstream again(dir + "#scrndmp.asc", std::ios::binary);
  const std::string appended((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
  EXPECT_EQ(appended.size(), 4u + 25 * 81 + 4) << whole.screen;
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
