// Whole-screen goldens of the program's views: the reader screens, the loading table and the
// matrix view with their status lines, the pull-downs, a message box, the Kennwerte display and a
// sub-analysis with its title line, each the final screen of a headless run compared line by
// line with a file in tests/e2e/screens/. ZK_WRITE_SCREENS=1 writes the files from the program
// instead (then read them before committing; a deliberate change of a view is committed with its
// new screen).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/run_program.h"

namespace zk::e2e {
namespace {

const std::string kEnter = "\r.", kEsc = "^[", kRight = "\xFAM";
// Past the load message and the info box of the sample pair.
const std::string kLoaded = kEnter + kEnter;

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ScreenGoldens, EveryViewAsItStands) {
  const struct Case {
    const char* name;    // the golden is tests/e2e/screens/NAME.txt
    const char* source;  // "pair": the sample pair; "csv": data/holzinger9.csv
    std::string keys;    // one key line ("" for none)
  } cases[] = {
      {"pair_reader_screen", "pair", ""},
      {"csv_reader_screen", "csv", ""},
      {"loadings_status_line", "pair", kLoaded},
      {"menu_rotationen", "pair", kLoaded + "r."},
      {"menu_tests", "pair", kLoaded + "t."},
      {"menu_datensatz_io", "pair", kLoaded + "u.d."},
      {"matrix_view_status_line", "pair", kLoaded + "m."},
      {"menu_umgebung", "pair", kLoaded + "u."},
      {"menu_faktorenanalyse", "pair", kLoaded + "r.f."},
      {"message_kmo_bartlett", "pair", kLoaded + "t.k."},
      {"kennwerte_display", "none", kEnter + "u.d.r.H.O.L.Z.9." + kEnter + "d." + kEnter + kEnter},
      {"kennwerte_sums_of_products", "none", kEnter + "u.d.r.H.O.L.Z.9." + kEnter + "d." + kEnter + kEnter + "x."},
      {"subanalysis_ml_title", "pair", kLoaded + "m." + kRight + kRight + kEsc + "a.>.r.f.m." + kEnter + kEnter},
  };
  const bool write = std::getenv("ZK_WRITE_SCREENS") != nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = scratchDir(std::string("golden-") + c.name);
    copySample(dir);
    std::ofstream(dir + "holzinger9.csv", std::ios::binary) << readText(sourcePath("data/holzinger9.csv"));
    std::vector<std::string> args;
    if (std::string(c.source) == "pair") args = {",HOLZ9"};
    if (std::string(c.source) == "csv") args = {"holzinger9.csv"};
    RunOptions o;
    o.workDir = dir;
    o.keys = c.keys.empty() ? "" : ":" + c.keys + "\n";
    const RunResult r = runProgram(programPath("zelkoran"), args, o);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const std::string golden = sourcePath(std::string("tests/e2e/screens/") + c.name + ".txt");
    if (write) std::ofstream(golden, std::ios::binary) << r.screen;
    RunResult stored;
    stored.screen = readText(golden);
    const std::vector<std::string> want = stored.screenLines();
    const std::vector<std::string> got = r.screenLines();
    ASSERT_EQ(got.size(), 25u) << r.screen;
    ASSERT_EQ(want.size(), got.size()) << "golden " << golden << " missing or cut";
    for (std::size_t line = 0; line < got.size(); ++line) EXPECT_EQ(got[line], want[line]) << "line " << line + 1;
  }
}

}  // namespace
}  // namespace zk::e2e
