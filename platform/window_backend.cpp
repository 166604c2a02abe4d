// SDL2 windows; see window_backend.h. SdlWindow owns one window and its SDL video
// subsystem reference: it paints 16-colour pictures into the window surface and turns SDL events
// into InputEvents (keys through sdl_keys.*). GraphicsWindow and WindowBackend are built on it.
// SDL2 itself is loaded here when a window is first wanted, not by every start of a program.
#include "platform/window_backend.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/bitmap_font.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/sdl_keys.h"

namespace zk::platform {

// Shows text screens and 16-colour pictures in SDL windows and turns SDL's keyboard and mouse
// events into input events. Every window starts through startSdlVideo, which loads the library,
// picks a driver and takes a reference on the video subsystem that must be given back once. A
// window serves either as a graphics display beside another backend or as a whole backend that
// switches between text and graphics. Graphics surfaces are kept by address and read again for a
// repaint, so they must outlive their use here.
SdlDriverChoice chooseSdlDriver(bool headlessRun, const char* sdlVideoDriver, const char* display,
                                const char* waylandDisplay) {
  // A variable that is set but empty counts as not set.
  auto set = [](const char* v) { return v && *v; };
  if (headlessRun) return {"offscreen", false};
  // The empty name tells startSdlVideo to take the driver from SDL_VIDEODRIVER itself.
  if (set(sdlVideoDriver)) return {"", true};
  // X11 goes first: with both DISPLAY and WAYLAND_DISPLAY set, the choice is "x11".
  if (set(display)) return {"x11", false};
  if (set(waylandDisplay)) return {"wayland", false};
  return {"x11", false};  // fails with SDL's own text ("x11 not available")
}

bool driverShowsWindows(std::string_view currentDriver, bool headlessRun) {
  if (headlessRun) return true;
  // These two drivers start without error but put nothing on a display, so a successful start
  // alone does not prove that the user will see a window.
  return currentDriver != "offscreen" && currentDriver != "dummy";
}

namespace {

// The window is named after the program ("zk(anim)", "zelkoran").
std::string windowTitle() {
  const std::string name = toUtf8(programFileName());  // SDL takes UTF-8
  return name.empty() ? "zelkoran" : name;
}

// The SDL functions used here. SDL's library needs some sixty others (X11, Wayland, sound),
// whose loading cost every start of the programs about 3 ms, windows or none; so it is opened
// with the first window instead, and its functions looked up once. startSdlVideo is the only way
// to a window: every call below comes after it has loaded them.
#define ZK_SDL_FUNCTIONS(X)                                                                           \
  X(SDL_SetHint) X(SDL_SetHintWithPriority) X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_GetError)  \
  X(SDL_GetCurrentVideoDriver) X(SDL_CreateWindow) X(SDL_DestroyWindow) X(SDL_StartTextInput)         \
  X(SDL_GetWindowSize) X(SDL_SetWindowSize) X(SDL_GetWindowSurface) X(SDL_CreateRGBSurfaceWithFormatFrom) \
  X(SDL_SetPaletteColors) X(SDL_FillRect) X(SDL_MapRGB) X(SDL_UpperBlit) X(SDL_FreeSurface)            \
  X(SDL_UpdateWindowSurface) X(SDL_ConvertSurfaceFormat) X(SDL_PollEvent) X(SDL_WaitEventTimeout)     \
  X(SDL_Delay)

// The function list expands to one pointer per name, typed from SDL's own declaration, so calls
// through sdl() are checked like direct ones. A further SDL function needs only an entry in the
// list.
struct SdlLibrary {
#define ZK_SDL_POINTER(name) decltype(&::name) name = nullptr;
  ZK_SDL_FUNCTIONS(ZK_SDL_POINTER)
#undef ZK_SDL_POINTER
  std::string failure;  // empty when every function was found
};

const SdlLibrary& sdl() {
  // The static is initialised once, at the first call, and keeps a failure too: a library that
  // could not be loaded is not tried again in this process.
  static const SdlLibrary library = [] {
    SdlLibrary l;
    void* handle = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = ::dlerror();
      l.failure = why ? why : "libSDL2-2.0.so.0 not found";
      return l;
    }
// Expands to one lookup per listed function; the first missing one ends the loading and is named
// in the failure text.
#define ZK_SDL_LOOKUP(name)                                                    \
  l.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name));        \
  if (!l.name) {                                                               \
    l.failure = "libSDL2-2.0.so.0 without " #name;                             \
    return l;                                                                  \
  }
    ZK_SDL_FUNCTIONS(ZK_SDL_LOOKUP)
