// The rotation commands in the running program: chosen from the "Rotationen" menu of zelkoran
// (headless, on the sample pair), and ESC typed during the sweeps.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "input/system_file.h"
#include "platform/files.h"
#include "tests/e2e/run_program.h"

namespace zk::e2e {
namespace {

// Past the load message and the info box, then "R" opens the rotation menu; `then` follows.
RunResult RunRotationMenu(const std::string& name, const std::string& then) {
  const std::string dir = scratchDir(name);
  copySample(dir);
  RunOptions o;
  o.workDir = dir;
  o.keys = ":\r.\r.R.\n" + then;
  return runProgram(programPath("zelkoran"), {",HOLZ9"}, o);
}

TEST(RotationMenu, PrincipalAxesShowTheEigenvalues) {
  const RunResult r = RunRotationMenu("principal", ":H.\n");
  EXPECT_EQ(r.exitCode, 0);
  const auto lines = r.screenLines();
  ASSERT_GE(lines.size(), 5u) << r.screen;
  EXPECT_EQ(lines[3].rfind("LQS=Σk²     3.22    1.64    1.37    0.70", 0), 0u) << r.screen;
  EXPECT_EQ(lines[4].substr(0, 40), "      x1    0.66   -0.13   -0.37    0.37") << r.screen;
}

TEST(RotationMenu, EscTypedDuringTheSweepsStopsAtOnce) {
  // "H" and ESC arrive together: the sweeps read ESC at their first pair and turn nothing.
  const RunResult r = RunRotationMenu("escape", "!H.^[\n");
  EXPECT_EQ(r.exitCode, 0);
  const auto lines = r.screenLines();
  ASSERT_GE(lines.size(), 5u) << r.screen;
  EXPECT_EQ(lines[4].substr(0, 40), "      x1    1.00     .       .       .  ") << r.screen;
}

// The rotation chosen, the note closed, the menus left and the set saved as HOLZ9.ZKS.
struct RotatedAndSaved {
  RunResult run;
  std::unique_ptr<AnalysisSet> saved = std::make_unique<AnalysisSet>();
  bool read = false;
};
RotatedAndSaved RotateAndSave(const std::string& name, const std::string& keys) {
  RotatedAndSaved r;
  r.run = RunRotationMenu(name, ":" + keys + "\r.^[^[U.D.S.\r.\n");
  const auto bytes = platform::readWholeFile(scratchDirPath(name) + "HOLZ9.ZKS");
  r.read = bytes && DecodeSystemFile(*bytes, *r.saved, r.saved->loadings) == SystemFileError::None;
  return r;
}

TEST(RotationMenu, SweepsCaughtInACycleEndByThemselves) {
  struct Case {
    const char* what;
    const char* keys;
  } cases[] = {
      {"maxcorr", "E.M."},
      {"chosen3", "E.W.\b.3.\r."},  // Wählbare Achsenzahl with q = 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RotatedAndSaved r = RotateAndSave(c.what, c.keys);
    EXPECT_EQ(r.run.exitCode, 0);
    ASSERT_TRUE(r.read) << r.run.screen;
    // The first loadings of a correlation matrix give every variable the length 1; a rotation
    // keeps it.
    ASSERT_EQ(r.saved->varCount, 9);
    for (int v = 1; v <= 9; ++v) {
      double length = 0.0;
      for (int a = 1; a <= r.saved->axisCount; ++a) length += r.saved->loadings[a][v] * r.saved->loadings[a][v];
      EXPECT_NEAR(length, 1.0, 1e-9) << v;
    }
  }
  // The note, while it is open.
  const RunResult r = RunRotationMenu("note", ":E.M.\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.screen.find("Keine Konvergenz nach "), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find(" Durchgängen - abgebrochen."), std::string::npos) << r.screen;
}

}  // namespace
}  // namespace zk::e2e
