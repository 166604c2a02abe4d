// PNG encoding of pictures for the headless graphics snapshot (ZK_GRAPHICS) through libpng: a
// 16-colour surface as an indexed PNG with its palette, or a window's pixels as RGB. graphics.cpp
// decides which picture is written.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/graphics.h"

namespace zk::platform {

// Colour numbers 0..15 (one byte per pixel, row by row) with their palette.
bool encodeIndexedPng(int width, int height, const std::uint8_t* pixels,
                      const std::array<Rgb8, GraphicsSurface::kColours>& palette, std::string& png,
                      std::string* error = nullptr);
// Three bytes R, G, B per pixel, row by row.
bool encodeRgbPng(int width, int height, const std::uint8_t* rgb, std::string& png, std::string* error = nullptr);

}  // namespace zk::platform