#undef ZK_SDL_LOOKUP
    return l;
  }();
  return library;
}

// Starts SDL's video subsystem (reference-counted by SDL) with our driver choice.
bool startSdlVideo(bool headlessRun, std::string& error) {
  // This must come before any call through the pointers, which may be null after a failure.
  if (!sdl().failure.empty()) {
    error = sdl().failure;
    return false;
  }
  const SdlDriverChoice choice = chooseSdlDriver(headlessRun, std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"),
                                                 std::getenv("WAYLAND_DISPLAY"));
  sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the terminal backend owns the signals
  // Our choice overrides SDL_VIDEODRIVER; the user's own choice replaces an earlier one of ours.
  const char* driver = choice.driver.empty() ? std::getenv("SDL_VIDEODRIVER") : choice.driver.c_str();
  sdl().SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
  if (sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = sdl().SDL_GetError();
    return false;
  }
  const char* current = sdl().SDL_GetCurrentVideoDriver();
  if (!driverShowsWindows(current ? current : "", headlessRun)) {
    error = std::string("no display (SDL video driver ") + (current ? current : "none") + ")";
    // The caller takes a false result to mean that it holds no reference, so the one just taken is
    // given back here.
    sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

// The window and the subsystem reference are tracked apart, because opening can fail between the
// two. Copying is ruled out since two owners would release both twice.
class SdlWindow {
 public:
  SdlWindow() = default;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow() { close(); }

  bool open(const std::string& title, int width, int height, bool headlessRun, std::string& error) {
    if (!startSdlVideo(headlessRun, error)) return false;
    // Set before the window is created, so that close() also gives the reference back when
    // creation fails.
    videoStarted_ = true;
    window_ = sdl().SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    if (!window_) {
      // Read before close(), whose SDL calls could replace the error text.
      error = sdl().SDL_GetError();
      close();
      return false;
    }
    // Typed characters arrive as SDL_TEXTINPUT events, which SDL sends only while text input is
    // on.
    sdl().SDL_StartTextInput();
    return true;
  }

  // The window goes before the subsystem it belongs to. Both fields are reset, so a second call,
  // such as the destructor's after shutdown(), does nothing; on a window never opened no SDL
  // function is touched and the library is not loaded.
  void close() {
    if (window_) sdl().SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_) sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
  }

  void setSize(int width, int height) {
    int w = 0, h = 0;
    sdl().SDL_GetWindowSize(window_, &w, &h);
    if (w != width || h != height) sdl().SDL_SetWindowSize(window_, width, height);
  }

  // Paints colour numbers through a 16-entry palette into the window and shows them.
  void showIndexed(const std::uint8_t* pixels, int width, int height, const Rgb8* palette) {
    // Fetched anew for each picture, because SDL drops the old surface when the window changes
    // size.
    SDL_Surface* target = sdl().SDL_GetWindowSurface(window_);
    if (!target) return;
    // SDL wraps the caller's pixels without copying them, and the blit only reads them, which
    // makes the const_cast harmless. One byte per pixel makes the row pitch equal to the width, so
    // rows must follow each other without gaps.
    SDL_Surface* source = sdl().SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels), width, height, 8,
                                                             width, SDL_PIXELFORMAT_INDEX8);
    if (!source) return;
    SDL_Color colours[16];
    // The palette must hold 16 entries, and pixel values must stay within 0..15 to use them.
    for (int i = 0; i < 16; ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b, 255};
    sdl().SDL_SetPaletteColors(source->format->palette, colours, 0, 16);
    // The picture is placed at the top left; where it is smaller than the window, the rest stays
    // black.
    sdl().SDL_FillRect(target, nullptr, sdl().SDL_MapRGB(target->format, 0, 0, 0));
    sdl().SDL_UpperBlit(source, nullptr, target, nullptr);
    // Frees SDL's wrapper only; the pixels still belong to the caller.
    sdl().SDL_FreeSurface(source);
    sdl().SDL_UpdateWindowSurface(window_);
  }

  // Reads back what was last painted into the window surface, as tightly packed RGB bytes. On
  // failure the output parameters keep their values.
  bool snapshot(std::vector<std::uint8_t>& rgb, int& width, int& height) {
    SDL_Surface* target = sdl().SDL_GetWindowSurface(window_);
    if (!target) return false;
    SDL_Surface* copy = sdl().SDL_ConvertSurfaceFormat(target, SDL_PIXELFORMAT_RGB24, 0);
    if (!copy) return false;
    width = copy->w;
    height = copy->h;
    rgb.resize(static_cast<std::size_t>(width) * height * 3);
    // Copied row by row because SDL may pad its rows: 10 pixels are 30 bytes of colour but can
    // take a pitch of 32.
    for (int y = 0; y < height; ++y)
      std::memcpy(rgb.data() + static_cast<std::size_t>(y) * width * 3,
                  static_cast<const std::uint8_t*>(copy->pixels) + static_cast<std::size_t>(y) * copy->pitch,
                  static_cast<std::size_t>(width) * 3);
    sdl().SDL_FreeSurface(copy);
    return true;
  }

  // Collects waiting events; mouse positions are divided by the cell size (1 x 1 for pixels).
  // Returns true when the window must be painted again (it was uncovered or resized).
  bool poll(std::deque<InputEvent>& out, int cellWidth, int cellHeight) {
    // The |= below still calls translate once repaint is true, so no event is lost.
    bool repaint = false;
    SDL_Event e;
    while (sdl().SDL_PollEvent(&e)) repaint |= translate(e, out, cellWidth, cellHeight);
    return repaint;
  }

  // Waits for one event, then collects whatever else is queued. A negative timeout waits at most
  // 1000 ms, so the caller regains control regularly. The result tells only whether input was
  // added: a key release or an uncovered window ends the wait early with false. repaint is only
  // ever switched on, so the caller must clear it first.
  bool wait(int timeoutMs, std::deque<InputEvent>& out, int cellWidth, int cellHeight, bool& repaint) {
    SDL_Event e;
    const std::size_t before = out.size();
    if (sdl().SDL_WaitEventTimeout(&e, timeoutMs < 0 ? 1000 : timeoutMs)) {
      repaint |= translate(e, out, cellWidth, cellHeight);
      repaint |= poll(out, cellWidth, cellHeight);
    }
    return out.size() != before;
  }

 private:
  // Appends the input an event stands for and returns whether the window needs painting, which
  // only window events can ask for.
  bool translate(const SDL_Event& e, std::deque<InputEvent>& out, int cellWidth, int cellHeight) {
    InputEvent ev;
    switch (e.type) {
      case SDL_KEYDOWN:
        ev.key = sdlKeyDown(keys_, e.key.keysym.scancode, e.key.keysym.mod);
        // A key code of 0 means that this press yields no input event here.
        if (ev.key != 0) out.push_back(ev);
        return false;
      case SDL_KEYUP:
        // A release queues nothing, but it updates the key state that later presses and text are
        // read with.
        sdlKeyUp(keys_, e.key.keysym.mod);
        return false;
      case SDL_TEXTINPUT:
        // One text event can carry several characters, and each becomes an event of its own.
        for (KeyCode k : sdlTextInput(keys_, e.text.text)) {
          ev.key = k;
          out.push_back(ev);
        }
        return false;
      case SDL_MOUSEMOTION:
        return mouse(e.motion.x, e.motion.y, buttons_, out, cellWidth, cellHeight);
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // Other buttons get bit 0, which leaves the button state as it was.
        const int bit = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2
                        : e.button.button == SDL_BUTTON_MIDDLE ? 4 : 0;
        // With left held (1), pressing right gives 1 | 2 = 3; releasing left then gives 3 & ~1 =
        // 2.
        const int buttons = e.type == SDL_MOUSEBUTTONDOWN ? (buttons_ | bit) : (buttons_ & ~bit);
        return mouse(e.button.x, e.button.y, buttons, out, cellWidth, cellHeight);
      }
      case SDL_WINDOWEVENT:
        return e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
      default:
        return false;  // closing the window is not a way out: the program has its own
    }
  }

  // Reports a mouse event only when the cell or the buttons changed. With 8 x 16 cells, x 17 and y
  // 40 are column 2, row 2; moving on to x 20 stays in that cell and adds nothing. The result is
  // always false, as the mouse never calls for a repaint.
  bool mouse(int x, int y, int buttons, std::deque<InputEvent>& out, int cellWidth, int cellHeight) {
    const int col = x / cellWidth, row = y / cellHeight;
    if (col == lastCol_ && row == lastRow_ && buttons == buttons_) return false;
    lastCol_ = col, lastRow_ = row, buttons_ = buttons;
    InputEvent ev;
    ev.kind = InputEvent::Kind::Mouse;
    ev.col = col, ev.row = row, ev.buttons = buttons;
    out.push_back(ev);
    return false;
  }

  SDL_Window* window_ = nullptr;
  bool videoStarted_ = false;
  SdlKeyState keys_;
  int buttons_ = 0, lastCol_ = -1, lastRow_ = -1;
};

