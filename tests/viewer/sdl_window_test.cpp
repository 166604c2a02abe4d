// SDL windows: the video driver chosen by our rules, "no display" outside headless runs, and a
// real graphics window under SDL's offscreen driver: the picture read back from the window
// surface, pushed key, text and mouse events turned into input events.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/bitmap_font.h"
#include "platform/graphics.h"
#include "platform/text_screen.h"
#include "platform/window_backend.h"

namespace zk::platform {
namespace {

// Tests the SDL window from the choice of the video driver up to the complete text and graphics
// backend. Pictures go in as a GraphicsSurface or TextScreen and are read back as RGB bytes
// through snapshot, then compared with colours computed here. Input goes the other way: events
// pushed into SDL's queue come out of poll as InputEvents. That queue and the environment
// variables belong to the whole process, so the tests drain the events they push, and Environment
// restores the variables it changes.
TEST(SdlDriver, ChosenByTheEnvironment) {
  struct Case {
    const char* why;
    bool headless;
    // Values of the three environment variables; null stands for an unset one.
    const char *sdl, *display, *wayland;
    std::string driver;
    bool explicitByUser;
  } cases[] = {
      {"X display", false, nullptr, ":0", nullptr, "x11", false},
      {"X wins over Wayland", false, nullptr, ":0", "wayland-0", "x11", false},
      {"Wayland only when named", false, nullptr, nullptr, "wayland-0", "wayland", false},
      {"empty values count as unset", false, "", "", "", "x11", false},
      {"nothing: x11, which fails with SDL's text", false, nullptr, nullptr, nullptr, "x11", false},
      {"the user's own choice", false, "kmsdrm", ":0", nullptr, "", true},
      {"headless runs are offscreen", true, "x11", ":0", nullptr, "offscreen", false},
  };
  for (const auto& c : cases) {
    const SdlDriverChoice choice = chooseSdlDriver(c.headless, c.sdl, c.display, c.wayland);
    // The driver is empty when the user's own setting is to stand: "kmsdrm" gives "" with
    // explicitByUser true. A headless run overrides even a set "x11".
    EXPECT_EQ(choice.driver, c.driver) << c.why;
    EXPECT_EQ(choice.explicitByUser, c.explicitByUser) << c.why;
  }
  // The second argument says whether the run is headless; only then does an invisible driver count
  // as usable.
  EXPECT_FALSE(driverShowsWindows("offscreen", false));
  EXPECT_FALSE(driverShowsWindows("dummy", false));
  EXPECT_TRUE(driverShowsWindows("x11", false));
  EXPECT_TRUE(driverShowsWindows("offscreen", true));
}

// Sets environment variables for one test and puts the old values back.
class Environment {
 public:
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // Copies the old value before the change, because setenv and unsetenv may invalidate the
    // pointer from getenv. nullopt keeps "was unset" apart from "was empty".
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~Environment() {
    // Newest first, so that a name set twice ends with its first value. If SDL_VIDEODRIVER was
    // "x11" and was then unset and set to "offscreen", undoing gives unset, then "x11"; the other
    // direction would leave it unset.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else ::unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(SdlWindow, WithoutADisplayThereIsNoWindowAndSdlSaysWhy) {
  Environment env;
  env.set("DISPLAY", nullptr);
  env.set("WAYLAND_DISPLAY", nullptr);
  env.set("SDL_VIDEODRIVER", nullptr);
  std::string error;
  EXPECT_EQ(makeSdlGraphicsWindow(false, error), nullptr);
  // Only part of the message is compared, as the rest of the wording is SDL's.
  EXPECT_NE(error.find("not available"), std::string::npos) << error;
  // SDL's invisible drivers do not count as a display outside headless runs.
  env.set("SDL_VIDEODRIVER", "offscreen");
  error.clear();
  EXPECT_EQ(makeSdlGraphicsWindow(false, error), nullptr);
  EXPECT_EQ(error, "no display (SDL video driver offscreen)");
}

TEST(SdlWindow, OffscreenWindowShowsTheSurfaceAndDeliversInput) {
  std::string error;
  std::unique_ptr<GraphicsDisplay> window = makeSdlGraphicsWindow(true, error);
  ASSERT_NE(window, nullptr) << error;
  EXPECT_TRUE(window->hasOwnInput());

  GraphicsSurface g;
  // Sixteen bars of 40 pixels fill the width of 640, so each colour index is shown; the last bar
  // covers x 600 to 639.
  for (int c = 0; c < 16; ++c) g.bar(c * 40, 0, c * 40 + 39, 479, c);
  g.line(0, 0, 639, 479, 15);
  window->show(g);
  std::vector<std::uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(window->snapshot(rgb, w, h));
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 480);
  const auto& pal = g.palette();
  for (int y : {1, 240, 470})
    for (int x = 0; x < 640; ++x) {
      // Three bytes per pixel, rows without padding: x 0 in row 1 starts at byte 1 * 640 * 3 =
      // 1920.
      const std::uint8_t* px = rgb.data() + (static_cast<std::size_t>(y) * w + x) * 3;
      // The expected colour is read from the surface itself, so the check needs no knowledge of
      // where the diagonal crosses a row.
      const Rgb8 want = pal[g.pixel(x, y)];
      ASSERT_EQ((Rgb8{px[0], px[1], px[2]}), want) << x << "," << y;
    }

  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_C;
  e.key.keysym.mod = KMOD_LCTRL;
  SDL_PushEvent(&e);
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  std::snprintf(t.text.text, sizeof t.text.text, "%s", "c");  // dropped: Ctrl is held
  SDL_PushEvent(&t);
  // The modifiers stay 0 from the initialisation, so this release also ends the held Ctrl and the
  // next text passes.
  SDL_Event up{};
  up.type = SDL_KEYUP;
  up.key.keysym.scancode = SDL_SCANCODE_C;
  SDL_PushEvent(&up);
  // t can be reused because SDL_PushEvent copies the event into the queue.
  std::snprintf(t.text.text, sizeof t.text.text, "%s", "ü");
  SDL_PushEvent(&t);
  SDL_Event b{};
  b.type = SDL_MOUSEBUTTONDOWN;
  b.button.button = SDL_BUTTON_LEFT;
  b.button.x = 300;
  b.button.y = 200;
  SDL_PushEvent(&b);

