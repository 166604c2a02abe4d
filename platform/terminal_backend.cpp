// Terminal backend: shows the text screen in the terminal the program runs in and reads its keys
// and mouse. The pieces: terminal_tty.* (raw mode, modes, signals), terminal_output.* (changed
// cells as ANSI sequences), term_keys.* (bytes to KeyCodes). This file ties them together: the
// idle wait, the Esc timeout, resizes, the too-small note, suspension for child programs.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "platform/term_keys.h"
#include "platform/terminal_output.h"
#include "platform/terminal_tty.h"

namespace zk::platform {

namespace {

constexpr int kMinLines = 25;
constexpr int kMinColumns = 80;
// A lone ESC is the Esc key when nothing follows within this time.
constexpr int kEscTimeoutMs = 50;
// How long start-up waits for the terminal's answer to the keyboard-protocol query.
constexpr int kQueryTimeoutMs = 500;

bool truecolorAnnounced() {
  const char* c = std::getenv("COLORTERM");
  if (!c) return false;
  const std::string v = c;
  return v == "truecolor" || v == "24bit";
}

class TerminalBackend final : public Backend {
 public:
  TerminalBackend() : renderer_(truecolorAnnounced()), start_(std::chrono::steady_clock::now()) {}

  bool start();

  const char* name() const override { return "terminal"; }
  int screenLines() override { return rows_; }
  void present(const TextScreen& screen) override;
  void poll(std::deque<InputEvent>& out) override;
  bool wait(int timeoutMs, std::deque<InputEvent>& out) override;
  std::uint64_t nowMs() override;
  void delayMs(int ms) override;
  void suspend() override;
  void resume() override;
  void shutdown() override;
  bool mousePresent() const override { return true; }

 private:
  void readAvailable();
  void decode(std::deque<InputEvent>& out);
  void handleSignals(std::deque<InputEvent>& out);
  bool waitReadable(int timeoutMs);
  void updateSize(std::deque<InputEvent>& out);
  void waitForUsableSize();
  void showTooSmallNote();
  void repaint();
  bool usable() const { return rows_ >= kMinLines && cols_ >= kMinColumns; }

  ScreenRenderer renderer_;
  DecoderState decoder_;
  std::string input_;
  std::uint64_t lastInputMs_ = 0;
  std::deque<InputEvent> held_;  // decoded while they could not be handed out
  const TextScreen* lastScreen_ = nullptr;
  int rows_ = kMinLines, cols_ = kMinColumns;
  bool suspended_ = false;
  bool starting_ = true;
  bool shutDown_ = false;
  bool kittyReply_ = false, attributesReply_ = false;
  std::chrono::steady_clock::time_point start_;
};

bool TerminalBackend::start() {
  if (!tty::open(STDIN_FILENO, STDOUT_FILENO)) return false;
  if (!tty::querySize(rows_, cols_)) {
    rows_ = kMinLines;
    cols_ = kMinColumns;
  }
  decoder_.eraseByte = tty::eraseByte();
  tty::enterProgramMode();

  // Kitty keyboard protocol: a "CSI ? flags u" reply before the device attributes means yes.
  tty::writeAll("\x1B[?u\x1B[c");
  const std::uint64_t until = nowMs() + kQueryTimeoutMs;
  while (!attributesReply_ && nowMs() < until) {
    waitReadable(static_cast<int>(until - nowMs()));
    readAvailable();
    decode(held_);
  }
  tty::setKeyboardProtocol(kittyReply_);

  if (!usable()) waitForUsableSize();
  starting_ = false;
  return true;
}

std::uint64_t TerminalBackend::nowMs() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count());
}

void TerminalBackend::delayMs(int ms) {
  const std::uint64_t until = nowMs() + static_cast<std::uint64_t>(ms > 0 ? ms : 0);
  for (std::uint64_t now = nowMs(); now < until; now = nowMs()) ::poll(nullptr, 0, static_cast<int>(until - now));
}

