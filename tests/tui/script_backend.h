// Test support for the modal loops of the toolkit: a backend that plays a script of keys and
// mouse events, one per idle wait, on a virtual clock, plus key names and screen snapshots.
// A script that runs out fails the test and then feeds ESC and Enter so the loop unwinds.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/platform.h"

namespace zk::test {

using platform::KeyCode;

// Keys as the PC keyboard delivers them: scan code high, character low.
inline constexpr KeyCode kEnter = 0x1C0D, kEsc = 0x011B, kBackspace = 0x0E08, kTab = 0x0F09,
                         kShiftTab = 0x0F00, kSpace = 0x3920, kUp = 0x4800, kDown = 0x5000,
                         kLeft = 0x4B00, kRight = 0x4D00, kHome = 0x4700, kEnd = 0x4F00,
                         kIns = 0x5200, kDel = 0x5300, kCtrlEnd = 0x7500, kCtrlHome = 0x7700,
                         kF1 = 0x3B00, kF2 = 0x3C00, kCtrlU = 0x1615, kCtrlP = 0x1910,
                         kCtrlD = 0x2004, kCtrlM = 0x320D, kDump = 0x0005;

// A typed character (scan code 0 is enough for everything but the Ctrl rule).
inline KeyCode ch(char c) { return static_cast<unsigned char>(c); }

class ScriptBackend : public platform::Backend {
 public:
  struct Item {
    bool mouse = false;
    KeyCode key = 0;
    int col = 0, row = 0, buttons = 0;  // 1-based cells
  };

  explicit ScriptBackend(int lines = 25) : lines_(lines) {}

  const char* name() const override { return "script"; }
  int screenLines() override { return lines_; }
  void present(const platform::TextScreen&) override {}
  void poll(std::deque<platform::InputEvent>&) override {}
  bool wait(int timeoutMs, std::deque<platform::InputEvent>& out) override {
    if (onWait) onWait();
    if (script_.empty()) {
      if (overrun_ == 0) ADD_FAILURE() << "the key script is used up";
      if (++overrun_ > 400) std::abort();  // a loop that neither ESC nor Enter ends
      script_.push_back(Item{false, overrun_ % 2 ? kEsc : kEnter});
    }
    const Item it = script_.front();
    script_.pop_front();
    platform::InputEvent e;
    if (it.mouse) {
      e.kind = platform::InputEvent::Kind::Mouse;
      e.col = it.col - 1;
      e.row = it.row - 1;
      e.buttons = it.buttons;
    } else {
      e.key = it.key;
    }
    out.push_back(e);
    (void)timeoutMs;
    clockMs_ += 1;  // a key takes a moment to type
    return true;
  }
  std::uint64_t nowMs() override { return clockMs_; }
  void delayMs(int ms) override { clockMs_ += static_cast<std::uint64_t>(ms); }
  bool headless() const override { return true; }
  bool mousePresent() const override { return true; }
  void setMousePosition(int, int) override {}

  void keys(std::initializer_list<KeyCode> ks) {
    for (KeyCode k : ks) script_.push_back(Item{false, k});
  }
  void text(std::string_view cp437) {
    for (char c : cp437) script_.push_back(Item{false, ch(c)});
  }
  void mouseAt(int col, int row, int buttons = 0) { script_.push_back(Item{true, 0, col, row, buttons}); }
  void click(int col, int row, int buttons = 1) {
    mouseAt(col, row, buttons);
    mouseAt(col, row, 0);
  }
  bool used() const { return script_.empty(); }
  // Called at every idle wait, before the next item arrives: the screen as the user sees it.
  std::function<void()> onWait;
  std::size_t left() const { return script_.size(); }

 private:
  int lines_;
  std::deque<Item> script_;
  std::uint64_t clockMs_ = 0;
  int overrun_ = 0;
};

// Installs a fresh ScriptBackend and returns it (owned by the platform).
inline ScriptBackend& useScript(int lines = 25) {
  auto b = std::make_unique<ScriptBackend>(lines);
  ScriptBackend& ref = *b;
  platform::useBackend(std::move(b));
  return ref;
}

// The whole screen: every cell, the cursor and its visibility.
struct ScreenSnapshot {
  std::vector<std::uint16_t> cells;
  int cursorRow = 0, cursorCol = 0;
  bool cursorVisible = false;
  bool operator==(const ScreenSnapshot&) const = default;
};

inline ScreenSnapshot snapshot() {
  const auto& s = platform::screen();
  ScreenSnapshot snap;
  snap.cells.assign(s.cells(), s.cells() + s.lines() * platform::TextScreen::kColumns);
  snap.cursorRow = s.cursorRow();
  snap.cursorCol = s.cursorCol();
  snap.cursorVisible = s.cursorVisible();
  return snap;
}

// Fills the screen with a pattern of characters and attributes, so a restore shows every cell.
inline void fillPattern() {
  auto& s = platform::screen();
  for (int r = 0; r < s.lines(); ++r)
    for (int c = 0; c < platform::TextScreen::kColumns; ++c)
      s.setCell(r, c, static_cast<std::uint16_t>(((r * 7 + c) % 200 + 32) | (((r + c) % 256) << 8)));
}

// Characters of screen line `row` (from 1), columns from..to (from 1), as UTF-8; columns past
// the line's end are not read.
inline std::string screenText(int row, int from = 1, int to = 80) {
  std::string out;
  for (int c = std::max(from, 1); c <= std::min(to, platform::TextScreen::kColumns); ++c) out += static_cast<char>(platform::screen().cell(row - 1, c - 1) & 0xFF);
  return toUtf8(out, true);
}
inline int screenAttr(int row, int col) { return platform::screen().cell(row - 1, col - 1) >> 8; }

}  // namespace zk::test