  std::deque<InputEvent> events;
  window->poll(events);
  // Five events were pushed, but the "c" text is dropped and the key release gives no input event.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].key, 0x2E03);
  EXPECT_EQ(events[1].key, 0x1A81);  // CP437 ü on its German key
  EXPECT_EQ(events[2].kind, InputEvent::Kind::Mouse);
  EXPECT_EQ(events[2].col, 300);  // pixels while graphics is on
  EXPECT_EQ(events[2].row, 200);
  EXPECT_EQ(events[2].buttons, 1);
}

Rgb8 textColour(int index) {
  const Rgb6 c = TextScreen::defaultPalette()[index];
  // Widens 6-bit colour values to 8 bits, rounded to nearest by adding 31 before dividing by 63: 0
  // gives 0, 42 gives 10741 / 63 = 170 and 63 gives 255.
  auto widen = [](std::uint8_t v) { return static_cast<std::uint8_t>((v * 255 + 31) / 63); };
  return {widen(c.r), widen(c.g), widen(c.b)};
}

// There is no bounds check: x must be below width and y below the picture's height.
Rgb8 at(const std::vector<std::uint8_t>& rgb, int width, int x, int y) {
  const std::uint8_t* px = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
  return {px[0], px[1], px[2]};
}

// A cell of the window's text: the 8 x 16 glyph in the foreground colour over the background.
void expectCell(const std::vector<std::uint8_t>& rgb, int width, int row, int col, unsigned char c, int fg, int bg) {
  const std::uint8_t* glyph = windowTextFont().glyph(c);
  for (int r = 0; r < 16; ++r)
    for (int b = 0; b < 8; ++b) {
      // A glyph has one byte per row with the leftmost pixel in the top bit, so b = 0 tests 0x80
      // and b = 7 tests 0x01.
      const Rgb8 want = textColour((glyph[r] & (0x80 >> b)) ? fg : bg);
      // A failed ASSERT leaves only this helper, at the first wrong pixel; the calling test goes
      // on.
      ASSERT_EQ(at(rgb, width, col * 8 + b, row * 16 + r), want) << "cell " << row << "," << col << " pixel " << b << "," << r;
    }
}

TEST(WindowBackend, ShowsTheTextScreenThenTheGraphicsSurfaceAndBackAgain) {
  std::string error;
  std::unique_ptr<Backend> backend = makeOffscreenWindowBackend(25, error);
  ASSERT_NE(backend, nullptr) << error;
  EXPECT_STREQ(backend->name(), "window");
  EXPECT_EQ(backend->screenLines(), 25);
  TextScreen screen(25);
  // The cursor and blinking are switched off so that the cells compared below show nothing but
  // glyph and colours.
  screen.setCursorVisible(false);
  screen.setBlinking(false);
  // The high byte is the attribute, background then foreground: 0x1F is 15 on 1, and 0x41 is the
  // character.
  screen.setCell(0, 0, 0x1F41);    // "A", white on blue
  screen.setCell(24, 79, 0xCE42);  // "B", yellow on light red (no blinking: 16 backgrounds)
  backend->present(screen);

  std::unique_ptr<GraphicsDisplay> display;
  ASSERT_TRUE(backend->openGraphicsDisplay(display, error));
  ASSERT_NE(display, nullptr);
  std::vector<std::uint8_t> rgb;
  int w = 0, h = 0;
  // Nothing has been shown on the display yet, so the snapshot still holds the text. Its 25 rows
  // of 16 pixels take the upper 400 of the 480 lines.
  ASSERT_TRUE(display->snapshot(rgb, w, h));
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 480);
  expectCell(rgb, w, 0, 0, 'A', 15, 1);
  expectCell(rgb, w, 24, 79, 'B', 14, 12);
  expectCell(rgb, w, 10, 40, ' ', 7, 0);