void TerminalBackend::present(const TextScreen& screen) {
  lastScreen_ = &screen;
  if (suspended_ || shutDown_ || !usable()) return;
  std::string out;
  renderer_.render(screen, rows_, out);
  if (!out.empty()) tty::writeAll(out);
}

void TerminalBackend::repaint() {
  renderer_.invalidate();
  if (lastScreen_) present(*lastScreen_);
}

// Waits until the terminal or the wake-up pipe is readable, or the time is up (negative: no
// limit). True when something is readable.
bool TerminalBackend::waitReadable(int timeoutMs) {
  struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {tty::wakeFd(), POLLIN, 0}};
  const int n = ::poll(fds, 2, timeoutMs);
  return n > 0;
}

void TerminalBackend::readAvailable() {
  for (;;) {
    struct pollfd fd = {STDIN_FILENO, POLLIN, 0};
    if (::poll(&fd, 1, 0) <= 0) return;
    if (fd.revents & (POLLERR | POLLNVAL)) break;
    char buf[4096];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n > 0) {
      input_.append(buf, static_cast<std::size_t>(n));
      lastInputMs_ = nowMs();
      if (static_cast<std::size_t>(n) < sizeof buf) return;
      continue;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    break;  // end of file or an error: the terminal is gone
  }
  tty::leaveProgramMode();
  std::fputs("Zelkoran: Terminal nicht mehr lesbar\n", stderr);
  endProgram(1);
}

void TerminalBackend::decode(std::deque<InputEvent>& out) {
  const std::size_t firstNew = out.size();
  std::size_t pos = 0;
  while (pos < input_.size()) {
    const bool flush = nowMs() - lastInputMs_ >= kEscTimeoutMs;
    const DecodeStep step = decodeTerminalInput(std::string_view(input_).substr(pos), decoder_, flush);
    if (step.status == DecodeStatus::NeedMore) break;
    pos += step.length == 0 ? 1 : step.length;
    if (step.status != DecodeStatus::Accepted) continue;
    const TermInput& in = step.input;
    switch (in.kind) {
      case TermInput::Kind::Key: {
        InputEvent e;
        e.kind = InputEvent::Kind::Key;
        e.key = in.key;
        out.push_back(e);
        break;
      }
      case TermInput::Kind::Mouse: {
        InputEvent e;
        e.kind = InputEvent::Kind::Mouse;
        e.col = in.col < TextScreen::kColumns ? in.col : TextScreen::kColumns - 1;
        e.row = in.row < rows_ ? in.row : rows_ - 1;
        e.buttons = in.buttons;
        // Motion reports pile up: of a run with the same buttons only the last position counts.
        if (out.size() > firstNew && out.back().kind == InputEvent::Kind::Mouse && out.back().buttons == e.buttons)
          out.back() = e;
        else
          out.push_back(e);
        break;
      }
      case TermInput::Kind::KittyFlagsReply:
        if (!attributesReply_) kittyReply_ = true;
        break;
      case TermInput::Kind::DeviceAttributesReply:
        attributesReply_ = true;
        break;
      case TermInput::Kind::None:
        break;
    }
  }
  input_.erase(0, pos);
}

void TerminalBackend::updateSize(std::deque<InputEvent>& out) {
  int rows = rows_, cols = cols_;
  if (!tty::querySize(rows, cols)) return;
  const int oldRows = rows_;
  const bool changed = rows != rows_ || cols != cols_;
  rows_ = rows;
  cols_ = cols;
  if (!usable()) waitForUsableSize();
  if (changed) {
    if (rows_ != oldRows) {
      InputEvent e;
      e.kind = InputEvent::Kind::Resize;
      e.lines = rows_;
      out.push_back(e);
    }
    repaint();
  }
}

void TerminalBackend::handleSignals(std::deque<InputEvent>& out) {
  const tty::SignalFlags f = tty::takeSignals();
  if (f.continued && !suspended_ && !shutDown_) {
    tty::enterProgramMode();
    renderer_.forgetTerminalState();
    updateSize(out);
    repaint();
  } else if (f.resized && !suspended_ && !shutDown_) {
    updateSize(out);
  }
}

