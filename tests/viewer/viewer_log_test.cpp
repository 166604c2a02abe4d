// The viewer log "ZKA-GRAF.TAB": the layout of a block, the file replaced by the first block of
// a run and appended to afterwards, and a write error reported instead of ending the program.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/viewer/rotation_fixture.h"
#include "viewer/viewer_log.h"

namespace zk::viewer {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs in a folder of its own: the log is written to the current directory.
class ViewerLog : public ::testing::Test {
 protected:
  void SetUp() override {
    char* cwd = ::getcwd(nullptr, 0);
    previous_ = cwd;
    std::free(cwd);
    dir_ = ::testing::TempDir() + "zk_viewer_log_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::system(("rm -rf '" + dir_ + "'").c_str());
    ::mkdir(dir_.c_str(), 0755);
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
    InitViewerState();
  }
  void TearDown() override { ASSERT_EQ(::chdir(previous_.c_str()), 0); }
  std::string previous_, dir_;
};

TEST_F(ViewerLog, ABlockListsSumsAndSquaredCoordinates) {
  ViewLevel level = test::levelOf({{0.6, 0.8}, {-0.5, 0.1}});
  level.names[1] = "Rechnen";
  level.names[2] = "Schreibenlernen";  // longer than 8: written whole
  const std::string expected =
      "\r\n\r\n"
      " KUM   LDG   Rechnen ,Schreibenlernen ,\r\n"
      "   0.610    0.610:    0.36      0.25  \r\n"
      "   1.260    0.650:    0.64      0.01  \r\n"
      "\r\n";
  EXPECT_EQ(LogBlock(level), expected);
}

TEST_F(ViewerLog, TheFirstBlockOfARunReplacesTheFileLaterOnesAppend) {
  {
    std::ofstream old(kLogFileName, std::ios::binary);
    old << "from an earlier run\r\n";
  }
  const ViewLevel level = test::levelOf({{1, 0}, {0, 1}});
  std::string error;
  ASSERT_TRUE(AppendLogBlock(level, error)) << error;
  ASSERT_TRUE(AppendLogBlock(level, error)) << error;
  EXPECT_EQ(readFile(kLogFileName), LogBlock(level) + LogBlock(level));
}

TEST_F(ViewerLog, AWriteErrorIsReported) {
  ::mkdir(kLogFileName, 0755);  // a folder where the file should be: even root cannot write it
  const ViewLevel level = test::levelOf({{1, 0}, {0, 1}});
  std::string error;
  EXPECT_FALSE(AppendLogBlock(level, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace zk::viewer
