// PNG encoding with libpng; see png_writer.h. The file itself is written by graphics.cpp
// (temporary file and rename).
#include "platform/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace zk::platform {

namespace {

// Encodes pixel rows into a PNG held in a string. Both public functions build a table of pointers
// into the caller's pixels, without copying them, and pass it to encode, which drives libpng. The
// compressed bytes come back through the write callback, and finish turns a failure into an error
// text.
void appendToString(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

// A string needs no flushing, but with a null callback libpng would fall back to its own flush,
// which expects a FILE.
void flushNothing(png_structp) {}

// libpng reports errors by longjmp; this function holds no C++ objects across the jump.
bool encode(int width, int height, int colourType, const png_color* palette, int paletteSize,
            png_bytep* rows, std::string* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Returns 0 when set up and nonzero when a libpng error jumps back here, so it must come before
  // the calls below. The string may then hold part of a PNG.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, appendToString, flushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colourType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The palette has to be set before png_write_info, which writes the chunks that precede the
  // image data.
  if (palette) png_set_PLTE(png, info, palette, paletteSize);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool finish(bool ok, std::string* error) {
  if (!ok && error) *error = "PNG encoding failed";
  return ok;
}

}  // namespace

bool encodeIndexedPng(int width, int height, const std::uint8_t* pixels,
                      const std::array<Rgb8, GraphicsSurface::kColours>& palette, std::string& png,
                      std::string* error) {
  png_color colours[GraphicsSurface::kColours];
  for (int i = 0; i < GraphicsSurface::kColours; ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  // libpng wants non-const row pointers but only reads them when writing. At width 640, row 2
  // starts at byte 1280.
  for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(pixels + static_cast<std::size_t>(y) * width);
  // The callback only appends, so old contents would end up in front of the PNG signature.
  png.clear();
  return finish(encode(width, height, PNG_COLOR_TYPE_PALETTE, colours, GraphicsSurface::kColours, rows.data(), &png),
                error);
}

bool encodeRgbPng(int width, int height, const std::uint8_t* rgb, std::string& png, std::string* error) {
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  // Three bytes per pixel make row 1 of a 640-pixel picture start at byte 1920.
  for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(rgb + static_cast<std::size_t>(y) * width * 3);
  png.clear();
  return finish(encode(width, height, PNG_COLOR_TYPE_RGB, nullptr, 0, rows.data(), &png), error);
}

}  // namespace zk::platform
