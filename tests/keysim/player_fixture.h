// Fixture for the recorder and player tests: a headless backend on a temporary key file (the
// real keyboard), the key layer and the player started as at program start, and a record of
// every message and of the screen at every idle wait (what a person would see while typing).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "keysim/key_player.h"
#include "keysim/keysim_init.h"
#include "platform/cp437.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "tui/key_input.h"
#include "tui/messages.h"
#include "tui/screen.h"
#include "tui/stacks.h"

namespace zk::keysim {

// The headless backend, watched: the screen at each idle wait is kept.
class WatchedBackend : public platform::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  bool wait(int timeoutMs, std::deque<platform::InputEvent>& out) override {
    seen.push_back(screenText(platform::screen()));
    return HeadlessBackend::wait(timeoutMs, out);
  }
  std::vector<std::string> seen;  // UTF-8, one line of 80 characters per screen line
};

// The headless backend ends the program when it idles ten minutes with no keys left; inside a
// test that is a fault, not a pass.
inline bool& testRunning() {
  static bool running = false;
  return running;
}
inline void failIfEndedInsideATest() {
  if (testRunning()) {
    std::fputs("the program ended while a test was running (idle with no keys left)\n", stderr);
    std::_Exit(1);
  }
}

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool registered = std::atexit(failIfEndedInsideATest) == 0;
    (void)registered;
    testRunning() = true;
  }
  void TearDown() override {
    testRunning() = false;
    tui::setMessageObserver(nullptr);
  }

  // Starts everything with these lines as the real keyboard (headless key-file format).
  void start(const std::string& keyLines, int lines = 25) {
    keyFile = tempPath("keys.txt");
    std::ofstream(keyFile, std::ios::binary) << keyLines;
    platform::setKeyLineDecoder(decodeKeyLine);
    auto b = std::make_unique<WatchedBackend>(keyFile, "", lines);
    backend = b.get();
    platform::useBackend(std::move(b));
    tui::InitVideoInfo();
    tui::InitStacks();
    tui::InitKeyInput();
    tui::SetTextAttr(0x07);
    InitKeySim();
    tui::setMessageObserver([this](std::string_view text) { messages.push_back(toUtf8(text)); });
  }

  // A simulation file with these lines (UTF-8 here, CP437 on disk, CR LF ends).
  std::string simFile(const std::vector<std::string>& lines) {
    const std::string path = tempPath("DEMO.SIM");
    std::ofstream out(path, std::ios::binary);
    for (const std::string& l : lines) out << cp(l) << "\r\n";
    return path;
  }

  std::string tempPath(const std::string& name) const {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return ::testing::TempDir() + "zk_player_" + info->test_suite_name() + "_" + info->name() + "_" + name;
  }

  static tui::KeyMode mode() { return tui::keyInput().mode; }

  // Screen line `line` (from 1), columns from..to, as UTF-8.
  static std::string screenText(int line, int from = 1, int to = 80) {
    std::string out;
    for (int c = from; c <= to; ++c) out += static_cast<char>(tui::GetCell(line, c) & 0xFF);
    return toUtf8(out);
  }

  // A line of a screen kept at an idle wait, from 1; columns from..to (UTF-8 characters).
  static std::string seenText(const std::string& screen, int line, int from = 1, int to = 80);

  std::string keyFile;
  WatchedBackend* backend = nullptr;
  std::vector<std::string> messages;
};

inline std::string PlayerTest::seenText(const std::string& screen, int line, int from, int to) {
  std::size_t start = 0;
  for (int i = 1; i < line; ++i) start = screen.find('\n', start) + 1;
  const std::string row = screen.substr(start, screen.find('\n', start) - start);
  // Walk UTF-8 characters to the columns asked for.
  std::string out;
  int column = 0;
  for (std::size_t i = 0; i < row.size();) {
    std::size_t len = 1;
    const auto c = static_cast<unsigned char>(row[i]);
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    ++column;
    if (column >= from && column <= to) out += row.substr(i, len);
    i += len;
  }
  return out;
}

}  // namespace zk::keysim
