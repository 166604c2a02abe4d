// The real zk(anim) run headless: the command-line messages, the prologue, and the picture it
// leaves in ZK_GRAPHICS (read back with libpng and checked pixel by pixel where the layout puts
// panels, vectors, titles and the table), the log file, nested view levels, the modes that
// change the picture, and the same picture through an SDL window under the offscreen driver.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/cp437.h"
#include "tests/e2e/run_program.h"
#include "tests/viewer/picture_check.h"

namespace zk::viewer {
namespace {

using e2e::RunOptions;
using e2e::RunResult;
using test::Picture;
using test::showsText;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string fixture(const std::string& name) {
  return readFile(e2e::sourcePath("tests/viewer/fixtures/" + name));
}

// Key tokens of the key file.
const std::string kEsc = "\x1B.", kEnter = "^#", kInsert = "\xFA" "R", kUp = "\xFA" "H", kDown = "\xFA" "P";
std::string keyLine(const std::string& tokens) { return ":" + tokens + "\r\n"; }

struct ViewerRun {
  RunResult result;
  Picture picture;
  std::string dir;
};

// Runs zk(anim) in a scratch folder holding the named fixtures; "r" first stops the spin so the
// picture does not depend on time. Without Esc, Esc at the end the run stops when the keys are
// used up (the picture is the one the viewer was waiting on).
ViewerRun runViewer(const std::vector<std::string>& args, const std::string& keys,
                    const std::vector<std::string>& fixtures = {"rechnen.LAD"}, const std::string& tag = "run",
                    std::map<std::string, std::string> env = {}) {
  ViewerRun run;
  run.dir = e2e::scratchDir(tag);
  for (const auto& f : fixtures) std::ofstream(run.dir + f, std::ios::binary) << fixture(f);
  RunOptions options;
  options.workDir = run.dir;
  options.keys = keys;
  env["ZK_GRAPHICS"] = run.dir + "out.png";
  options.env = env;
  run.result = e2e::runProgram(e2e::programPath("zk(anim)"), args, options);
  run.picture = test::readPng(run.dir + "out.png");
  return run;
}

bool screenHas(const RunResult& r, const std::string& utf8) { return r.screen.find(utf8) != std::string::npos; }

TEST(ViewerCommandLine, WithoutAFileTheViewerSaysWhatItNeeds) {
  const RunResult r = e2e::runProgram(e2e::programPath("zk(anim)"), {});
  EXPECT_EQ(r.exitCode, 1);
  const std::string text = "Es muß eine Datei mit einer Korrelationsmatrix als Eingabe angegeben sein.";
  EXPECT_TRUE(screenHas(r, text)) << r.screen;
  EXPECT_NE(r.out.find(text), std::string::npos) << r.out;
}

TEST(ViewerCommandLine, AMissingFileIsNamed) {
  const RunResult r = e2e::runProgram(e2e::programPath("zk(anim)"), {"NICHTDA.LAD", "/q"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(screenHas(r, "Eingabedatei \"NICHTDA.LAD\" nicht gefunden")) << r.screen;
}

TEST(ViewerCommandLine, TheFileIsFoundWhateverTheCaseOfItsName) {
  const ViewerRun run = runViewer({"RECHNEN.lad", "/q"}, keyLine("r." + kEsc + kEsc));
  EXPECT_EQ(run.result.exitCode, 0) << run.result.out;
  ASSERT_TRUE(run.picture.ok);
  EXPECT_TRUE(showsText(run.picture, 500, 24, "Rechnen", 1));
}

TEST(ViewerPicture, PanelsVectorsTitleLegendAndTable) {
  const ViewerRun run = runViewer({"rechnen.LAD", "/q"}, keyLine("r."));
  EXPECT_EQ(run.result.exitCode, 0) << run.result.out;
  const Picture& p = run.picture;
  ASSERT_TRUE(p.ok);
  // Still panel: axes in colour 7, vector v from the origin in colour v.
  EXPECT_EQ(p.colourAt(20, 100), 7);
  EXPECT_EQ(p.colourAt(219, 100), 7);
  EXPECT_EQ(p.colourAt(120, 190), 7);
  EXPECT_EQ(p.colourAt(191, 110), 1);  // (0.71234, -0.1025)
  EXPECT_EQ(p.colourAt(172, 56), 2);   // (0.52, 0.44)
  EXPECT_EQ(p.colourAt(130, 20), 3);   // (0.1, 0.8)
  // Spinning panel, one frame at 2 degrees: the vectors in their colours over black.
  EXPECT_EQ(p.colourAt(270, 100), 7);
  EXPECT_EQ(p.colourAt(441, 110), 1);
  EXPECT_EQ(p.colourAt(470, 100), 7);
  // Texts.
  EXPECT_TRUE(showsText(p, 0, 0, "Anzeige:Koordinaten/Ladung", 15));
  EXPECT_TRUE(showsText(p, 240, 0, "(Rot:x/y/z=   1   2   3)", 15));
  EXPECT_TRUE(showsText(p, 600, 9, "(1)", 15));
  EXPECT_TRUE(showsText(p, 500, 24, "Rechnen", 1));
  EXPECT_TRUE(showsText(p, 500, 44, "Schreiben", 3));
  // Table: sums in colour 7, values coloured by size.
  EXPECT_TRUE(showsText(p, 56, 210, "Ladng.", 8));
  EXPECT_TRUE(showsText(p, 8, 220, " 0.79", 7));
  EXPECT_TRUE(showsText(p, 56, 220, " 0.79", 7));
  EXPECT_TRUE(showsText(p, 104, 220, " 0.71", 15));  // above 0.707
  EXPECT_TRUE(showsText(p, 152, 220, " 0.52", 7));   // above 0.5
  EXPECT_TRUE(showsText(p, 200, 220, " 0.10", 8));
  EXPECT_TRUE(showsText(p, 152, 230, " 0.44", 8));
  EXPECT_TRUE(showsText(p, 8, 240, " 1.72", 7));  // cumulative over all three axes
  // Key lines.
  EXPECT_TRUE(showsText(p, 0, 450, "G", 2));
  EXPECT_TRUE(showsText(p, 8, 450, "raph  ", 8));
  EXPECT_TRUE(showsText(p, 0, 470, "R", 2));
}

TEST(ViewerPicture, DisplayModesChangeTheTable) {
  const ViewerRun squares = runViewer({"rechnen.LAD", "/q"}, keyLine("r.2."), {"rechnen.LAD"}, "squares");
  EXPECT_TRUE(showsText(squares.picture, 0, 0, "Anzeige:Ladungsquadrate   ", 15));
  EXPECT_TRUE(showsText(squares.picture, 104, 220, " 0.51", 7));
  EXPECT_TRUE(showsText(squares.picture, 104, 230, " 0.01", 8));
  const ViewerRun signs = runViewer({"rechnen.LAD", "/q"}, keyLine("r.3."), {"rechnen.LAD"}, "signs");
  EXPECT_TRUE(showsText(signs.picture, 104, 230, "-0.01", 8));
  const ViewerRun communality = runViewer({"rechnen.LAD", "/q"}, keyLine("r.4."), {"rechnen.LAD"}, "communality");
  EXPECT_TRUE(showsText(communality.picture, 0, 0, "Anzeige:kum.Kommunalitaet ", 15));
  // The last row is each vector's whole communality; small ones stand out in white.
  EXPECT_TRUE(showsText(communality.picture, 104, 240, " 0.52", 7));
  EXPECT_TRUE(showsText(communality.picture, 200, 240, " 0.74", 7));
  EXPECT_TRUE(showsText(communality.picture, 200, 220, " 0.01", 15));
}

TEST(ViewerPicture, AReflectedZeroHasNoSignInTheTable) {
  const std::string dir = e2e::scratchDir("zero");
  std::ofstream(dir + "null.LAD", std::ios::binary) << "ZK(ANIM):FACTORLOADINGS.   2\r\n"
                                                    << "                 Rechnen 0.00000 0.60000\r\n"
                                                    << "                   Lesen 0.52000-0.44000\r\n"
                                                    << "-  \r\n";
  RunOptions options;
  options.workDir = dir;
  options.keys = keyLine("r.x.-.");  // axis setting on x, then its axis reflected
  options.env = {{"ZK_GRAPHICS", dir + "out.png"}};
  const RunResult r = e2e::runProgram(e2e::programPath("zk(anim)"), {"null.LAD", "/q"}, options);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  const Picture p = test::readPng(dir + "out.png");
  ASSERT_TRUE(p.ok);
  EXPECT_TRUE(showsText(p, 104, 220, " 0.00", 8));
  EXPECT_TRUE(showsText(p, 152, 220, "-0.52", 7));
}

TEST(ViewerPicture, CorrelationFileGivesVectorsAndItsMatrix) {
  const ViewerRun run = runViewer({"tests.MAT", "/q"}, keyLine("r.k."), {"tests.MAT"});
  EXPECT_EQ(run.result.exitCode, 0) << run.result.out;
  const Picture& p = run.picture;
  ASSERT_TRUE(p.ok);
  EXPECT_TRUE(showsText(p, 0, 0, "Anzeige:Korrelationsmatrix", 15));
  EXPECT_TRUE(showsText(p, 104, 220, " 1.00", 7));
  EXPECT_TRUE(showsText(p, 152, 220, " 0.52", 7));
  EXPECT_TRUE(showsText(p, 200, 230, " 0.45", 7));
  EXPECT_EQ(test::countColour(p, 104, 230, 143, 237, 0), 40 * 8);  // the lower triangle is blank
  // Vector 1 lies on axis 1 with length 1: its still line ends at the end of the axis.
  EXPECT_EQ(p.colourAt(220, 100), 1);
  EXPECT_TRUE(showsText(p, 500, 34, "Lesen", 2));
}

TEST(ViewerPrologue, ShowsTheFileItsEchoAndTheCoordinates) {
  const ViewerRun run = runViewer({"tests.MAT"}, keyLine(kEnter + kEnter + "r."), {"tests.MAT"});
  EXPECT_EQ(run.result.exitCode, 0) << run.result.out;
  const RunResult& r = run.result;
  EXPECT_TRUE(screenHas(r, "Eingabe aus Datei:tests.MAT , Korrelationsmatrix,Label")) << r.screen;
  EXPECT_TRUE(screenHas(r, "+ correlations"));
  EXPECT_TRUE(screenHas(r, "(1.000,0.450) Lesen"));
  EXPECT_TRUE(screenHas(r, " 1.0000 0.5200 0.3100")) << r.screen;
  // "Vektor-Koordinaten " stands over the first prompt, right below the echoed matrix; the
  // second prompt follows the coordinates.
  const std::vector<std::string> lines = r.screenLines();
  std::size_t echo = 0;
  while (echo < lines.size() && lines[echo].rfind("(1.000) Schreiben", 0) != 0) ++echo;
  ASSERT_LT(echo + 5, lines.size()) << r.screen;
  EXPECT_EQ(lines[echo + 1].rfind("Vektor-Koordinaten ", 0), 0u) << r.screen;
  EXPECT_EQ(lines[echo + 5].rfind("weiter ----> ENTER", 0), 0u) << r.screen;
  EXPECT_TRUE(run.picture.ok);
}

TEST(ViewerPrologue, BadFilesGiveTheirMessageAndAnEmptyPicture) {
  const ViewerRun damaged = runViewer({"damaged.LAD", "/q"}, keyLine("r."), {"damaged.LAD"}, "damaged");
  EXPECT_EQ(damaged.result.exitCode, 0);
  EXPECT_TRUE(screenHas(damaged.result, "falscher Kennsatz")) << damaged.result.screen;
  ASSERT_TRUE(damaged.picture.ok);
  EXPECT_TRUE(showsText(damaged.picture, 240, 0, "(Rot:x/y/z=   1   2   3)", 15));
  EXPECT_EQ(test::countColour(damaged.picture, 500, 20, 639, 200, 0), 140 * 181);  // no legend
}

TEST(ViewerPrologue, AWrongExtensionWaitsForEnterThenShowsNoVectors) {
  const std::string dir = e2e::scratchDir("wrongext");
  std::ofstream(dir + "daten.TXT", std::ios::binary) << fixture("rechnen.LAD");
  RunOptions options;
  options.workDir = dir;
  options.keys = keyLine("x." + kEnter + "r.");  // "x" is read while waiting for Enter
  options.env["ZK_GRAPHICS"] = dir + "out.png";
  const RunResult r = e2e::runProgram(e2e::programPath("zk(anim)"), {"daten.TXT", "/q"}, options);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_TRUE(screenHas(r, "Suffix der Datei ist falsch.daten.TXT:.TXT")) << r.screen;
  const Picture p = test::readPng(dir + "out.png");
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(test::countColour(p, 500, 20, 639, 200, 0), 140 * 181);
}

TEST(ViewLevels, ANestedLevelShowsItsNumberAndLeavesNothingBehind) {
  const ViewerRun nested = runViewer({"rechnen.LAD", "/q"}, keyLine("r.s.r."), {"rechnen.LAD"}, "nested");
  ASSERT_TRUE(nested.picture.ok);
  EXPECT_TRUE(showsText(nested.picture, 600, 9, "(2)", 15));
  // Turned by 10 degrees in the nested level, then Esc, Esc: the first level as it was.
  const ViewerRun plain = runViewer({"rechnen.LAD", "/q"}, keyLine("r."), {"rechnen.LAD"}, "plain");
  const ViewerRun back = runViewer({"rechnen.LAD", "/q"}, keyLine("r.s.r.*." + kEsc + kEsc), {"rechnen.LAD"}, "back");
  ASSERT_TRUE(back.picture.ok);
  EXPECT_TRUE(showsText(back.picture, 600, 9, "(1)", 15));
  EXPECT_TRUE(back.picture.samePixels(plain.picture));
}

TEST(ViewLevels, EscThenAnotherKeyGoesOnAndEscEscEnds) {
  const ViewerRun run = runViewer({"rechnen.LAD", "/q"}, keyLine("r." + kEsc + "a." + "2." + kEsc + kEsc));
  EXPECT_EQ(run.result.exitCode, 0);
  // "a" only resumed; "2" was still handled afterwards.
  EXPECT_TRUE(showsText(run.picture, 0, 0, "Anzeige:Ladungsquadrate   ", 15));
}

TEST(ViewLevels, TurningByTenDegreesMovesTheStillVector) {
  const ViewerRun run = runViewer({"rechnen.LAD", "/q"}, keyLine("r.*."));
  ASSERT_TRUE(run.picture.ok);
  // (0.71234, -0.1025) with the axes turned by +10 degrees: x' = c x + s y, y' = c y - s x.
  EXPECT_EQ(run.picture.colourAt(188, 122), 1);
  EXPECT_EQ(run.picture.colourAt(191, 110), 0);  // the old line is gone
}

TEST(ViewerLog, EachPAppendsABlockToAFreshFile) {
  const std::string dir = e2e::scratchDir("log");
  std::ofstream(dir + "ZKA-GRAF.TAB", std::ios::binary) << "old contents\r\n";
  std::ofstream(dir + "rechnen.LAD", std::ios::binary) << fixture("rechnen.LAD");
  RunOptions options;
  options.workDir = dir;
  options.keys = keyLine("r.p.p." + kEsc + kEsc);
  const RunResult r = e2e::runProgram(e2e::programPath("zk(anim)"), {"rechnen.LAD", "/q"}, options);
  EXPECT_EQ(r.exitCode, 0);
  const std::string log = readFile(dir + "ZKA-GRAF.TAB");
  const std::string head = "\r\n\r\n KUM   LDG   Rechnen ,   Lesen ,Schreiben ,\r\n";
  const std::string rows =
      "   0.788    0.788:    0.51      0.27      0.01  \r\n"
      "   1.632    0.844:    0.01      0.19      0.64  \r\n"
      "   1.722    0.090:    0.00      0.00      0.09  \r\n\r\n";
  EXPECT_EQ(log, head + rows + head + rows);
}

TEST(ViewerLog, AWriteErrorIsShownAndTheViewerGoesOn) {
  const std::string dir = e2e::scratchDir("logerror");
  ::mkdir((dir + "ZKA-GRAF.TAB").c_str(), 0755);  // the log cannot be written
  std::ofstream(dir + "rechnen.LAD", std::ios::binary) << fixture("rechnen.LAD");
  RunOptions options;
  options.workDir = dir;
  options.keys = keyLine("r.p.");
  options.env["ZK_GRAPHICS"] = dir + "out.png";
  const RunResult waiting = e2e::runProgram(e2e::programPath("zk(anim)"), {"rechnen.LAD", "/q"}, options);
  EXPECT_EQ(waiting.exitCode, 0);
  const Picture shown = test::readPng(dir + "out.png");
  EXPECT_TRUE(showsText(shown, 0, 440, "Schreibfehler ZKA-GRAF.TAB: ", 12));
  options.keys = keyLine("r.p.a.2.");  // a key takes the message away; the viewer goes on
  e2e::runProgram(e2e::programPath("zk(anim)"), {"rechnen.LAD", "/q"}, options);
  const Picture after = test::readPng(dir + "out.png");
  EXPECT_EQ(test::countColour(after, 0, 440, 639, 447, 0), 640 * 8);
  EXPECT_TRUE(showsText(after, 0, 0, "Anzeige:Ladungsquadrate   ", 15));
}

TEST(ViewerModes, InsertInTheAxisModeAddsANamedVector) {
  const ViewerRun run = runViewer({"rechnen.LAD", "/q"}, keyLine("r.x." + kInsert + e2e::typed("Neu") + kEnter + kEsc));
  ASSERT_TRUE(run.picture.ok);
  EXPECT_TRUE(showsText(run.picture, 500, 54, "Neu", 4));
  EXPECT_TRUE(showsText(run.picture, 248, 220, " 1.00", 15));  // vector 4 on axis 1
  EXPECT_EQ(run.picture.colourAt(220, 100), 4);                // its still line to the axis' end
  EXPECT_EQ(test::countColour(run.picture, 0, 430, 639, 437, 0), 640 * 8);  // help line gone
}

TEST(ViewerModes, AxisSettingSwapsTheShownAxes) {
  // x: the cursor on axis 1; "2" puts axis 2 on x and goes on to y; "1" puts axis 1 on y.
  const ViewerRun run = runViewer({"rechnen.LAD", "/q"}, keyLine("r.x.2.1." + kEsc));
  ASSERT_TRUE(run.picture.ok);
  EXPECT_TRUE(showsText(run.picture, 240, 0, "(Rot:x/y/z=   2   1   3)", 15));
  EXPECT_EQ(run.picture.colourAt(110, 29), 1);  // vector 1 at (-0.1025, 0.71234)
}

TEST(ViewerModes, DifferentiatedModeTransposesAndCleansUp) {
  // D, Enter: vector choice; "+" for vectors 1 and 2; Enter: method choice; T; Esc, Esc.
  const ViewerRun run = runViewer({"rechnen.LAD", "/q"}, keyLine("r.d." + kEnter + "+.+." + kEnter + "T." + kEsc + kEsc));
  ASSERT_TRUE(run.picture.ok);
  EXPECT_TRUE(showsText(run.picture, 152, 220, "-0.10", 8));  // work[1][2] = old work[2][1]
  EXPECT_TRUE(showsText(run.picture, 104, 230, " 0.52", 7));
  EXPECT_EQ(test::countColour(run.picture, 0, 410, 639, 437, 0), 640 * 28);  // help lines gone
  EXPECT_EQ(test::countColour(run.picture, 483, 24, 499, 51, 0), 17 * 28);  // marks gone
  EXPECT_EQ(test::countColour(run.picture, 540, 0, 639, 7, 11), 0);        // "Methode ?" gone
}

TEST(ViewerModes, VarianceGraphDrawsItsCurve) {
  const ViewerRun run = runViewer({"rechnen.LAD", "/q"}, keyLine("r.g."));
  ASSERT_TRUE(run.picture.ok);
  EXPECT_TRUE(showsText(run.picture, 370, 410, "Varianzsumme Dim.:   1", 7));
  EXPECT_EQ(run.picture.colourAt(180, 395), 15);  // the mark at 180 degrees
  // f(0) = rnd(10 * sum of squares on axis 1) = 8.
  EXPECT_EQ(run.picture.colourAt(0, 410 - 8), 5);
  EXPECT_GT(test::countColour(run.picture, 0, 300, 359, 410, 5), 300);
}

TEST(ViewerWindow, TheOffscreenWindowShowsTheSamePicture) {
  // Ended while waiting (the window still open) and ended by Esc, Esc (the window closed first).
  for (const std::string& end : {std::string(), kEsc + kEsc}) {
    SCOPED_TRACE(end.empty() ? "waiting" : "Esc, Esc");
    const std::string keys = keyLine("r.2." + end);
    const ViewerRun memory = runViewer({"rechnen.LAD", "/q"}, keys, {"rechnen.LAD"}, "memory");
    const ViewerRun window =
        runViewer({"rechnen.LAD", "/q"}, keys, {"rechnen.LAD"}, "window", {{"SDL_VIDEODRIVER", "offscreen"}});
    EXPECT_EQ(window.result.exitCode, 0) << window.result.out;
    ASSERT_TRUE(memory.picture.ok);
    ASSERT_TRUE(window.picture.ok);
    EXPECT_TRUE(window.picture.samePixels(memory.picture));
    // The window's PNG is read back from the window (RGB), the memory one is indexed.
    EXPECT_NE(readFile(window.dir + "out.png"), readFile(memory.dir + "out.png"));
  }
}

}  // namespace
}  // namespace zk::viewer
