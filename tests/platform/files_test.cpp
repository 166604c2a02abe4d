/*
 * Checks the file helpers against real files: lookups that ignore case, atomic replacing, path
 * splitting and mask listing. Tests that touch the disk work in their own subdirectory from
 * freshDir. The temporary ofstreams close at the end of their statement, so a file is complete
 * before the helper under test looks for it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "platform/files.h"

namespace zk::platform {
namespace {

std::string freshDir(const char* name) {
  const std::string d = ::testing::TempDir() + name + "/";
  ::mkdir(d.c_str(), 0755);
  return d;
}

TEST(Files, ExistingFilesAreFoundWhateverTheCase) {
  const std::string d = freshDir("case");
  std::ofstream(d + "Daten.zks") << "x";
  EXPECT_TRUE(fileExists(d + "DATEN.ZKS"));
  EXPECT_TRUE(fileExists(d + "daten.Zks"));
  EXPECT_EQ(resolveCase(d + "DATEN.ZKS"), d + "Daten.zks");
  EXPECT_FALSE(fileExists(d + "DATEN.DEF"));
}

TEST(Files, AtomicWriteReplacesUnderTheExistingName) {
  const std::string d = freshDir("atomic");
  std::ofstream(d + "out.txt") << "old";
  ASSERT_TRUE(writeFileAtomic(d + "OUT.TXT", "new"));
  EXPECT_EQ(*readWholeFile(d + "out.txt"), "new");
  // OUT.TXT finds out.txt whatever the case, so the check rests on resolveCase: if it gave back
  // OUT.TXT, the write would have made a second file beside the old one.
  EXPECT_FALSE(fileExists(d + "OUT.TXT") && resolveCase(d + "OUT.TXT") == d + "OUT.TXT");
}

TEST(Files, FailedWriteKeepsTheOldFile) {
  const std::string d = freshDir("failed");
  std::ofstream(d + "keep.txt") << "old";
  std::string error;
  EXPECT_FALSE(writeFileAtomic(d + "nodir/keep.txt", "new", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(*readWholeFile(d + "keep.txt"), "old");
}

TEST(Files, PathParts) {
  struct Case {
    const char* path;
    const char* dir;
    const char* name;
    const char* ext;
  } cases[] = {
      {"DATEN.XYZ", "", "DATEN", ".XYZ"},
      {"sub/dir/A.b.ZKS", "sub/dir/", "A.b", ".ZKS"},
      {"NOEXT", "", "NOEXT", ""},
      {"./x/", "./x/", "", ""},
  };
  for (const auto& c : cases) {
    // A dot counts only after the last slash: A.b.ZKS splits at its last dot, and ./x/ is all
    // directory.
    const PathParts p = splitPath(c.path);
    EXPECT_EQ(p.dir, c.dir) << c.path;
    EXPECT_EQ(p.name, c.name) << c.path;
    EXPECT_EQ(p.ext, c.ext) << c.path;
  }
  EXPECT_EQ(stripExtension("dir/DATEN.XYZ"), "dir/DATEN");
}

TEST(Files, MaskListing) {
  const std::string d = freshDir("mask");
  std::ofstream(d + "a.zks") << "";
  std::ofstream(d + "B.ZKS") << "";
  std::ofstream(d + "c.def") << "";
  const auto names = listMatching(d, "*.ZKS");
  ASSERT_EQ(names.size(), 2u);
  // The order is by bytes, 'B' (0x42) before 'a' (0x61), although the mask ignores case.
  EXPECT_EQ(names[0], "B.ZKS");
  EXPECT_EQ(names[1], "a.zks");
}

}  // namespace
}  // namespace zk::platform
