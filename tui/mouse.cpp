// The toolkit's mouse; see mouse.h. Each platform poll moves the mouse state on by at most one
// press or release, so the state is read (peekMouseState) after every call that polls, and a
// click is never lost between a press and its release.
#include "tui/mouse.h"

#include "platform/platform.h"
#include "tui/key_input.h"

namespace zk::tui {

namespace {

// The idle wait of an empty poll: short enough for a pointer that follows the mouse.
constexpr int kPollIdleMs = 20;

int buttonsNow() { return platform::peekMouseState().buttons; }

void notePosition(const platform::MouseState& s) {
  MouseInfo& m = mouse();
  m.prevLine = m.line;
  m.prevColumn = m.column;
  m.line = s.row + 1;
  m.column = s.col + 1;
}

// Waits until every button is up; returns all buttons seen down meanwhile. A key that arrives
// while a button is held ends the wait, so a lost release never holds the program up.
int waitForRelease(int buttons) {
  int seen = buttons;
  while (buttonsNow() != 0) {
    const bool keyWaiting = platform::keyAvailable();
    seen |= buttonsNow();
    if (buttonsNow() == 0 || keyWaiting) break;
    platform::waitInput(kPollIdleMs);
    seen |= buttonsNow();
  }
  return seen;
}

int pollOnce() {
  platform::keyAvailable();  // moves the mouse state on, whatever mode the keys come in
  platform::MouseState s = platform::peekMouseState();
  const bool key = keyAvailable();
  if (s.buttons == 0) s = platform::peekMouseState();
  int kind = key ? kEventKey : 0;
  if (s.buttons != 0) {
    kind |= kEventClick;
    notePosition(s);
    mouse().buttons = waitForRelease(s.buttons);
  }
  return kind;
}

}  // namespace

MouseInfo& mouse() {
  static MouseInfo m;
  return m;
}

void ResetMouse() {
  MouseInfo& m = mouse();
  m = MouseInfo{};
  m.present = platform::mousePresent();
}

void SetIdleHook(std::function<void()> hook) { mouse().idleHook = std::move(hook); }

void ShowPointer() {
  MouseInfo& m = mouse();
  if (m.present && !m.pointerShown) m.pointerShown = true;
}

void HidePointer() {
  MouseInfo& m = mouse();
  if (m.present && m.pointerShown) m.pointerShown = false;
}

void ReadPosition(int& column, int& line, int& buttons) {
  const platform::MouseState s = platform::mouseState();
  notePosition(s);
  column = mouse().column;
  line = mouse().line;
  buttons = s.buttons;
}

void SetPosition(int column, int line) {
  platform::setMousePosition(column - 1, line - 1);
  MouseInfo& m = mouse();
  m.prevLine = m.line;
  m.prevColumn = m.column;
  m.line = line;
  m.column = column;
}

bool PollEvent(int& kind) {
  if (mouse().idleHook) mouse().idleHook();
  kind = pollOnce();
  if (kind == 0) {
    platform::waitInput(kPollIdleMs);
    kind = pollOnce();
  }
  return kind != 0;
}

}  // namespace zk::tui
