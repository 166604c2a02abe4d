// The status line and who draws it now: the main loop, the matrix view and the Kennwerte display
// each own it while they run (StatusLineOwner), so that a resize, the end of a simulation and the
// messages of the graphics can draw the right one again. The texts themselves are their owners'.
#pragma once

#include <functional>

namespace zk::tui {

// Draws the owner's status line and returns the screen line it stands on.
using StatusLineDrawer = std::function<int()>;

// Makes `drawer` the status line's owner for as long as it lives; the one before comes back.
class StatusLineOwner {
 public:
  explicit StatusLineOwner(StatusLineDrawer drawer);
  ~StatusLineOwner();
  StatusLineOwner(const StatusLineOwner&) = delete;
  StatusLineOwner& operator=(const StatusLineOwner&) = delete;

 private:
  StatusLineDrawer previous_;
};

// Draws the owner's status line (nothing when there is none) and remembers where it stands
// and what it shows.
void RedrawStatusLine();

// After a resize: the status line drawn last, where it still stands unchanged and now lies
// inside the text window above the new one, is handed to `clearOld` (its line number); then
// the status line is drawn again, on the line its owner now gives.
void RedrawStatusLineAfterResize(const std::function<void(int line)>& clearOld);

}  // namespace zk::tui
