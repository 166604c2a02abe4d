// Test support of the loadings plot: a backend that plays a script of keys and mouse events
// (pixels while graphics is open), one per idle wait, on a virtual clock, keeps graphics in
// memory or refuses it with an error text, and records where the pointer was put; a fixture
// with a loaded live set and the messages shown.
#pragma once

#include <gtest/gtest.h>

#include "tests/run_state_fixture.h"
#include "tests/test_data_set.h"

#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "dataset/analysis_set.h"
#include "tui/key_input.h"
#include "tui/messages.h"

namespace zk::test {

using platform::KeyCode;

inline constexpr KeyCode kEsc = 0x011B, kHome = 0x4700, kEnd = 0x4F00, kLeft = 0x4B00, kRight = 0x4D00,
                         kUp = 0x4800, kDown = 0x5000;

class PlotBackend : public platform::Backend {
 public:
  const char* name() const override { return "plot-script"; }
  int screenLines() override { return 25; }
  void present(const platform::TextScreen&) override {}
  void poll(std::deque<platform::InputEvent>&) override {}
  bool wait(int /*timeoutMs*/, std::deque<platform::InputEvent>& out) override {
    if (script_.empty()) {
      if (overrun_ == 0) ADD_FAILURE() << "the plot script is used up";
      if (++overrun_ > 100) std::abort();  // a loop that ESC does not end
      // Buttons up, then ESC, so every inner loop of the plot unwinds.
      platform::InputEvent up;
      up.kind = platform::InputEvent::Kind::Mouse;
      out.push_back(up);
      key(kEsc);
    }
    out.push_back(script_.front());
    script_.pop_front();
    clockMs_ += 1;
    return true;
  }
  std::uint64_t nowMs() override { return clockMs_; }
  void delayMs(int ms) override { clockMs_ += static_cast<std::uint64_t>(ms); }
  bool headless() const override { return true; }
  bool mousePresent() const override { return true; }
  void setMousePosition(int col, int row) override { pointerPlaced.emplace_back(col, row); }
  bool openGraphicsDisplay(std::unique_ptr<platform::GraphicsDisplay>& display, std::string& error) override {
    ++graphicsOpened;
    display.reset();
    if (!refuseGraphics.empty()) {
      error = refuseGraphics;
      return false;
    }
    return true;
  }

  void key(KeyCode k) {
    platform::InputEvent e;
    e.key = k;
    script_.push_back(e);
  }
  // The mouse at pixel (x, y) (counted from 0) with these buttons held (1 left, 2 right).
  void mouse(int x, int y, int buttons = 0) {
    platform::InputEvent e;
    e.kind = platform::InputEvent::Kind::Mouse;
    e.col = x;
    e.row = y;
    e.buttons = buttons;
    script_.push_back(e);
  }
  void click(int x, int y, int buttons = 1) {
    mouse(x, y, buttons);
    mouse(x, y, 0);
  }
  // Press at (x0, y0), move to (x1, y1), release there.
  void drag(int x0, int y0, int x1, int y1, int buttons = 1) {
    mouse(x0, y0, buttons);
    mouse((x0 + x1) / 2, (y0 + y1) / 2, buttons);
    mouse(x1, y1, buttons);
    mouse(x1, y1, 0);
  }
  bool used() const { return script_.empty(); }

  std::string refuseGraphics;  // when set, graphics cannot be opened and this is the reason
  int graphicsOpened = 0;
  std::vector<std::pair<int, int>> pointerPlaced;

 private:
  std::deque<platform::InputEvent> script_;
  std::uint64_t clockMs_ = 0;
  int overrun_ = 0;
};

class PlotFixture : public test::RunStateTest {
 protected:
  void SetUp() override {
    RunStateTest::SetUp();
    auto b = std::make_unique<PlotBackend>();
    backend = b.get();
    platform::useBackend(std::move(b));
    tui::InitKeyInput();
    messages.clear();
    tui::setMessageObserver([this](std::string_view text) { messages.emplace_back(text); });
  }
  void TearDown() override {
    tui::setMessageObserver({});
    tui::SetKeyModeHandler({});
    platform::closeGraphics();
  }

  // A loaded set; rows[v] holds the loadings of variable v + 1 on axes 1, 2, ... Variables are
  // named V1, V2, ... and labelled L1, L2, ...; standard deviations 1; all marked.
  void loadRows(const std::vector<std::vector<double>>& rows) {
    ASSERT_TRUE(test::LoadTestRows(rows));
    MarkAllVars();
    MarkAllAxes();
    BuildMarkedLists();
  }
  static std::vector<double> variable(int v) {
    const AnalysisSet& s = analysisSet();
    std::vector<double> row;
    for (int a = 1; a <= s.axisCount; ++a) row.push_back(s.loadings[a][v]);
    return row;
  }
  static int pixel(int x, int y) { return platform::graphics().pixel(x, y); }
  // How many pixels of the colour lie in the rectangle (corners included).
  static int countColour(int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += pixel(x, y) == colour;
    return n;
  }

  // True when every pixel of the glyphs of the text at (x, y) has the colour (lines of the cross
  // may run between them).
  static bool showsText(int x, int y, std::string_view cp437, int colour) {
    platform::GraphicsSurface expected;
    expected.text(x, y, cp437, 1);
    int glyphPixels = 0;
    for (int yy = y; yy < y + 8; ++yy)
      for (int xx = x; xx < x + 8 * static_cast<int>(cp437.size()); ++xx) {
        if (expected.pixel(xx, yy) == 0) continue;
        ++glyphPixels;
        if (pixel(xx, yy) != colour) return false;
      }
    return glyphPixels > 0;
  }

  PlotBackend* backend = nullptr;
  std::vector<std::string> messages;
};

}  // namespace zk::test