  GraphicsSurface g;
  // Fills only the left half, so x = 10 must have colour 5 and x = 400 the untouched colour 0.
  g.bar(0, 0, 319, 479, 5);
  display->show(g);
  ASSERT_TRUE(display->snapshot(rgb, w, h));
  EXPECT_EQ(at(rgb, w, 10, 10), g.palette()[5]);
  EXPECT_EQ(at(rgb, w, 400, 10), g.palette()[0]);

  // Mouse positions are pixels while graphics is shown, cells otherwise.
  SDL_Event b{};
  b.type = SDL_MOUSEBUTTONDOWN;
  b.button.button = SDL_BUTTON_LEFT;
  b.button.x = 100;
  b.button.y = 50;
  SDL_PushEvent(&b);
  std::deque<InputEvent> events;
  backend->poll(events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].col, 100);
  // Destroying the display ends graphics mode, and the same position now counts in cells: 100 / 8
  // = 12 and 50 / 16 = 3.
  display.reset();
  b.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&b);
  events.clear();
  backend->poll(events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].col, 12);
  EXPECT_EQ(events[0].row, 3);
  EXPECT_EQ(events[0].buttons, 0);

  ASSERT_TRUE(backend->openGraphicsDisplay(display, error));  // not shown yet: the text is back
  ASSERT_TRUE(display->snapshot(rgb, w, h));
  expectCell(rgb, w, 0, 0, 'A', 15, 1);
  display.reset();
  backend->shutdown();
}

}  // namespace
}  // namespace zk::platform
