// The main of every test program: each run gets a temporary folder of its own, named for the
// run and unique, which becomes TEST_TMPDIR and TMPDIR (so ::testing::TempDir() and
// std::filesystem::temp_directory_path() point into it) and the current folder. Runs side by
// side — ctest -j, two checkouts — never share a file. The folder is removed when every test
// passed and kept, with its name printed, when one failed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// A new folder under the system's temporary folder; empty path when none could be made.
fs::path makeRunFolder() {
  const char* base = std::getenv("TMPDIR");
  const fs::path root = base && *base ? fs::path(base) : fs::path("/tmp");
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "zk-test-%08x", static_cast<unsigned>(rd()));
    std::error_code ec;
    if (fs::create_directory(root / name, ec)) return root / name;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const fs::path folder = makeRunFolder();
  if (folder.empty()) {
    std::fprintf(stderr, "no temporary folder could be made\n");
    return 2;
  }
  const std::string text = folder.string();
  ::setenv("TEST_TMPDIR", (text + "/").c_str(), 1);
  ::setenv("TMPDIR", text.c_str(), 1);
  std::error_code ec;
  fs::current_path(folder, ec);

  const int rc = RUN_ALL_TESTS();
  if (rc == 0 && ::testing::UnitTest::GetInstance()->Passed()) {
    fs::current_path("/", ec);
    fs::remove_all(folder, ec);
  } else {
    std::fprintf(stderr, "test files kept in %s\n", text.c_str());
  }
  return rc;
}
