// The toolkit's mouse; see mouse.h. Presses come from the platform's press record
// (takeMousePress), so a click whose press and release were both taken in by some other poll
// (ReadPosition, keyAvailable) is still seen.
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
  platform::MouseState more;
  for (;;) {
    const bool keyWaiting = platform::keyAvailable();
    if (platform::takeMousePress(more)) seen |= more.buttons;
    if (buttonsNow() == 0 || keyWaiting) break;
    platform::waitInput(kPollIdleMs);
    if (platform::takeMousePress(more)) seen |= more.buttons;
  }
  return seen;
}

int pollOnce() {
  platform::keyAvailable();  // moves the mouse state on, whatever mode the keys come in
  const bool key = keyAvailable();
  platform::MouseState press;
  bool pressed = platform::takeMousePress(press);
  if (!pressed && buttonsNow() != 0) {  // held down since before the last poll
    press = platform::peekMouseState();
    pressed = true;
  }
  int kind = key ? kEventKey : 0;
  if (pressed) {
    kind |= kEventClick;
    notePosition(press);
    mouse().buttons = waitForRelease(press.buttons);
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
