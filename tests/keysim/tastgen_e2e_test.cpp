// The real tastgen program: a script file in, a CP437 simulation file with CR LF out, read back
// by the simulation reader; and its answers to a missing parameter, an unreadable script and a
// script that is itself a ".sim" file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "keysim/sim_reader.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "tests/keysim/key_printing.h"

namespace zk::keysim {
namespace {

struct ToolRun {
  // Stays -1 when the pipe could not be opened or the command did not exit normally, so neither
  // case passes for a real exit code.
  int exitCode = -1;
  std::string output;  // standard output and error
};

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Runs tastgen in `dir` with the given argument words (already quoted as needed).
ToolRun runTastgen(const std::string& dir, const std::string& args) {
  // The environment variable wins over the directory compiled in. With neither, the path is
  // relative and is resolved after the cd below.
  const char* bin = std::getenv("ZK_BINARY_DIR");
#ifdef ZK_BINARY_DIR
  if (!bin) bin = ZK_BINARY_DIR;
#endif
  const std::string tastgen = std::string(bin ? bin : ".") + "/tastgen";
  // The cd makes script names relative to dir. args is left unquoted so that the shell splits it:
  // "a b" arrives as two parameters. popen delivers only standard output, so 2>&1 brings the error
  // messages along.
  const std::string command = "cd " + quoted(dir) + " && " + quoted(tastgen) + " " + args + " 2>&1";
  ToolRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buf[512];
  // Reads to the end before pclose, so the program cannot block on a full pipe or lose its reader
  // halfway.
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) run.output.append(buf, n);
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string freshDir(const char* name) {
  const std::string d = ::testing::TempDir() + name + "/";
  ::mkdir(d.c_str(), 0755);
  return d;
}

void writeFile(const std::string& path, const std::string& bytes) {
  // The unnamed stream is closed at the end of the statement, so the bytes are written before
  // tastgen starts.
  std::ofstream(path, std::ios::binary) << bytes;
}

// A missing file reads as an empty string, so a comparison with expected content also fails when
// nothing was written.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(TastgenProgram, CompilesAScriptIntoASimulationFileBesideIt) {
  const std::string dir = freshDir("tastgen_demo");
  ::mkdir((dir + "skripte").c_str(), 0755);
  // A script as written in a Linux editor: UTF-8, LF line ends, umlauts in the panel.
  writeFile(dir + "skripte/Demo.txt",
            "; Vorführung\n"
            "WINTERVAL 300\n"
            "PANEL mitte unten ENDE\n"
            " Grüße aus Zelkoran\n"
            "ENDE\n"
            "QUIET aus\n"
            "KEYS Ja {RETURN} %d\n"
            "END\n"
            "KEYS nie\n");
  const ToolRun run = runTastgen(dir, "SKRIPTE/demo.TXT");  // found whatever the case
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output, "");
  // The result takes the script's name as spelt on disk, not as typed in the command.
  const std::string sim = readFile(dir + "skripte/Demo.sim");
  // "mitte unten" becomes placement 32, and the first text follows on the same line without its
  // leading space. END stops the compilation, so the keys of "nie" are absent.
  EXPECT_EQ(sim, cp("; Vorführung\r\n|300\r\n\"32Grüße aus Zelkoran\r\n-\r\nQ-\r\n:J.a.^M√D\r\n"));

  SimReader reader;
  ASSERT_TRUE(reader.open(simFilePath(dir + "skripte/demo")));
  std::vector<Key> keys;
  std::vector<std::string> panelTexts;
  std::uint16_t interval = 0;
  SimRecord rec;
  while (reader.next(rec)) {
    if (rec.kind == SimRecordKind::Keys) keys.push_back(rec.key);
    if (rec.kind == SimRecordKind::Interval) parseIntervalRecord(rec.line, interval);
    if (rec.kind == SimRecordKind::PanelText) panelTexts = reader.readPanel(rec.line, 22).lines;
  }
  // J, a, Ctrl+M and Alt+D: the spaces between the tokens of the KEYS line are separators and are
  // not typed.
  EXPECT_EQ(keys, (std::vector<Key>{0x244A, 0x1E61, 0x320D, 0x2000}));
  EXPECT_EQ(interval, 300);
  EXPECT_EQ(panelTexts, (std::vector<std::string>{cp("Grüße aus Zelkoran")}));
}

