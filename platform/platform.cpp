// Routes the platform calls to the backend in use and keeps what is common to all backends:
// the screen, the pushed-key queue, the event queue, the mouse state and the present rate limit.
#include "platform/platform.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/graphics.h"
#include "platform/window_backend.h"

namespace zk::platform {

namespace {

// Keeps the one backend and the input state that stands between it and the program. Polls and
// waits append to a single event queue; mouse and resize events are then folded into the state,
// while keys stay queued until readKey takes them, after any pushed keys. Output is rate-limited
// by present and forced out before an idle wait or a delay. Asking for the backend starts the
// platform if needed, and useBackend resets the queues for a new one.
struct PlatformState {
  std::unique_ptr<Backend> backend;
  TextScreen screen{25};
  std::deque<KeyCode> pushed;
  std::deque<InputEvent> events;
  MouseState mouse;
  MouseState press;  // the first press since takeMousePress, with every button pressed since
  bool pressed = false;
  std::uint64_t lastPresentMs = 0;
  bool presentPending = false;
  bool shutDown = false;
  std::function<void(int)> resizeHandler;
  KeyLineDecoder decoder;
};

// Made on first use, since start-up code elsewhere may call the platform before this file's
// statics exist. Every platform call asks for it, the idle polls of a menu dozens of times each:
// the check of `made` is inlined, the making is not.
PlatformState* made = nullptr;
[[gnu::noinline]] PlatformState& makeState() {
  static PlatformState s;
  made = &s;
  return s;
}
inline PlatformState& state() { return made ? *made : makeState(); }

constexpr std::uint64_t kMinPresentIntervalMs = 16;

void atExitShutdown() { shutdownPlatform(); }

void applyResize(int lines) {
  auto& s = state();
  if (lines < 25) lines = 25;
  // An unchanged size does not reach the handler, and when the handler runs the screen already has
  // its new size.
  if (lines == s.screen.lines()) return;
  s.screen.resize(lines);
  if (s.resizeHandler) s.resizeHandler(lines);
}

// Moves mouse and resize events into the platform state; keys stay queued in order.
void absorbNonKeyEvents() {
  auto& s = state();
  for (auto it = s.events.begin(); it != s.events.end();) {
    if (it->kind == InputEvent::Kind::Mouse) {
      s.mouse = {it->col, it->row, it->buttons};
      if (it->buttons != 0) {
        // The position stays that of the first press while buttons add up: left at column 10, then
        // left and right at column 12, gives column 10 with buttons 3.
        if (!s.pressed) s.press = s.mouse;
        s.press.buttons |= it->buttons;
        s.pressed = true;
      }
      it = s.events.erase(it);
      // A press or release must be seen before the next one changes the state again.
      if (it != s.events.end() && it->kind == InputEvent::Kind::Mouse) break;
    } else if (it->kind == InputEvent::Kind::Resize) {
      // Copied first because erase invalidates the iterator. The resize handler runs inside this
      // loop, so it must not poll or change the event queue.
      const int lines = it->lines;
      it = s.events.erase(it);
      applyResize(lines);
    } else {
      ++it;
    }
  }
}

bool keyQueued() {
  for (const auto& e : state().events)
    if (e.kind == InputEvent::Kind::Key) return true;
  return false;
}

bool eventQueued() { return !state().events.empty(); }

}  // namespace

void useBackend(std::unique_ptr<Backend> backend) {
  auto& s = state();
  // The old backend is shut down before it is destroyed. The new one must not be null, as its line
  // count sizes the fresh, empty screen below.
  if (s.backend) s.backend->shutdown();
  s.backend = std::move(backend);
  s.pushed.clear();
  s.events.clear();
  s.mouse = {};
  s.pressed = false;
  s.shutDown = false;
  s.screen = TextScreen(s.backend->screenLines());
}

void initPlatform() {
  auto& s = state();
  // The exit handler is registered once, however often the platform is started again.
  static bool registered = false;
  if (!registered) {
    std::atexit(atExitShutdown);
    registered = true;
  }
  const char* display = std::getenv("ZK_DISPLAY");
  const std::string choice = display ? display : "";
  std::unique_ptr<Backend> chosen;
  if (choice == "window") chosen = makeWindowBackend();
  // A window that cannot be made falls back to the terminal. An unset or unknown choice takes the
  // terminal only when both standard input and output are terminals.
  if (!chosen && choice != "headless" && (choice == "terminal" || choice == "window" || (isatty(0) && isatty(1))))
    chosen = makeTerminalBackend();
  if (!chosen) chosen = makeHeadlessBackend();
  useBackend(std::move(chosen));
  (void)s;
}

void shutdownPlatform() {
  auto& s = state();
  if (s.shutDown || !s.backend) return;
  // Set first, so the exit handler that std::exit runs after endProgram returns at once. The
  // present must precede the backend's shutdown, since the headless backend writes out the text
  // kept there.
  s.shutDown = true;
  s.backend->present(s.screen);
  s.backend->shutdown();
}

void endProgram(int code) {
  shutdownPlatform();
  std::exit(code);
}

Backend& backend() {
  auto& s = state();
  if (!s.backend) initPlatform();
  return *s.backend;
}

const char* backendName() { return backend().name(); }

// Unlike backend(), this does not start the platform; text drawn before the start is lost when
// useBackend replaces the screen.
TextScreen& screen() { return state().screen; }

void present(bool force) {
  auto& s = state();
  Backend& b = backend();
  const std::uint64_t now = b.nowMs();
  // After a show at 100 ms, a call at 110 is only marked pending and one at 116 goes through. Zero
  // means nothing has been shown yet, which is why a show at clock 0 is stored as 1.
  if (!force && now - s.lastPresentMs < kMinPresentIntervalMs && s.lastPresentMs != 0) {
    s.presentPending = true;
    return;
  }
  s.lastPresentMs = now == 0 ? 1 : now;
  s.presentPending = false;
  b.present(s.screen);
}

namespace {

// The backend's input and that of a graphics window of its own.
void pollAll(std::deque<InputEvent>& events) {
  backend().poll(events);
  pollGraphicsInput(events);
}

// The backend's idle wait; with a graphics window beside the terminal both are watched, in
// short slices (the virtual clock of a headless run is not sliced).
void waitAll(Backend& b, int timeoutMs, std::deque<InputEvent>& events) {
  if (!graphicsHasOwnInput() || b.headless()) {
    b.wait(timeoutMs, events);
    pollGraphicsInput(events);
    return;
  }
  constexpr int kSliceMs = 10;
  int remaining = timeoutMs;
  for (;;) {
    pollGraphicsInput(events);
    if (!events.empty()) return;
    // A timeout of 25 ms runs as slices of 10, 10 and 5; a negative one stays negative and loops
    // until an event comes.
    const int slice = remaining < 0 ? kSliceMs : std::min(kSliceMs, remaining);
    if (b.wait(slice, events) || !events.empty()) return;
    if (remaining >= 0 && (remaining -= slice) <= 0) return;
  }
}

}  // namespace

bool keyAvailable() {
  auto& s = state();
  if (!s.pushed.empty()) return true;
  pollAll(s.events);
  absorbNonKeyEvents();
  return keyQueued();
}

bool waitInput(int timeoutMs) {
  auto& s = state();
  if (!s.pushed.empty()) return true;
  Backend& b = backend();
  pollAll(s.events);
  if (!eventQueued()) {
    present(true);
    presentGraphics(true);
    waitAll(b, timeoutMs, s.events);
  }
  // Noted before absorbing, which may remove the very event that ended the wait; a mouse event
  // alone would otherwise be reported as nothing.
  const bool any = eventQueued();
  absorbNonKeyEvents();
  return any || keyQueued();
}

KeyCode readKey() {
  auto& s = state();
  for (;;) {
    if (!s.pushed.empty()) {
      const KeyCode k = s.pushed.front();
      s.pushed.pop_front();
      return k;
    }
    absorbNonKeyEvents();
    if (!s.events.empty() && s.events.front().kind == InputEvent::Kind::Key) {
      const KeyCode k = s.events.front().key;
      s.events.pop_front();
      return k;
    }
    // Waiting with a key already queued could block needlessly. For press, release, key, the
    // absorb above takes the press, the one below takes the release, and the next round returns
    // the key.
    if (!keyQueued()) waitInput(-1);
    // A key behind a mouse event: let the mouse state move on so the key is reached.
    if (!s.events.empty() && s.events.front().kind != InputEvent::Kind::Key) absorbNonKeyEvents();
  }
}

void pushKey(KeyCode key) { state().pushed.push_back(key); }
bool pushedKeyPending() { return !state().pushed.empty(); }
bool takePushedKey(KeyCode& key) {
  auto& s = state();
  if (s.pushed.empty()) return false;
  key = s.pushed.front();
  s.pushed.pop_front();
  return true;
}

bool mousePresent() { return backend().mousePresent(); }
MouseState mouseState() {
  auto& s = state();
  pollAll(s.events);
  absorbNonKeyEvents();
  return s.mouse;
}
MouseState peekMouseState() { return state().mouse; }
bool takeMousePress(MouseState& press) {
  auto& s = state();
  if (!s.pressed) return false;
  press = s.press;
  s.pressed = false;
  s.press = {};
  return true;
}
void setMousePosition(int col, int row) {
  state().mouse.col = col;
  state().mouse.row = row;
  backend().setMousePosition(col, row);
}

std::uint64_t nowMs() { return backend().nowMs(); }
// Multiplying before dividing keeps the fraction of 18.2: 1000 ms gives 18 ticks and 10000 ms
// gives 182.
std::uint32_t ticks() { return static_cast<std::uint32_t>(backend().nowMs() * 182 / 10000); }
void delayMs(int ms) {
  // Keeps negative values from the backend; the headless clock would turn them into a huge
  // unsigned step.
  if (ms <= 0) return;
  if (state().presentPending) present(true);
  presentGraphics(true);
  backend().delayMs(ms);
}
void tone(int hz, int ms) { backend().tone(hz, ms); }

void suspendScreen() { backend().suspend(); }
void resumeScreen() {
  backend().resume();
  // Forced, because the child may have written over the terminal and the rate limit could put the
  // redraw off.
  present(true);
}

void setResizeHandler(std::function<void(int)> handler) { state().resizeHandler = std::move(handler); }

// Kept in the platform state rather than the backend, so it survives useBackend. Until it is set,
// the headless backend skips key lines.
void setKeyLineDecoder(KeyLineDecoder decoder) { state().decoder = std::move(decoder); }
const KeyLineDecoder& keyLineDecoder() { return state().decoder; }

}  // namespace zk::platform
