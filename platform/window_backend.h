// SDL2 windows: the `window` backend (text screen drawn with the 8 x 16 font, the graphics
// surface while graphics is on, keys and mouse from SDL) and the graphics window that the
// terminal backend opens beside the terminal. SDL's video driver is chosen here, never left to
// SDL: x11 when DISPLAY is set, wayland only when WAYLAND_DISPLAY is set, offscreen only for
// headless runs; a driver of offscreen or dummy outside a headless run means "no display".
// Key events are translated by sdl_keys.*.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/graphics.h"

namespace zk::platform {

// The video driver for this run ("" = the one SDL_VIDEODRIVER names). Pure, for tests.
struct SdlDriverChoice {
  std::string driver;
  bool explicitByUser = false;
};
SdlDriverChoice chooseSdlDriver(bool headlessRun, const char* sdlVideoDriver, const char* display,
                                const char* waylandDisplay);
// False for the drivers that show nothing (offscreen, dummy) outside headless runs.
bool driverShowsWindows(std::string_view currentDriver, bool headlessRun);

// A window of its own for the graphics surface (terminal backend; headless runs with
// SDL_VIDEODRIVER=offscreen, where it is the path the PNG snapshot is read back from). Null, with
// SDL's error text, when no window can be opened.
std::unique_ptr<GraphicsDisplay> makeSdlGraphicsWindow(bool headlessRun, std::string& error);
// Whether SDL finds a video driver that shows windows; false with the reason. Opens nothing.
bool sdlVideoAvailable(bool headlessRun, std::string& error);

// The `window` backend; null (with the reason on standard error) when SDL cannot open a window.
std::unique_ptr<Backend> makeWindowBackend();
// The same backend in an invisible window of SDL's offscreen driver, for tests; lines as
// ZK_LINES would give them. Null with SDL's error text when it cannot be opened.
std::unique_ptr<Backend> makeOffscreenWindowBackend(int lines, std::string& error);

}  // namespace zk::platform
