// Test support for graphics: a PNG decoded with libpng into RGB pixels, colour numbers read back
// through the 16-colour palette, and a check that 8 x 8 text stands at a place as the graphics
// font draws it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zk::test {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes per pixel
  bool ok = false;
  // Colour number 0..15 of the default palette at (x, y); -1 for a colour outside it.
  int colourAt(int x, int y) const;
  bool samePixels(const Picture& other) const { return width == other.width && height == other.height && rgb == other.rgb; }
};

Picture readPng(const std::string& path);
Picture readPngBytes(const std::string& bytes);

// The text's glyph pixels are `colour` and the rest of its cells `background`.
::testing::AssertionResult showsText(const Picture& p, int x, int y, std::string_view cp437, int colour, int background = 0);

// Pixels of colour `colour` in a rectangle.
int countColour(const Picture& p, int x1, int y1, int x2, int y2, int colour);

}  // namespace zk::test
