// Test backend for the screen-model and key-layer tests: a queue of input steps, each handed
// out at one idle wait (as a person types), on a virtual clock. A step is a key, a mouse state,
// a resize, or several keys typed ahead together.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"

namespace zk::test {

class EventBackend : public platform::Backend {
 public:
  explicit EventBackend(int lines = 25) : lines_(lines) {}

  const char* name() const override { return "events"; }
  int screenLines() override { return lines_; }
  void present(const platform::TextScreen&) override { ++presents; }
  void poll(std::deque<platform::InputEvent>&) override {}
  bool wait(int timeoutMs, std::deque<platform::InputEvent>& out) override {
    ++waits;
    if (steps_.empty()) {
      clockMs_ += timeoutMs < 0 ? 1000 : static_cast<std::uint64_t>(timeoutMs);
      return false;
    }
    for (const auto& e : steps_.front()) out.push_back(e);
    steps_.pop_front();
    clockMs_ += 1;
    return true;
  }
  std::uint64_t nowMs() override { return clockMs_; }
  void delayMs(int ms) override { clockMs_ += static_cast<std::uint64_t>(ms); }
  bool headless() const override { return true; }
  bool mousePresent() const override { return true; }

  void key(platform::KeyCode k) { steps_.push_back({keyEvent(k)}); }
  void typedAhead(std::initializer_list<platform::KeyCode> keys) {
    std::vector<platform::InputEvent> step;
    for (auto k : keys) step.push_back(keyEvent(k));
    steps_.push_back(step);
  }
  // Mouse at column/line from 1 with these buttons held (1 left, 2 right).
  void mouse(int column, int line, int buttons) {
    platform::InputEvent e;
    e.kind = platform::InputEvent::Kind::Mouse;
    e.col = column - 1;
    e.row = line - 1;
    e.buttons = buttons;
    steps_.push_back({e});
  }
  // Press and release arriving together, as a terminal often sends them.
  void click(int column, int line, int buttons) {
    mouse(column, line, buttons);
    mouse(column, line, 0);
    auto release = steps_.back();
    steps_.pop_back();
    steps_.back().insert(steps_.back().end(), release.begin(), release.end());
  }
  void resize(int lines) {
    lines_ = lines;
    platform::InputEvent e;
    e.kind = platform::InputEvent::Kind::Resize;
    e.lines = lines;
    steps_.push_back({e});
  }
  bool used() const { return steps_.empty(); }

  int waits = 0, presents = 0;

 private:
  static platform::InputEvent keyEvent(platform::KeyCode k) {
    platform::InputEvent e;
    e.kind = platform::InputEvent::Kind::Key;
    e.key = k;
    return e;
  }

  int lines_;
  std::deque<std::vector<platform::InputEvent>> steps_;
  std::uint64_t clockMs_ = 0;
};

// Installs a fresh EventBackend (owned by the platform) and returns it.
inline EventBackend& useEvents(int lines = 25) {
  auto b = std::make_unique<EventBackend>(lines);
  EventBackend& ref = *b;
  platform::useBackend(std::move(b));
  return ref;
}

}  // namespace zk::test
