// The rotation commands in the running program: chosen from the "Rotationen" menu of zelkoran
// (headless, on the sample pair), and ESC typed during the sweeps.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files.h"
#include "tests/e2e/run_program.h"

namespace zk::e2e {
namespace {

std::string CopySample(const std::string& dir) {
  for (const char* name : {"HOLZ9.DEF", "HOLZ9.RAW"}) {
    const auto bytes = platform::readWholeFile(sourcePath(std::string("data/") + name));
    std::ofstream(dir + name, std::ios::binary) << *bytes;
  }
  return dir + "HOLZ9";
}

// Past the load message and the info box, then "R" opens the rotation menu; `then` follows.
RunResult RunRotationMenu(const std::string& name, const std::string& then) {
  const std::string dir = scratchDir(name);
  CopySample(dir);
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

}  // namespace
}  // namespace zk::e2e
