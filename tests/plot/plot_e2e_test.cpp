// The graphics mode in the real program, headless: the sample pair is loaded, Ctrl+G in the
// matrix view (or "Grafikmodus" of the Darstellung menu) opens the plot, mouse lines of the key
// file (pixels while graphics is open) drag the first axis straight up, and ESC turns the pair.
// The final table and the PNG the run leaves (ZK_GRAPHICS) show the result.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/graphics.h"
#include "tests/e2e/run_program.h"
#include "tests/plot/png_picture.h"

namespace zk::e2e {
namespace {

using test::ReadPng;
using test::RgbPicture;

// The reader's "Rohdaten sind eingelesen" and the info box, each closed with Enter; ESC goes
// from the menu bar into the matrix view.
const std::string kIntoView = ":\r.\r.^[\n";
// In the plot: press on the first axis (pixel 500, 239), drag to straight above the centre
// (319, 100) and release. The key file counts pixels from 1.
const std::string kDragUp = "@501,240,1\n@410,170,1\n@320,101,1\n@320,101,0\n";

// A scratch folder holding the sample pair.
std::string sampleDir(const std::string& name) {
  const std::string dir = scratchDir(name);
  copySample(dir);
  return dir;
}

struct PlotRun {
  RunResult result;
  std::string png;
};

PlotRun runOnSample(const std::string& name, const std::string& keys) {
  RunOptions o;
  o.workDir = sampleDir(name);
  o.keys = keys;
  PlotRun run;
  run.png = o.workDir + "plot.png";
  o.env["ZK_GRAPHICS"] = run.png;
  run.result = runProgram(programPath("zelkoran"), {",HOLZ9"}, o);
  return run;
}

// The values of a table line's first `n` axis columns (8 wide after the 8 of the name);
// "." stands for a value shown as 0.
std::vector<double> rowValues(const std::string& line, int n) {
  std::vector<double> out;
  for (int a = 0; a < n; ++a) {
    std::string cell = line.size() >= 8u + 8u * (a + 1) ? line.substr(8 + 8 * a, 8) : "";
    std::istringstream in(cell);
    double v = 0.0;
    if (!(in >> v)) v = 0.0;
    out.push_back(v);
  }
  return out;
}

// The loadings rows x1..x9 of the final screen (lines 5..13).
std::vector<std::vector<double>> loadingRows(const RunResult& r) {
  std::vector<std::vector<double>> rows;
  const auto lines = r.screenLines();
  for (std::size_t i = 4; i < 13 && i < lines.size(); ++i) rows.push_back(rowValues(lines[i], 2));
  return rows;
}

// The sample in the view, without the plot: the table the others are compared with.
const PlotRun& plainRun() {
  static const PlotRun plain = runOnSample("plain", kIntoView);
  return plain;
}

TEST(PlotProgram, DragStraightUpHandsTheSecondAxisToTheFirst) {
  const PlotRun& plain = plainRun();
  const PlotRun turned = runOnSample("turned", kIntoView + ":^G\n" + kDragUp + ":^[\n");
  ASSERT_EQ(plain.result.exitCode, 0) << plain.result.out;
  ASSERT_EQ(turned.result.exitCode, 0) << turned.result.out;
  const auto before = loadingRows(plain.result), after = loadingRows(turned.result);
  ASSERT_EQ(before.size(), 9u) << plain.result.screen;
  ASSERT_EQ(after.size(), 9u) << turned.result.screen;
  for (std::size_t v = 0; v < 9; ++v) {
    EXPECT_NEAR(after[v][0], before[v][1], 0.0051) << "x" << v + 1 << "\n" << turned.result.screen;
    EXPECT_NEAR(after[v][1], -before[v][0], 0.0051) << "x" << v + 1 << "\n" << turned.result.screen;
  }
  EXPECT_EQ(turned.result.screenLines()[0].substr(0, 3), "(1)");  // back in the main loop's view

  // The picture as the plot left it: the cross turned, the first axis (cyan) now vertical.
  RgbPicture pic;
  ASSERT_TRUE(ReadPng(turned.png, pic)) << turned.result.out;
  const auto& pal = platform::GraphicsSurface::defaultPalette();
  EXPECT_EQ(pic.at(319, 150), pal[3]);
  EXPECT_EQ(pic.at(150, 239), pal[1]);
  EXPECT_EQ(pic.at(0, 460), pal[15]);
  // The plain run never opened graphics: no picture.
  EXPECT_FALSE(platform::readWholeFile(plain.png).has_value());
}

TEST(PlotProgram, GrafikmodusOfTheDarstellungMenuOpensThePlot) {
  // Darstellung (Ctrl+D), "Grafikmodus"; in the plot only ESC: nothing turns.
  const PlotRun& plain = plainRun();
  const PlotRun r = runOnSample("menu", kIntoView + ":^Dg.\n:^[\n:^[\n");
  ASSERT_EQ(r.result.exitCode, 0) << r.result.out;
  EXPECT_EQ(loadingRows(r.result), loadingRows(plain.result)) << r.result.screen;
  RgbPicture pic;
  ASSERT_TRUE(ReadPng(r.png, pic)) << r.result.out;
  const auto& pal = platform::GraphicsSurface::defaultPalette();
  EXPECT_EQ(pic.at(150, 239), pal[3]);  // the cross as it started
  EXPECT_EQ(pic.at(319, 150), pal[1]);
}

TEST(PlotProgram, KeyFileEndingInsideThePlotEndsCleanlyWithItsPicture) {
  const PlotRun r = runOnSample("inside", kIntoView + ":^G\n" + kDragUp);
  EXPECT_EQ(r.result.exitCode, 0) << r.result.out;
  RgbPicture pic;
  ASSERT_TRUE(ReadPng(r.png, pic)) << r.result.out;
  const auto& pal = platform::GraphicsSurface::defaultPalette();
  EXPECT_EQ(pic.at(319, 150), pal[3]);
  EXPECT_EQ(pic.at(324, 100), pal[15]);  // the mark of the release
}

}  // namespace
}  // namespace zk::e2e
