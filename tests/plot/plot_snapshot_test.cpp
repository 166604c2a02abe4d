// The plot through the real headless backend: its picture is written as a PNG at the end of
// the run (ZK_GRAPHICS), decoded here with libpng and checked at known pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless_backend.h"
#include "plot/loadings_plot.h"
#include "tests/plot/plot_fixture.h"
#include "tests/plot/png_picture.h"

namespace zk::test {
namespace {

TEST_F(PlotFixture, HeadlessRunWritesThePlotAsPng) {
  const std::string png = (std::filesystem::path(testing::TempDir()) / "zk_plot_snapshot.png").string();
  std::remove(png.c_str());
  platform::useBackend(std::make_unique<platform::HeadlessBackend>("", "", 25, png));
  // V1 at (420, 160), V2 unmarked at (220, 190).
  loadRows({{0.5, 0.4}, {-0.5, 0.25}});
  analysisSet().varMarks[2] = 0;
  BuildMarkedLists();
  platform::pushKey(0x4F00);  // End: the pointer onto V1
  platform::pushKey(0x011B);  // ESC
  plot::RunPlot(analysisSet().loadings);
  // The end of the headless run writes the picture.
  platform::useBackend(std::make_unique<PlotBackend>());

  RgbPicture pic;
  ASSERT_TRUE(ReadPng(png, pic)) << png;
  ASSERT_EQ(pic.width, 640);
  ASSERT_EQ(pic.height, 480);
  const auto& pal = platform::GraphicsSurface::defaultPalette();
  struct Probe {
    const char* what;
    int x, y, colour;
  } probes[] = {
      {"marked point", 420, 160, 14},  {"unmarked point", 220, 190, 12}, {"first axis", 150, 239, 3},
      {"second axis", 319, 150, 1},    {"base line", 0, 460, 15},        {"background", 10, 400, 0},
      {"legend block", 103, 16, 3},    {"coordinate field", 480, 464, 2},
  };
  for (const Probe& p : probes) {
    const platform::Rgb8 got = pic.at(p.x, p.y);
    EXPECT_EQ(got, pal[p.colour]) << p.what << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b);
  }
  std::remove(png.c_str());
}

}  // namespace
}  // namespace zk::test
