/*
 * Runs the platform calls on a scripted backend without a display. The fixture writes the script
 * to a file, sets the key decoder and installs a HeadlessBackend; the tests then see how waits and
 * reads use up the lines. Lines with ":" give one key per wait, "!" adds keys typed ahead, and "@"
 * sets the mouse. Time is virtual, and a wait after the last line ends the process and writes the
 * screen file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/headless_backend.h"
#include "platform/platform.h"

namespace zk::platform {
namespace {

// Test decoder: every token is a plain character (its first character).
std::vector<KeyCode> plainTokens(std::string_view tokens) {
  std::vector<KeyCode> keys;
  // Steps by two to skip the second character of each token: "a.b." gives 'a' and 'b'.
  for (std::size_t i = 0; i + 1 < tokens.size() + 1 && i < tokens.size(); i += 2)
    keys.push_back(static_cast<KeyCode>(static_cast<unsigned char>(tokens[i])));
  return keys;
}

// A file name of the running test's own: ctest runs the tests of this binary in parallel.
std::string testFile(const std::string& suffix) {
  // There is a current test only while one is running, so this must not be called from static
  // initialisers.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return ::testing::TempDir() + "headless_" + info->test_suite_name() + "_" + info->name() + "_" + suffix;
}

std::string writeKeyFile(const std::string& text) {
  const std::string path = testFile("keys.txt");
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

class Headless : public ::testing::Test {
 protected:
  void start(const std::string& keys, const std::string& screenFile = "") {
    setKeyLineDecoder(plainTokens);
    useBackend(std::make_unique<HeadlessBackend>(writeKeyFile(keys), screenFile, 25));
  }
};

TEST_F(Headless, OneKeyArrivesPerIdleWait) {
  start(":a.b.\r\n:c.\n");
  EXPECT_FALSE(keyAvailable());  // polling alone never takes a key from the script
  EXPECT_EQ(readKey(), 'a');
  EXPECT_FALSE(keyAvailable());
  EXPECT_EQ(readKey(), 'b');
  EXPECT_EQ(readKey(), 'c');
}

TEST_F(Headless, TypedAheadKeysArriveTogether) {
  start(":x.\n!y.z.\n");
  EXPECT_EQ(readKey(), 'x');
  EXPECT_TRUE(waitInput(0));
  EXPECT_TRUE(keyAvailable());
  EXPECT_EQ(readKey(), 'y');
  EXPECT_TRUE(keyAvailable());
  EXPECT_EQ(readKey(), 'z');
}

TEST_F(Headless, PushedKeysComeFirst) {
  start(":a.\n");
  pushKey(0x011B);
  EXPECT_TRUE(keyAvailable());
  EXPECT_EQ(readKey(), 0x011B);
  EXPECT_EQ(readKey(), 'a');
}

TEST_F(Headless, MouseLinesMoveThePointer) {
  start("@10,5,1\n@10,5,0\n:q.\n");
  EXPECT_TRUE(waitInput(100));
  MouseState m = mouseState();
  // The script counts columns and lines from 1, MouseState from 0: @10,5 becomes 9,4.
  EXPECT_EQ(m.col, 9);
  EXPECT_EQ(m.row, 4);
  EXPECT_EQ(m.buttons, 1);
  EXPECT_TRUE(waitInput(100));
  EXPECT_EQ(mouseState().buttons, 0);
  EXPECT_EQ(readKey(), 'q');
}

TEST_F(Headless, DelaysAdvanceTheVirtualClock) {
  start("");
  const auto t0 = nowMs();
  delayMs(1000);
  EXPECT_EQ(nowMs() - t0, 1000u);
  // The PC timer runs at 18.2 ticks a second, so 1000 ms make 18 whole ticks.
  EXPECT_EQ(ticks(), static_cast<std::uint32_t>(nowMs() * 182 / 10000));
}

TEST(HeadlessEnd, UsedUpKeyFileEndsCleanlyAndWritesTheScreen) {
  const std::string screenFile = testFile("screen.txt");
  std::remove(screenFile.c_str());
  // The exit happens inside waitInput, so the statement runs in a child process; the parent then
  // reads the file the child left.
  EXPECT_EXIT(
      {
        setKeyLineDecoder(plainTokens);
        useBackend(std::make_unique<HeadlessBackend>(writeKeyFile(":a.\n"), screenFile, 25));
        (void)readKey();
        screen().setCell(0, 0, 0x0700 | 'Z');
        screen().setCell(0, 1, 0x0700 | 0x10);
        for (;;) waitInput(55);
      },
      ::testing::ExitedWithCode(0), "");
  std::ifstream in(screenFile);
  std::string first;
  std::getline(in, first);
  // 'Z' takes one byte and the glyph for 0x10 three in UTF-8, hence four.
  EXPECT_EQ(first.substr(0, 4), "Z►");
  int lines = 1;
  for (std::string l; std::getline(in, l);) ++lines;
  EXPECT_EQ(lines, 25);
}

}  // namespace
}  // namespace zk::platform
