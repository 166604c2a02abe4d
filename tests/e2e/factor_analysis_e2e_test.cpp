// Factor analysis in the running program (headless, on the sample pair): the Faktorenanalyse
// menu under Rotationen, a model with its fit message and sub-analysis, an oblique rotation
// with Φ from the Tests menu, and the settings dialog.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files.h"
#include "tests/e2e/run_program.h"

namespace zk::e2e {
namespace {

const std::string kEnter = "\r.", kEsc = "^[", kRight = "\xFAM", kBackspace = "\b.";

// Past the load message and the info box; the cursor to axis 3, the axes right of it
// unmarked (three factors); then `then` (key tokens, one key line).
RunResult RunWithThreeAxes(const std::string& name, const std::string& then) {
  const std::string dir = scratchDir(name);
  for (const char* file : {"HOLZ9.DEF", "HOLZ9.RAW"}) {
    const auto bytes = platform::readWholeFile(sourcePath(std::string("data/") + file));
    std::ofstream(dir + file, std::ios::binary) << *bytes;
  }
  RunOptions o;
  o.workDir = dir;
  o.keys = ":" + kEnter + kEnter + "m." + kRight + kRight + kEsc + "a.>." + then + "\n";
  return runProgram(programPath("zelkoran"), {",HOLZ9"}, o);
}

TEST(FactorAnalysis, TheMenuHoldsItsLines) {
  RunResult r = RunWithThreeAxes("rotationen", "r.");
  EXPECT_NE(r.screenLines()[14].find("║ Faktorenanalyse ...    "), std::string::npos) << r.screen;
  // The Aktiv line moved down with it and is still written into its own line.
  EXPECT_NE(r.screenLines()[17].find("║  (Aktiv:    -nichts-            )"), std::string::npos) << r.screen;
  r = RunWithThreeAxes("menu", "r.f.");
  EXPECT_EQ(r.exitCode, 0);
  for (const char* want : {"Hauptachsen-Faktorenanalyse (PAF)", "Maximum Likelihood (ML)",
                           "Minres (ULS)", "Promax", "Oblimin", "Geomin", "Zielrotation (Procrustes)",
                           "Einstellungen ...", "? - Info"})
    EXPECT_NE(r.screen.find(want), std::string::npos) << want << "\n" << r.screen;
}

TEST(FactorAnalysis, MlShowsItsFitThenOpensTheSubAnalysis) {
  RunResult r = RunWithThreeAxes("mlfit", "r.f.m.");
  EXPECT_NE(r.screen.find("ML 3 Faktoren"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("Chi² = 22.38   df = 12   p = 0.0335"), std::string::npos) << r.screen;
  r = RunWithThreeAxes("mlsub", "r.f.m." + kEnter);
  EXPECT_EQ(r.screenLines()[0].substr(0, 3), "(2)") << r.screen;
  EXPECT_NE(r.screenLines()[24].find("ML 3 Faktoren"), std::string::npos) << r.screen;
  // Quit Subanalyse: the parent with its nine axes is back.
  r = RunWithThreeAxes("mlquit", "r.f.m." + kEnter + "u.q.");
  EXPECT_EQ(r.screenLines()[0].substr(0, 3), "(1)") << r.screen;
  EXPECT_NE(r.screenLines()[24].find("Faktorladungen"), std::string::npos) << r.screen;
}

TEST(FactorAnalysis, ObliminThenItsFactorCorrelationsFromTheTestsMenu) {
  const RunResult r = RunWithThreeAxes("phi", "r.f.o." + kEnter + "t.f.");
  EXPECT_EQ(r.screenLines()[0].substr(0, 3), "(3)") << r.screen;
  EXPECT_NE(r.screen.find("Faktorkorrelationen"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("      F1    1.00"), std::string::npos) << r.screen;
}

TEST(FactorAnalysis, SettingsChangeTheTitleOfTheNextSolution) {
  // Einstellungen, m: "3", Enter, ESC; then Promax.
  const RunResult r = RunWithThreeAxes("settings", "r.f.e.m." + kBackspace + "3." + kEnter + kEsc + "p.");
  EXPECT_NE(r.screenLines()[24].find("Promax-Muster (m=3)"), std::string::npos) << r.screen;
}

}  // namespace
}  // namespace zk::e2e