// ---- the graphics window beside the terminal ----

class GraphicsWindow final : public GraphicsDisplay {
 public:
  bool open(bool headlessRun, std::string& error) {
    return window_.open(windowTitle(), GraphicsSurface::kWidth, GraphicsSurface::kHeight, headlessRun, error);
  }
  void show(const GraphicsSurface& surface) override {
    // Only the address is kept, so that poll can paint the surface again; the surface must stay
    // alive as long as poll is called.
    last_ = &surface;
    window_.showIndexed(surface.pixels(), GraphicsSurface::kWidth, GraphicsSurface::kHeight, surface.palette().data());
  }
  void poll(std::deque<InputEvent>& out) override {
    // A cell size of 1 x 1 makes the reported mouse positions pixels.
    if (window_.poll(out, 1, 1) && last_) show(*last_);
  }
  bool hasOwnInput() const override { return true; }
  bool snapshot(std::vector<std::uint8_t>& rgb, int& width, int& height) override {
    return window_.snapshot(rgb, width, height);
  }

 private:
  SdlWindow window_;
  const GraphicsSurface* last_ = nullptr;
};

// ---- the window backend ----

constexpr int kCellWidth = 8, kCellHeight = 16;

// One window with two modes, told apart by graphics_: null shows the stored text screen, otherwise
// the surface it points to. The mode also decides the unit of mouse positions, cells or pixels.
class WindowBackend final : public Backend {
 public:
  // Fewer than 25 lines are raised to 25. The clock behind nowMs() starts here and is steady, so
  // changes of the system time do not affect it.
  explicit WindowBackend(int lines) : lines_(lines < 25 ? 25 : lines), start_(std::chrono::steady_clock::now()) {}

