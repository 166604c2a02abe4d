// The display backend interface: what a terminal, a window or the headless test backend must do
// to show the text screen and deliver input. The toolkit never sees a backend; platform.cpp owns
// the one in use and routes the calls of platform.h to it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/text_screen.h"

namespace zk::platform {

using KeyCode = std::uint16_t;

class GraphicsDisplay;  // platform/graphics.h

struct InputEvent {
  enum class Kind { Key, Mouse, Resize };
  Kind kind = Kind::Key;
  KeyCode key = 0;
  // Mouse: position in text cells counted from 0, button bits 1 left, 2 right, 4 middle.
  int col = 0, row = 0, buttons = 0;
  // Resize: the new number of lines.
  int lines = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;
  // Number of text lines the backend offers (terminal height; ZK_LINES when headless).
  virtual int screenLines() = 0;
  // Shows the screen: only what changed since the last present needs to go out.
  virtual void present(const TextScreen& screen) = 0;
  // Collects waiting input without blocking.
  virtual void poll(std::deque<InputEvent>& out) = 0;
  // The idle wait: blocks up to timeoutMs (negative: without limit) until input arrives.
  // Returns false when the time ran out with nothing new.
  virtual bool wait(int timeoutMs, std::deque<InputEvent>& out) = 0;
  // Milliseconds of the clock the program sees (virtual when headless).
  virtual std::uint64_t nowMs() = 0;
  virtual void delayMs(int ms) = 0;
  virtual void tone(int /*hz*/, int /*ms*/) {}
  // Hands the terminal back in its normal state before a child runs, and takes it again.
  virtual void suspend() {}
  virtual void resume() {}
  // Final restore: undoes every terminal mode switched on, writes headless dumps. Idempotent.
  virtual void shutdown() {}
  virtual bool headless() const { return false; }
  virtual void setMousePosition(int /*col*/, int /*row*/) {}
  virtual bool mousePresent() const { return false; }
  // Where the graphics surface is shown while graphics is open (platform/graphics.h). The
  // default opens an SDL window of its own beside the text screen; false with the reason when
  // none can be opened. A backend may leave `display` empty: the picture stays in memory.
  virtual bool openGraphicsDisplay(std::unique_ptr<GraphicsDisplay>& display, std::string& error);
  // Whether a display for graphics could be opened now, without opening one (so a child program
  // that needs one is not started in vain); false with the reason. The default asks SDL.
  virtual bool graphicsDisplayAvailable(std::string& error);
};

// Null when standard input/output is not a terminal or the terminal cannot be set up.
std::unique_ptr<Backend> makeTerminalBackend();
std::unique_ptr<Backend> makeHeadlessBackend();

}  // namespace zk::platform
