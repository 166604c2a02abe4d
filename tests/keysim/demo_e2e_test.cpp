// The bundled demonstration played by the real zelkoran, headless: from start to end with the
// expected final screen and the system file it saves; quiet; held by "H"; aborted by Esc in a
// panel, after which the keyboard has the program.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "input/system_file.h"
#include "platform/files.h"
#include "tests/e2e/run_program.h"

namespace zk::e2e {
namespace {

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A scratch folder with the compiled demonstration and the sample pair it loads; the
// simulation file is `prefix` followed by the compiled demonstration.
std::string demoDir(const std::string& name, const std::string& prefix = "") {
  const std::string dir = scratchDir(name);
  const std::string built = std::string(ZK_BINARY_DIR) + "/demo/";
  for (const char* file : {"HOLZ9.DEF", "HOLZ9.RAW"})
    std::ofstream(dir + file, std::ios::binary) << readText(built + file);
  std::ofstream(dir + "demo.sim", std::ios::binary) << prefix << readText(built + "demo.sim");
  return dir;
}

RunResult playDemo(const std::string& dir, const std::string& keys = "") {
  RunOptions o;
  o.workDir = dir;
  o.keys = keys;
  return runProgram(programPath("zelkoran"), {"SI=demo"}, o);
}

std::string firstLines(const std::string& screen, int n) {
  std::size_t end = 0;
  for (int i = 0; i < n && end != std::string::npos; ++i) end = screen.find('\n', end + (i > 0));
  return screen.substr(0, end);
}

TEST(Demonstration, PlaysFromStartToEndAndSavesTheResult) {
  const std::string dir = demoDir("full");
  const RunResult r = playDemo(dir);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  const std::string expected = readText(sourcePath("tests/keysim/demo_final_screen.txt"));
  EXPECT_EQ(r.screen, expected);

  // The saved set: three marked Varimax factors, each test on "its" factor with a plus sign.
  const auto bytes = platform::readWholeFile(dir + "VARIMAX.ZKS");
  ASSERT_TRUE(bytes.has_value());
  AnalysisSet set;
  LoadingMatrix loadings;
  ASSERT_EQ(DecodeSystemFile(*bytes, set, loadings), SystemFileError::None);
  EXPECT_EQ(set.varCount, 9);
  EXPECT_EQ(set.caseCount, 301);
  for (int a = 1; a <= set.axisCount; ++a) EXPECT_EQ(set.axisMarks[a], a <= 3 ? 1 : 0) << a;
  const struct {
    int variable, axis;
    double loading;
  } highest[] = {{4, 1, 0.89}, {5, 1, 0.90}, {3, 2, 0.78}, {2, 2, 0.72}, {7, 3, 0.83}, {8, 3, 0.81}};
  for (const auto& h : highest) EXPECT_NEAR(loadings[h.axis][h.variable], h.loading, 0.006) << "x" << h.variable;

  // The report table exported as HTML.
  const auto html = platform::readWholeFile(dir + "HOLZ9.htm");
  ASSERT_TRUE(html.has_value());
  EXPECT_NE(html->find("Varimax"), std::string::npos);

  // Played again where the file is there already: the overwrite question is answered, the
  // demonstration ends the same way.
  EXPECT_EQ(playDemo(dir).screen, expected);
}

TEST(Demonstration, QuietSkipsThePanelsAndTheCounter) {
  // "H" would hold the first panel for ever if one were shown.
  const RunResult r = playDemo(demoDir("quiet", "Q+\r\n"), ":H.\n");
  const std::string expected = readText(sourcePath("tests/keysim/demo_final_screen.txt"));
  EXPECT_EQ(firstLines(r.screen, 13), firstLines(expected, 13));
  EXPECT_EQ(r.screen.find("KEY:"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("Datei:VARIMAX"), std::string::npos) << r.screen;
}

TEST(Demonstration, HHoldsThePanelsUntilTheNextKey) {
  // H holds the welcome panel; x closes it; the next panel waits for a key too.
  const RunResult r = playDemo(demoDir("hold"), ":H.x.\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.screen.find("Beim Start zeigt Zelkoran ein Info-Fenster"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("H[√]"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find(" <Key>"), std::string::npos) << r.screen;
}

TEST(Demonstration, EscInAPanelAbortsAndHandsTheProgramToTheKeyboard) {
  RunResult r = playDemo(demoDir("abort"), ":^[\n");
  EXPECT_NE(r.screen.find(" Abbruch der Demonstration durch Benutzer "), std::string::npos) << r.screen;
  // Enter closes the message; the program's own first box now waits for the keyboard, and
  // nothing of the demonstration is played any more.
  r = playDemo(demoDir("abort2"), ":^[\r.\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.screen.find("Abbruch"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("Interaktive Faktorenanalyse"), std::string::npos) << r.screen;
  EXPECT_EQ(r.screen.find("Willkommen"), std::string::npos) << r.screen;
  EXPECT_EQ(r.screen.find("(1)"), std::string::npos) << "no data set was loaded";
}

}  // namespace
}  // namespace zk::e2e
