// What the screen benchmarks share: a headless backend whose present() turns the changed cells
// into the terminal's byte stream (what the terminal backend writes) and whose idle wait
// delivers keys from a script, timing each key from its arrival to the next present; and the
// quiet start every benchmark uses, with the messages answered at once.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "platform/terminal_output.h"
#include "tui/colours.h"
#include "tui/key_input.h"
#include "tui/messages.h"
#include "tui/screen.h"
#include "tui/stacks.h"

namespace zk::bench {

using Clock = std::chrono::steady_clock;

class RenderingBackend : public platform::HeadlessBackend {
 public:
  explicit RenderingBackend(int lines) : HeadlessBackend("", "", lines), lines_(lines) {}

  void present(const platform::TextScreen& screen) override {
    out_.clear();
    renderer_.render(screen, lines_, out_);
    bytesOut_ += out_.size();
    if (timing_) {
      keyToScreen_ += Clock::now() - keyArrived_;
      ++keysTimed_;
      timing_ = false;
    }
  }
  void poll(std::deque<platform::InputEvent>&) override {}
  bool wait(int, std::deque<platform::InputEvent>& out) override {
    if (keys_.empty()) return false;
    platform::InputEvent e;
    e.key = keys_.front();
    keys_.pop_front();
    out.push_back(e);
    timing_ = true;
    keyArrived_ = Clock::now();
    return true;
  }

  void typeKey(platform::KeyCode key) { keys_.push_back(key); }
  // A key that ended the view is followed by no present: it is not timed.
  void dropOpenTiming() { timing_ = false; }
  // The next present sends every cell, as after a clear of the terminal.
  void invalidate() { renderer_.invalidate(); }
  Clock::duration keyToScreen() const { return keyToScreen_; }
  long keysTimed() const { return keysTimed_; }
  std::size_t bytesOut() const { return bytesOut_; }

 private:
  int lines_;
  platform::ScreenRenderer renderer_{true};
  std::string out_;
  std::deque<platform::KeyCode> keys_;
  bool timing_ = false;
  Clock::time_point keyArrived_;
  Clock::duration keyToScreen_{};
  long keysTimed_ = 0;
  std::size_t bytesOut_ = 0;
};

// Installs the backend and the toolkit; every message is answered at once.
template <class B = platform::HeadlessBackend, class... Args>
B& QuietStart(Args&&... args) {
  auto owned = std::make_unique<B>(std::forward<Args>(args)...);
  B& b = *owned;
  platform::useBackend(std::move(owned));
  tui::InitVideoInfo();
  tui::InitColours(false);
  tui::InitStacks();
  tui::InitKeyInput();
  tui::setMessageObserver([](std::string_view) {});
  return b;
}

}  // namespace zk::bench