TEST(TastgenProgram, ReadsCp437ScriptsAsTheyAre) {
  const std::string dir = freshDir("tastgen_cp437");
  // The CP437 bytes for ö and ü do not form valid UTF-8 here, so the script must be taken
  // unconverted. PANEL without words gives placement 11.
  writeFile(dir + "alt.skr", cp("KEYS %ö\r\nPANEL\r\n Müller\r\n"));
  ASSERT_EQ(runTastgen(dir, "alt.skr").exitCode, 0);
  EXPECT_EQ(readFile(dir + "alt.sim"), cp(":√Ö\r\n\"11Müller\r\n-\r\n"));
}

TEST(TastgenProgram, ReplacesAnOldSimulationFileUnderItsOwnName) {
  const std::string dir = freshDir("tastgen_replace");
  writeFile(dir + "neu", "KEYS x\n");
  // Differs from the script's own name in case as well as extension. The new content must go into
  // this file, not into a second one beside it whose name differs only in case.
  writeFile(dir + "NEU.SIM", "alt\r\n");
  ASSERT_EQ(runTastgen(dir, "neu").exitCode, 0);
  EXPECT_EQ(readFile(dir + "NEU.SIM"), ":x.\r\n");
}

TEST(TastgenProgram, RefusesWhatItCannotCompile) {
  const std::string dir = freshDir("tastgen_refuse");
  writeFile(dir + "schon.SIM", ":a.\r\n");
  const struct {
    std::string args;
    const char* says;
    const char* what;
  } rows[] = {
      {"", "Aufruf: tastgen Skriptdatei", "no parameter"},
      {"a b", "Aufruf: tastgen Skriptdatei", "two parameters"},
      {"fehlt.txt", "kann nicht gelesen werden", "missing script"},
      {"skripte", "kann nicht gelesen werden", "a directory"},
      {"schon.SIM", "hat selbst die Endung .sim", "the script would be its own output"},
  };
  ::mkdir((dir + "skripte").c_str(), 0755);
  for (const auto& r : rows) {
    const ToolRun run = runTastgen(dir, r.args);
    EXPECT_EQ(run.exitCode, 1) << r.what;
    EXPECT_NE(run.output.find(r.says), std::string::npos) << r.what << ": " << run.output;
  }
  EXPECT_EQ(readFile(dir + "schon.SIM"), ":a.\r\n") << "the input is left as it was";
  EXPECT_NE(runTastgen(dir, "").output.find("Übersetzt"), std::string::npos) << "UTF-8 on standard output";
}

TEST(TastgenProgram, AFailedWriteIsReportedAndLeavesNoTemporaryFile) {
  const std::string dir = freshDir("tastgen_failwrite");
  writeFile(dir + "s.txt", "KEYS x\n");
  ::mkdir((dir + "s.sim").c_str(), 0755);  // a folder in the way: the rename must fail
  writeFile(dir + "s.sim/inhalt", "alt");
  const ToolRun run = runTastgen(dir, "s.txt");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("kann nicht geschrieben werden"), std::string::npos) << run.output;
  EXPECT_EQ(readFile(dir + "s.sim/inhalt"), "alt");
  // Comparing the whole listing means the test need not know what the temporary file is called.
  EXPECT_EQ(platform::listMatching(dir, "*"), (std::vector<std::string>{"s.sim", "s.txt"}));
}

}  // namespace
}  // namespace zk::keysim