  bool open(bool offscreen, std::string& error) { return window_.open(windowTitle(), width(), height(), offscreen, error); }

  const char* name() const override { return "window"; }
  int screenLines() override { return lines_; }
  void present(const TextScreen& screen) override {
    // A copy, because the window may have to be repainted long after the caller has changed its
    // screen. While graphics are shown the text is only stored, and appears when they end.
    lastScreen_ = screen;
    haveScreen_ = true;
    if (!graphics_) paintText();
  }
  void poll(std::deque<InputEvent>& out) override {
    if (window_.poll(out, cellWidth(), cellHeight())) repaint();
  }
  bool wait(int timeoutMs, std::deque<InputEvent>& out) override {
    bool again = false;
    const bool got = window_.wait(timeoutMs, out, cellWidth(), cellHeight(), again);
    if (again) repaint();
    return got;
  }
  std::uint64_t nowMs() override {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count());
  }
  // A negative delay must not reach the unsigned conversion, where -1 would become 4294967295 ms.
  void delayMs(int ms) override { sdl().SDL_Delay(static_cast<Uint32>(ms > 0 ? ms : 0)); }
  void shutdown() override { window_.close(); }
  bool mousePresent() const override { return true; }

  bool openGraphicsDisplay(std::unique_ptr<GraphicsDisplay>& display, std::string& error) override;
  bool graphicsDisplayAvailable(std::string& /*error*/) override { return true; }  // SDL runs already

  // The graphics display of this window: while it exists the window shows the surface.
  void graphicsOn(const GraphicsSurface* surface) {
    graphics_ = surface;
    if (graphics_) {
      window_.showIndexed(graphics_->pixels(), GraphicsSurface::kWidth, GraphicsSurface::kHeight,
                          graphics_->palette().data());
    } else {
      // graphics_ is null here, so repaint() takes the text branch and does not come back to this
      // method.
      repaint();
    }
  }
  bool snapshot(std::vector<std::uint8_t>& rgb, int& w, int& h) { return window_.snapshot(rgb, w, h); }

 private:
  int width() const { return TextScreen::kColumns * kCellWidth; }
  // High enough for either mode, so switching needs no resize; 25 lines of text take 400 pixels.
  int height() const { return std::max(GraphicsSurface::kHeight, lines_ * kCellHeight); }
  int cellWidth() const { return graphics_ ? 1 : kCellWidth; }
  int cellHeight() const { return graphics_ ? 1 : kCellHeight; }

  void repaint() {
    if (graphics_) graphicsOn(graphics_);
    else paintText();
  }

  // The text screen in 8 x 16 cells: foreground from the low, background from the high nibble
  // of each attribute (with blinking on, the high bit blinks and the background has 8 colours).
  void paintText() {
    // Before the first present() there is no text to show, and the window is left as it is.
    if (!haveScreen_) return;
    const TextScreen& s = lastScreen_;
    const BitmapFont& font = windowTextFont();
    const int w = width(), h = height();
    // Starts with colour 0 throughout, which remains below the last text row when the window is
    // higher than the text.
    pixels_.assign(static_cast<std::size_t>(w) * h, 0);
    for (int row = 0; row < s.lines(); ++row) {
      for (int col = 0; col < TextScreen::kColumns; ++col) {
        const std::uint16_t cell = s.cell(row, col);
        const std::uint8_t attr = static_cast<std::uint8_t>(cell >> 8);
        // Attribute 0x9E has foreground 14 and background 1 with blinking on, 9 with it off.
        const std::uint8_t fg = attr & 15, bg = s.blinking() ? (attr >> 4) & 7 : attr >> 4;
        const std::uint8_t* glyph = font.glyph(static_cast<unsigned char>(cell & 0xFF));
        const bool cursorHere = s.cursorVisible() && row == s.cursorRow() && col == s.cursorCol();
        for (int r = 0; r < kCellHeight; ++r) {
          // Halving r maps the 16 pixel rows to the 8 cursor lines: a shape of 6..7 fills rows 12
          // to 15 with the foreground colour.
          std::uint8_t bits = glyph[r];
          // The cursor's start and end lines count in the 8-line cell of the PC.
          if (cursorHere && r / 2 >= s.cursorStart() && r / 2 <= s.cursorEnd()) bits = 0xFF;
          // Row 1, column 2, pixel row 3 starts at (16 + 3) * 640 + 16 = 12176.
          std::uint8_t* out = pixels_.data() + static_cast<std::size_t>(row * kCellHeight + r) * w + col * kCellWidth;
          // The highest bit is the leftmost pixel: 0xC0 colours the first two of the eight.
          for (int b = 0; b < 8; ++b) out[b] = (bits & (0x80 >> b)) ? fg : bg;
        }
      }
    }
    Rgb8 palette[16];
    for (int i = 0; i < 16; ++i) {
      const Rgb6 c = s.palette()[i];
      // Spreads 0..63 over 0..255 with rounding: 32 becomes 8191 / 63 = 130, and 63 becomes 255.
      auto widen = [](std::uint8_t v) { return static_cast<std::uint8_t>((v * 255 + 31) / 63); };
      palette[i] = {widen(c.r), widen(c.g), widen(c.b)};
    }
    window_.showIndexed(pixels_.data(), w, h, palette);
  }

  int lines_;
  std::chrono::steady_clock::time_point start_;
  SdlWindow window_;
  TextScreen lastScreen_{25};
  bool haveScreen_ = false;
  // Not owned; null while the window shows text.
  const GraphicsSurface* graphics_ = nullptr;
  std::vector<std::uint8_t> pixels_;
};

