// Factor analysis in the running program (headless, on the sample pair): the Faktorenanalyse
// menu under Rotationen, a model with its fit message and sub-analysis, an oblique rotation
// with Φ from the Tests menu, and the settings dialog.
#include <gtest/gtest.h>

#include <fstream>

#include "input/system_file.h"
#include "platform/files.h"
#include "tests/e2e/run_program.h"
#include "tests/test_data_set.h"

namespace zk::e2e {
namespace {

const std::string kEnter = "\r.", kEsc = "^[", kRight = "\xFAM", kBackspace = "\b.";

// Past the load message and the info box; the cursor to axis 3, the axes right of it
// unmarked (three factors); then `then` (key tokens, one key line). `prepare` may put files
// into the folder first.
RunResult RunWithThreeAxes(const std::string& name, const std::string& then,
                           void (*prepare)(const std::string& dir) = nullptr) {
  const std::string dir = scratchDir(name);
  if (prepare) prepare(dir);
  copySample(dir);
  RunOptions o;
  o.workDir = dir;
  const bool typedAhead = then[0] == '!';
  o.keys = ":" + kEnter + kEnter + "m." + kRight + kRight + kEsc + "a.>." + (typedAhead ? "\n" : "") + then + "\n";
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

// Right after a load every axis is marked: ML asks for the number of factors (offering p − 1)
// instead of refusing; a MAP test first makes its suggestion the offer.
TEST(FactorAnalysis, MlRightAfterALoadAsksTheNumberOfFactors) {
  RunOptions o;
  o.workDir = scratchDir("mlask");
  copySample(o.workDir);
  o.keys = ":" + kEnter + kEnter + "r.f.m.\n";
  RunResult r = runProgram(programPath("zelkoran"), {",HOLZ9"}, o);
  EXPECT_NE(r.screen.find("Anzahl Faktoren:"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("►8"), std::string::npos) << r.screen;
  EXPECT_EQ(r.screen.find("markierte Achsen"), std::string::npos) << r.screen;
  o.keys = ":" + kEnter + kEnter + "t.m." + kEsc + kEsc + "r.f.m." + kEnter + "\n";  // MAP suggests 2
  r = runProgram(programPath("zelkoran"), {",HOLZ9"}, o);
  EXPECT_NE(r.screen.find("ML 2 Faktoren"), std::string::npos) << r.screen;
}

TEST(FactorAnalysis, MlShowsItsFitThenOpensTheSubAnalysis) {
  RunResult r = RunWithThreeAxes("mlfit", "r.f.m.\r.");
  EXPECT_NE(r.screen.find("ML 3 Faktoren"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("Chi² = 22.38   df = 12   p = 0.0335"), std::string::npos) << r.screen;
  // ESC closes the fit alone: no model level opens (the Rotationen pull-down is back).
  r = RunWithThreeAxes("mlesc", "r.f.m.\r." + kEsc);
  EXPECT_EQ(r.screenLines()[0].substr(0, 3), "(1)") << r.screen;
  EXPECT_EQ(r.screen.find("ML 3 Faktoren"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("Anzeige :Faktorladungen"), std::string::npos) << r.screen;
  r = RunWithThreeAxes("mlsub", "r.f.m.\r." + kEnter);
  EXPECT_EQ(r.screenLines()[0].substr(0, 3), "(2)") << r.screen;
  EXPECT_NE(r.screenLines()[24].find("ML 3 Faktoren"), std::string::npos) << r.screen;
  // Quit Subanalyse: the parent with its nine axes is back.
  r = RunWithThreeAxes("mlquit", "r.f.m.\r." + kEnter + "u.q.");
  EXPECT_EQ(r.screenLines()[0].substr(0, 3), "(1)") << r.screen;
  EXPECT_NE(r.screenLines()[24].find("Faktorladungen"), std::string::npos) << r.screen;
}

// The fit of a model ends with its data set: ML on the sample, Quit Subanalyse, then another
// table read (directly, or after "Datensatz schließen"), and "Modellgüte" has no model.
TEST(FactorAnalysis, TheFitOfAModelEndsWithItsDataSet) {
  const auto copyTable = [](const std::string& dir) {
    std::ifstream in(sourcePath("data/holzinger9.csv"), std::ios::binary);
    std::ofstream(dir + "b.csv", std::ios::binary) << in.rdbuf();
  };
  const std::string readB = "t.b...c.s.v." + kEnter + kEnter + kEnter;
  const struct {
    const char* name;
    std::string load;  // from the menu bar, after the sub-analysis was left
  } cases[] = {
      {"fitnewload", "u.d." + readB},
      {"fitclosed", "u.d.c." + readB},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r = RunWithThreeAxes(c.name, "r.f.m.\r." + kEnter + "u.q." + c.load + "t.g.", copyTable);
    EXPECT_NE(r.screen.find("Datei:b "), std::string::npos) << r.screen;
    EXPECT_NE(r.screen.find("Noch kein Faktorenmodell berechnet"), std::string::npos) << r.screen;
    EXPECT_EQ(r.screen.find("Chi²"), std::string::npos) << r.screen;
  }
  // Without a new load the fit of the last model stays what "Modellgüte" shows.
  const RunResult r = RunWithThreeAxes("fitkept", "r.f.m.\r." + kEnter + "u.q." + "t.g.");
  EXPECT_NE(r.screen.find("Chi² = 22.38   df = 12"), std::string::npos) << r.screen;
}

// Quit Subanalyse ends the solution of the level it leaves: Φ of the Oblimin level is not the
// parent's.
TEST(FactorAnalysis, QuitSubanalyseEndsTheObliqueSolutionOfItsLevel) {
  const RunResult r = RunWithThreeAxes("phiquit", "r.f.o." + kEnter + "u.q.t.f.");
  EXPECT_EQ(r.screenLines()[0].substr(0, 3), "(1)") << r.screen;
  EXPECT_NE(r.screen.find("gehört zu einer schiefwinkligen Lösung"), std::string::npos) << r.screen;
}

TEST(FactorAnalysis, ObliminThenItsFactorCorrelationsFromTheTestsMenu) {
  const RunResult r = RunWithThreeAxes("phi", "r.f.o." + kEnter + "t.f.");
  EXPECT_EQ(r.screenLines()[0].substr(0, 3), "(3)") << r.screen;
  EXPECT_NE(r.screen.find("Faktorkorrelationen"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("      F1    1.00"), std::string::npos) << r.screen;
}

// A hand turn of the Oblimin pattern in the matrix view carries Φ along: the status line says
// the pattern was rotated further, and Ctrl+Z takes the title back with the pattern.
TEST(FactorAnalysis, AHandTurnOfAnObliquePatternIsNamedInTheTitle) {
  RunResult r = RunWithThreeAxes("turned", "r.f.o." + kEnter + kEsc + "*." + kEsc);
  auto lines = r.screenLines();
  ASSERT_EQ(lines.size(), 25u) << r.screen;
  EXPECT_NE(lines[24].find("Anzeige :Oblimin-Muster (Gamma=0) weitergedreht"), std::string::npos) << r.screen;
  // Undone, and the status line drawn again (Tests opened and closed) after the undo's note.
  r = RunWithThreeAxes("turnedback", "r.f.o." + kEnter + kEsc + "*." + kEsc + "^Z" + "t." + kEsc);
  lines = r.screenLines();
  ASSERT_EQ(lines.size(), 25u) << r.screen;
  EXPECT_NE(lines[24].find("Anzeige :Oblimin-Muster (Gamma=0)"), std::string::npos) << r.screen;
  EXPECT_EQ(r.screen.find("weitergedreht"), std::string::npos) << r.screen;
}

// A new name is no change of the pattern or the model: after "Name und Label für Variable"
// (x1 → xyz) Φ still applies, through a Varimax too, and so do the model's residuals, also after
// the rename is undone.
TEST(FactorAnalysis, ARenamedVariableKeepsPhiAndTheResiduals) {
  const std::string rename = "v.n." + kBackspace + "x.y.z." + kEnter + kEnter;
  const struct {
    const char* name;
    std::string keys;
    const char* shows;
  } cases[] = {
      {"phi", "r.f.o." + kEnter + rename + "t.f.", "Anzeige :Faktorkorrelationen"},
      {"phivarimax", "r.f.o." + kEnter + rename + "r.v." + kEsc + "t.f.", "Anzeige :Faktorkorrelationen"},
      {"residuals", "r.f.m.\b.3." + kEnter + kEnter + rename + "t.r.", "Anzeige :Residuen"},
      {"undone", "r.f.m.\b.3." + kEnter + kEnter + rename + "^Zt.r.", "Anzeige :Residuen"},
  };
  for (const auto& c : cases) {
    const RunResult r = RunWithThreeAxes(std::string("renamed") + c.name, c.keys);
    EXPECT_NE(r.screen.find(c.shows), std::string::npos) << c.name << "\n" << r.screen;
    EXPECT_EQ(r.screen.find("verworfen"), std::string::npos) << c.name << "\n" << r.screen;
  }
}

TEST(FactorAnalysis, SettingsChangeTheTitleOfTheNextSolution) {
  // Einstellungen, m: "3", Enter, ESC; then Promax.
  const RunResult r = RunWithThreeAxes("settings", "r.f.e.m." + kBackspace + "3." + kEnter + kEsc + "p.");
  EXPECT_NE(r.screenLines()[24].find("Promax-Muster (m=3)"), std::string::npos) << r.screen;
}

TEST(FactorAnalysis, SettingsToggleKaiserAndAskAgainForABadValue) {
  RunResult r = RunWithThreeAxes("kaiser", "r.f.e.k.");
  EXPECT_NE(r.screen.find("Kaiser-Normierung       : ein"), std::string::npos) << r.screen;
  // m = 0 is outside 1 to 20: the prompt stays.
  r = RunWithThreeAxes("badvalue", "r.f.e.m." + kBackspace + "0." + kEnter);
  EXPECT_NE(r.screen.find("Promax-Potenz m (1 bis 20):"), std::string::npos) << r.screen;
}

TEST(FactorAnalysis, EscDuringTheIterationOpensNothing) {
  // Rotationen, Faktorenanalyse, then "M" and ESC typed together: ML stops at once.
  const RunResult r = RunWithThreeAxes("escape", "r.f.\n!m.^[");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.screenLines()[0].substr(0, 3), "(1)") << r.screen;
  EXPECT_EQ(r.screen.find("Meldung"), std::string::npos) << r.screen;
  EXPECT_NE(r.screenLines()[24].find("Faktorladungen"), std::string::npos) << r.screen;
}

// Writes a system file NAME.ZKS of rows × columns loadings into dir.
void WriteSystemFile(const std::string& path, int rows, int columns) {
  InitAnalysisSet();
  std::vector<std::vector<double>> loadings(static_cast<std::size_t>(rows), std::vector<double>(columns, 0.1));
  for (int v = 0; v < rows; ++v) loadings[v][v % columns] = 0.7;
  ASSERT_TRUE(test::LoadTestRows(loadings));
  analysisSet().description = "Ziel";
  std::ofstream(path, std::ios::binary) << EncodeSystemFile(analysisSet(), analysisSet().loadings);
}

TEST(FactorAnalysis, TargetRotationTowardsANamedSystemFile) {
  // A file of the live set's shape: its marked part gives the target.
  RunResult r = RunWithThreeAxes("target", "r.f.z.Z.I.E.L." + kEnter + kEnter,
                                 [](const std::string& dir) { WriteSystemFile(dir + "ZIEL.ZKS", 9, 9); });
  EXPECT_EQ(r.screenLines()[0].substr(0, 3), "(2)") << r.screen;
  EXPECT_NE(r.screenLines()[24].find("Ziel-Muster (Procrustes)"), std::string::npos) << r.screen;
  // A file of just the marked part's shape, 9 variables × 3 axes, serves as well.
  r = RunWithThreeAxes("targetpart", "r.f.z.Z.I.E.L." + kEnter + kEnter,
                       [](const std::string& dir) { WriteSystemFile(dir + "ZIEL.ZKS", 9, 3); });
  EXPECT_NE(r.screenLines()[24].find("Ziel-Muster (Procrustes)"), std::string::npos) << r.screen;
  // A file of another shape: a note, nothing opened.
  r = RunWithThreeAxes("targetshape", "r.f.z.Z.I.E.L." + kEnter,
                       [](const std::string& dir) { WriteSystemFile(dir + "ZIEL.ZKS", 4, 2); });
  EXPECT_NE(r.screen.find("Die Zielmatrix hat 4 Variablen und 2 Achsen"), std::string::npos) << r.screen;
  EXPECT_EQ(r.screenLines()[0].substr(0, 3), "(1)") << r.screen;
  // A name without its file: the box says so, and the question comes again.
  r = RunWithThreeAxes("targetmissing", "r.f.z.K.E.I.N." + kEnter);
  EXPECT_NE(r.screen.find("Datei \"KEIN.ZKS\" nicht gefunden."), std::string::npos) << r.screen;
  r = RunWithThreeAxes("targetagain", "r.f.z.K.E.I.N." + kEnter + kEnter);
  EXPECT_NE(r.screen.find("Zielmatrix: Systemfile ohne .ZKS"), std::string::npos) << r.screen;
}

// ML, then Oblimin on its three factors, then "Protokoll schreiben": the journal holds the
// model's fit and the rotation's criterion with its settings at full precision.
TEST(FactorAnalysis, TheJournalListsTheFitAndTheObliminCriterion) {
  const RunResult r = RunWithThreeAxes("journal", "r.f.m.\r." + kEnter + "r.f.o." + kEnter + "^Up.s." + kEnter + kEsc);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const std::string journal = platform::readWholeFile(scratchDirPath("journal") + "HOLZ9_protokoll.txt").value_or("");
  for (const char* want : {"(1)    Modell: ML 3 Faktoren", "           Methode: ML", "           Chi² = 22.3769305549",
                           "           df = 12", "           p = 0.033", "           RMSEA = ", "RMSEA 90% unten = ",
                           "           TLI = ", "           BIC = ", "           RMSR = ", "           konvergiert: ja",
                           "(2)    Subanalyse: ML 3 Faktoren, 9 Variablen, 3 Achsen",
                           "(2)    Schiefwinklige Rotation: Oblimin-Muster (Gamma=0)", "           Rotation: Oblimin",
                           "           Gamma = 0", "           Kaiser-Normierung: nein", "           Kriterium = ",
                           "           Zufallsstarts = 10", "           Starts mit bestem Wert = ",
                           "           Phi = [1, ", "(3)    Subanalyse: Oblimin-Muster (Gamma=0)"})
    EXPECT_NE(journal.find(want), std::string::npos) << want << "\n" << journal;
}

}  // namespace
}  // namespace zk::e2e
