// A mapped file: its bytes as on disk, the same after pages are given back, and a file cut while
// it is mapped read as zeros and reported instead of ending the process; a bus error elsewhere
// still ends it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/mapped_file.h"

namespace zk::platform {
namespace {

std::string scratchFile(const std::string& name, const std::string& bytes) {
  const std::string path = ::testing::TempDir() + "zk_mapped_" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// Three and a half pages of varied bytes.
std::string pagesOfBytes() {
  std::string bytes(static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) * 7 / 2, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i * 7 % 26);
  return bytes;
}

TEST(MappedFile, HoldsTheBytesAlsoAfterPagesAreGivenBack) {
  const std::string bytes = pagesOfBytes();
  std::FILE* f = std::fopen(scratchFile("mapped.bin", bytes).c_str(), "rb");
  ASSERT_NE(f, nullptr);
  MappedFile m;
  ASSERT_TRUE(m.map(f));
  std::fclose(f);  // the mapping stays
  EXPECT_EQ(m.bytes(), bytes);
  m.release(100, bytes.size());  // every whole page after the first
  m.release(0, 1);               // no whole page: nothing
  EXPECT_EQ(m.bytes(), bytes);
  EXPECT_FALSE(m.cut());

  // An empty file and a directory are not mapped.
  std::FILE* empty = std::fopen(scratchFile("empty.bin", "").c_str(), "rb");
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(m.map(empty));
  EXPECT_TRUE(m.bytes().empty());
  std::fclose(empty);
}

TEST(MappedFile, AFileCutWhileMappedReadsAsZerosAndSaysSo) {
  const std::string bytes = pagesOfBytes();
  const std::string path = scratchFile("cut.bin", bytes);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  MappedFile m;
  ASSERT_TRUE(m.map(f));
  std::fclose(f);
  std::filesystem::resize_file(path, 10);
  std::size_t nonZero = 0;
  for (const char c : m.bytes()) nonZero += c != 0;  // without the guard: SIGBUS here
  EXPECT_LE(nonZero, bytes.size() / 3);
  EXPECT_TRUE(m.cut());
  // The next mapping of the same slot starts whole again.
  std::FILE* again = std::fopen(scratchFile("whole.bin", bytes).c_str(), "rb");
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(m.map(again));
  std::fclose(again);
  EXPECT_EQ(m.bytes(), bytes);
  EXPECT_FALSE(m.cut());
}

// Ended by the signal, or by the handler that was there before ours (a sanitizer's reports it and
// exits); only a normal end would be wrong.
bool endedByTheFault(int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }

TEST(MappedFileDeathTest, ABusErrorElsewhereStillEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string bytes = pagesOfBytes();
  const std::string path = scratchFile("foreign.bin", bytes);
  EXPECT_EXIT(
      {
        // The guard is installed by a mapping of ours; the cut mapping is someone else's.
        std::FILE* f = std::fopen(path.c_str(), "rb");
        MappedFile ours;
        ours.map(f);
        void* theirs = ::mmap(nullptr, bytes.size(), PROT_READ, MAP_PRIVATE, ::fileno(f), 0);
        std::filesystem::resize_file(path, 10);
        volatile char c = static_cast<const char*>(theirs)[bytes.size() - 1];
        (void)c;
        std::_Exit(0);
      },
      endedByTheFault, "");
  EXPECT_EXIT(
      {
        std::FILE* f = std::fopen(scratchFile("raised.bin", bytes).c_str(), "rb");
        MappedFile ours;
        ours.map(f);
        ::raise(SIGBUS);
        std::_Exit(0);
      },
      endedByTheFault, "");
}

}  // namespace
}  // namespace zk::platform