// A handle whose lifetime bounds the graphics mode: show() switches the window to the surface, and
// destruction brings the text back. It holds a reference to the backend and must be destroyed
// before it.
class WindowGraphicsDisplay final : public GraphicsDisplay {
 public:
  explicit WindowGraphicsDisplay(WindowBackend& backend) : backend_(backend) {}
  ~WindowGraphicsDisplay() override { backend_.graphicsOn(nullptr); }
  void show(const GraphicsSurface& surface) override { backend_.graphicsOn(&surface); }
  bool snapshot(std::vector<std::uint8_t>& rgb, int& width, int& height) override {
    return backend_.snapshot(rgb, width, height);
  }

 private:
  WindowBackend& backend_;
};

// Defined after WindowGraphicsDisplay because it needs the complete class. The text stays visible
// until the first show().
bool WindowBackend::openGraphicsDisplay(std::unique_ptr<GraphicsDisplay>& display, std::string& /*error*/) {
  display = std::make_unique<WindowGraphicsDisplay>(*this);
  return true;
}

}  // namespace

// A trial start without a window; the reference is returned at once, while the loaded library
// stays for later use.
bool sdlVideoAvailable(bool headlessRun, std::string& error) {
  if (!startSdlVideo(headlessRun, error)) return false;
  sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

std::unique_ptr<GraphicsDisplay> makeSdlGraphicsWindow(bool headlessRun, std::string& error) {
  auto window = std::make_unique<GraphicsWindow>();
  // On failure the error text is set and the unfinished window is released with its pointer.
  if (!window->open(headlessRun, error)) return nullptr;
  return window;
}

std::unique_ptr<Backend> makeWindowBackend() {
  const char* lines = std::getenv("ZK_LINES");
  // atoi returns 0 for text that is not a number, which the constructor raises to 25 lines.
  auto backend = std::make_unique<WindowBackend>(lines ? std::atoi(lines) : 25);
  std::string error;
  if (!backend->open(false, error)) {
    std::fprintf(stderr, "ZK_DISPLAY=window: %s\n", error.c_str());
    return nullptr;
  }
  return backend;
}

std::unique_ptr<Backend> makeOffscreenWindowBackend(int lines, std::string& error) {
  auto backend = std::make_unique<WindowBackend>(lines);
  // Passing true selects the "offscreen" driver whatever the environment says, so no display is
  // needed.
  if (!backend->open(true, error)) return nullptr;
  return backend;
}

}  // namespace zk::platform
