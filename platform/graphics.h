// The graphics surface: 640 x 480 pixels in 16 colours, one byte per pixel in memory, with the
// drawing operations of the viewer and the loadings plot. Where the picture is shown is the
// backend's business (a GraphicsDisplay: an SDL window, or nothing when headless); the 8 x 8
// glyphs come from bitmap_font.*, the PNG snapshot from png_writer.*.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace zk::platform {

struct Rgb8 {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb8&) const = default;
};

enum class WriteMode { Copy, Xor };

// A captured rectangle of pixels (colour numbers), for placing again with putImage.
struct GraphicsImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // row by row
};

class GraphicsSurface {
 public:
  static constexpr int kWidth = 640, kHeight = 480, kColours = 16;

  GraphicsSurface();

  const std::uint8_t* pixels() const { return pixels_.data(); }
  // Colour number at (x, y); 0 outside the surface.
  std::uint8_t pixel(int x, int y) const;

  // Lines, pixels and circles are drawn in the write mode; bars, text and clear always copy.
  void setWriteMode(WriteMode mode) { mode_ = mode; }
  WriteMode writeMode() const { return mode_; }
  void putPixel(int x, int y, int colour);
  // Both end points included; each pixel of the line is touched once (so an exclusive-or line
  // drawn twice leaves nothing behind).
  void line(int x1, int y1, int x2, int y2, int colour);
  void circle(int cx, int cy, int radius, int colour);
  // Filled rectangle, corners included, in either order.
  void bar(int x1, int y1, int x2, int y2, int colour);
  void clear(int colour = 0);
  // CP437 text in 8 x 8 cells from (x, y) = top left of the first cell; only the glyph pixels
  // are set (callers that want a background draw a bar first).
  void text(int x, int y, std::string_view cp437, int colour);

  GraphicsImage capture(int x1, int y1, int x2, int y2) const;
  void putImage(int x, int y, const GraphicsImage& image, WriteMode mode);

  int backgroundColour() const { return background_; }
  void setBackgroundColour(int colour) { background_ = colour & 15; }

  const std::array<Rgb8, kColours>& palette() const { return palette_; }
  void setPaletteEntry(int index, Rgb8 colour);
  static const std::array<Rgb8, kColours>& defaultPalette();

  // Counts every change, so a display shows the surface again only when something was drawn.
  std::uint64_t generation() const { return generation_; }

 private:
  void plot(int x, int y, std::uint8_t colour, WriteMode mode);

  std::vector<std::uint8_t> pixels_;
  std::array<Rgb8, kColours> palette_;
  WriteMode mode_ = WriteMode::Copy;
  int background_ = 0;
  std::uint64_t generation_ = 1;
};

// Shows the graphics surface somewhere. The terminal backend opens an SDL window beside the
// terminal; the window backend shows the surface in its own window; headless has none.
class GraphicsDisplay {
 public:
  virtual ~GraphicsDisplay() = default;
  virtual void show(const GraphicsSurface& surface) = 0;
  // Input of the display's own window (keys, mouse in pixels); displays whose input reaches
  // the program through the backend leave this empty.
  virtual void poll(std::deque<InputEvent>& /*out*/) {}
  virtual bool hasOwnInput() const { return false; }
  // The picture as the display shows it, 3 bytes (R, G, B) per pixel; false when it cannot.
  virtual bool snapshot(std::vector<std::uint8_t>& /*rgb*/, int& /*width*/, int& /*height*/) { return false; }
};

// Program-wide graphics screen. openGraphics clears the surface, resets write mode and palette
// and asks the backend for a display; false (with the display's error text, e.g. SDL's) when
// none can be opened. closeGraphics hides the display; the surface keeps its last picture.
bool openGraphics(std::string& error);
void closeGraphics();
// Whether openGraphics (here or in a child program) could find a display, asked without
// opening one; false with the reason.
bool graphicsAvailable(std::string& error);
bool graphicsOpen();
// True once graphics has been opened in this run (the headless PNG is written then).
bool graphicsUsed();
GraphicsSurface& graphics();
// Shows the surface when it changed, at most about 60 times a second unless forced; the idle
// wait always shows it.
void presentGraphics(bool force = false);
// Input of an open display that has its own window (polled with the backend's input).
void pollGraphicsInput(std::deque<InputEvent>& out);
bool graphicsHasOwnInput();
// The last picture as a PNG: through the display when it could show one (so the window path
// is what is checked), else from the surface in memory.
bool writeGraphicsSnapshot(const std::string& path, std::string* error = nullptr);

}  // namespace zk::platform