void TerminalBackend::showTooSmallNote() {
  char size[80];
  std::snprintf(size, sizeof size, " (jetzt %d Spalten, %d Zeilen).", cols_, rows_);
  const std::string note = toUtf8(cp("Das Terminal ist zu klein") + size + "\r\n" +
                                  cp("Zelkoran braucht mindestens 80 Spalten und 25 Zeilen; bitte vergrößern."));
  tty::writeAll("\x1B[0m\x1B[2J\x1B[H\x1B[?25l\x1B[?7h");  // wrapped for a narrow terminal
  tty::writeAll(note);
  tty::writeAll("\x1B[?7l");
  renderer_.invalidate();
  renderer_.forgetTerminalState();
}

// Shows the note and waits for the terminal to grow; keys typed meanwhile are kept. At start-up
// Esc or Ctrl+C gives up.
void TerminalBackend::waitForUsableSize() {
  while (!usable()) {
    showTooSmallNote();
    waitReadable(-1);
    const tty::SignalFlags f = tty::takeSignals();
    if (f.continued) tty::enterProgramMode();
    if (!tty::querySize(rows_, cols_)) return;
    readAvailable();
    const std::size_t before = held_.size();
    decode(held_);
    if (starting_) {
      for (std::size_t i = before; i < held_.size(); ++i) {
        if (held_[i].kind == InputEvent::Kind::Key && (held_[i].key == 0x011B || held_[i].key == 0x2E03)) {
          tty::leaveProgramMode();
          std::fputs("Zelkoran: Terminal zu klein (mindestens 80 Spalten und 25 Zeilen)\n", stderr);
          std::_Exit(1);
        }
      }
    }
  }
  renderer_.invalidate();
}

void TerminalBackend::poll(std::deque<InputEvent>& out) {
  if (suspended_ || shutDown_) return;
  // A resize handled here may wait for a usable size and hold the keys typed meanwhile: they
  // go out in this poll, so the program shows them as soon as the terminal is big enough.
  handleSignals(out);
  while (!held_.empty()) {
    out.push_back(held_.front());
    held_.pop_front();
  }
  readAvailable();
  decode(out);
}

bool TerminalBackend::wait(int timeoutMs, std::deque<InputEvent>& out) {
  const std::size_t before = out.size();
  poll(out);
  if (out.size() > before || suspended_ || shutDown_) return out.size() > before;
  const std::uint64_t until = timeoutMs < 0 ? 0 : nowMs() + static_cast<std::uint64_t>(timeoutMs);
  for (;;) {
    int t = -1;
    if (timeoutMs >= 0) {
      const std::uint64_t now = nowMs();
      if (now >= until) return false;
      t = static_cast<int>(until - now);
    }
    if (!input_.empty()) {  // an unfinished sequence: decide about it after the Esc timeout
      const std::uint64_t waited = nowMs() - lastInputMs_;
      const int left = waited >= kEscTimeoutMs ? 0 : static_cast<int>(kEscTimeoutMs - waited);
      t = t < 0 ? left : (left < t ? left : t);
    }
    waitReadable(t);
    poll(out);
    if (out.size() > before) return true;
  }
}

void TerminalBackend::suspend() {
  if (suspended_ || shutDown_) return;
  suspended_ = true;
  tty::leaveProgramMode();
  tty::setChildRunning(true);
}

void TerminalBackend::resume() {
  if (!suspended_ || shutDown_) return;
  suspended_ = false;
  tty::setChildRunning(false);
  tty::enterProgramMode();
  renderer_.forgetTerminalState();
  input_.clear();
  std::deque<InputEvent> events;
  tty::takeSignals();
  updateSize(events);
  for (const auto& e : events) held_.push_back(e);
  repaint();
}

void TerminalBackend::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  tty::leaveProgramMode();
}

}  // namespace

std::unique_ptr<Backend> makeTerminalBackend() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return nullptr;
  auto backend = std::make_unique<TerminalBackend>();
  if (!backend->start()) return nullptr;
  return backend;
}

}  // namespace zk::platform
