// Test support: a PNG file decoded with libpng into 8-bit RGB, for checking pictures the plot
// wrote at known pixels.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace zk::test {

struct RgbPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  platform::Rgb8 at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

inline bool ReadPng(const std::string& path, RgbPicture& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  const bool ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

}  // namespace zk::test
