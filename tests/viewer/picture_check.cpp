// PNG reading and text checks for the graphics tests; see picture_check.h.
#include "tests/viewer/picture_check.h"

#include <png.h>

#include "platform/bitmap_font.h"
#include "platform/graphics.h"

namespace zk::test {

namespace {

// Decodes PNG data to packed RGB and answers questions about it in palette colour numbers. The two
// readers differ only in how they begin the libpng read; both pass the outcome here, and ok stays
// false if either the beginning or the final read fails. The text and counting checks look at
// pixels through colourAt alone.
Picture finish(png_image& image, bool begun) {
  Picture p;
  if (!begun) return p;
  image.format = PNG_FORMAT_RGB;
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  // The size macro uses the format, so the format has to be set first.
  p.rgb.resize(PNG_IMAGE_SIZE(image));
  p.ok = png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return p;
}

}  // namespace

Picture readPng(const std::string& path) {
  png_image image{};
  // libpng refuses an image structure whose version is not set before the read begins.
  image.version = PNG_IMAGE_VERSION;
  return finish(image, png_image_begin_read_from_file(&image, path.c_str()) != 0);
}

Picture readPngBytes(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  return finish(image, png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) != 0);
}

int Picture::colourAt(int x, int y) const {
  // Checks may run over the edge: a place outside the picture gives -1 and so matches no palette
  // colour.
  if (x < 0 || y < 0 || x >= width || y >= height) return -1;
  const std::uint8_t* px = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
  const auto& pal = platform::GraphicsSurface::defaultPalette();
  for (int i = 0; i < 16; ++i)
    if (pal[i].r == px[0] && pal[i].g == px[1] && pal[i].b == px[2]) return i;
  return -1;
}

::testing::AssertionResult showsText(const Picture& p, int x, int y, std::string_view cp437, int colour, int background) {
  const platform::BitmapFont& font = platform::graphicsFont();
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    // Codes above 127 would turn negative where char is signed, hence the cast.
    const std::uint8_t* rows = font.glyph(static_cast<unsigned char>(cp437[i]));
    for (int r = 0; r < 8; ++r)
      for (int b = 0; b < 8; ++b) {
        const int px = x + 8 * static_cast<int>(i) + b, py = y + r;
        const int want = (rows[r] & (0x80 >> b)) ? colour : background;
        const int got = p.colourAt(px, py);
        // The first wrong pixel ends the check, so the message names one place only.
        if (got != want)
          return ::testing::AssertionFailure() << "text \"" << std::string(cp437) << "\" at (" << x << "," << y
                                               << "): pixel (" << px << "," << py << ") of character " << i
                                               << " has colour " << got << ", expected " << want;
      }
  }
  return ::testing::AssertionSuccess();
}

// Both corners are included; a rectangle with x1 above x2 counts 0.
int countColour(const Picture& p, int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += p.colourAt(x, y) == colour;
  return n;
}

}  // namespace zk::test
