// The PSF fonts: PSF1 and PSF2 files laid out by CP437 through their Unicode tables, the
// built-in glyphs for what a font lacks (and for missing or damaged files), and the two console
// fonts the program uses with their five drawn signs and the aliased pointers.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/bitmap_font.h"
#include "platform/cp437.h"

namespace zk::platform {
namespace {

const std::string kUni2 = "/usr/share/consolefonts/Uni2-VGA8.psf.gz";
const std::string kDefault16 = "/usr/share/consolefonts/default8x16.psf.gz";

std::string writeFont(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// 256 glyphs of height 8, glyph k filled with the byte k; glyph 'A' stands for U+0041, glyph
// 200 for U+00E4 and U+00C4 (two code points), glyph 201 for a sequence only.
std::vector<std::uint8_t> psf1Font() {
  std::vector<std::uint8_t> b = {0x36, 0x04, 0x02, 8};
  for (int g = 0; g < 256; ++g)
    for (int r = 0; r < 8; ++r) b.push_back(static_cast<std::uint8_t>(g));
  auto u16 = [&](unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  for (int g = 0; g < 256; ++g) {
    if (g == 'A') u16(0x41);
    if (g == 200) u16(0xE4), u16(0xC4);
    if (g == 201) u16(0xFFFE), u16(0x41), u16(0x308);
    u16(0xFFFF);
  }
  return b;
}

std::vector<std::uint8_t> psf2Font() {
  std::vector<std::uint8_t> b = {0x72, 0xB5, 0x4A, 0x86};
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  u32(0), u32(32), u32(1), u32(256), u32(8), u32(8), u32(8);
  for (int g = 0; g < 256; ++g)
    for (int r = 0; r < 8; ++r) b.push_back(static_cast<std::uint8_t>(255 - g));
  for (int g = 0; g < 256; ++g) {
    if (g == 'A') b.push_back('A');
    if (g == 200) b.insert(b.end(), {0xC3, 0xA4});  // U+00E4 in UTF-8
    b.push_back(0xFF);
  }
  return b;
}

TEST(BitmapFont, Psf1GlyphsAreFoundThroughTheUnicodeTable) {
  const BitmapFont font = loadCp437Font(writeFont("t1.psf", psf1Font()), 8);
  EXPECT_TRUE(font.fromFile);
  EXPECT_EQ(font.glyph('A')[3], 'A');
  EXPECT_EQ(font.glyph(0x84)[0], 200);  // CP437 ä
  EXPECT_EQ(font.glyph(0x8E)[0], 200);  // CP437 Ä, the second code point of the glyph
  // What the font lacks comes from the built-in set.
  EXPECT_EQ(font.glyph('B')[3], builtinFont(8).glyph('B')[3]);
}

TEST(BitmapFont, Psf2GlyphsAreFoundThroughTheUnicodeTable) {
  const BitmapFont font = loadCp437Font(writeFont("t2.psf", psf2Font()), 8);
  EXPECT_TRUE(font.fromFile);
  EXPECT_EQ(font.glyph('A')[0], 255 - 'A');
  EXPECT_EQ(font.glyph(0x84)[7], 255 - 200);
}

TEST(BitmapFont, MissingDamagedOrMismatchedFontsFallBackOnTheBuiltInGlyphs) {
  const BitmapFont builtin = builtinFont(8);
  EXPECT_FALSE(loadCp437Font("/nonexistent/font.psf.gz", 8).fromFile);
  EXPECT_EQ(loadCp437Font("/nonexistent/font.psf.gz", 8).rows, builtin.rows);
  EXPECT_FALSE(loadCp437Font(writeFont("t16.psf", psf1Font()), 16).fromFile);  // an 8-line font asked for 16
  for (const auto& bytes : {psf1Font(), psf2Font()}) {
    for (std::size_t cut = 0; cut < bytes.size(); cut += 97) {
      const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
      const BitmapFont f = loadCp437Font(writeFont("cut.psf", part), 8);
      EXPECT_EQ(f.rows.size(), 256u * 8) << cut;
    }
  }
  // Sizes that do not add up.
  std::vector<std::uint8_t> wrong = psf2Font();
  wrong[20] = 9;  // bytes per glyph
  PsfGlyphs g;
  std::string error;
  EXPECT_FALSE(parsePsf(wrong, g, &error));
  EXPECT_FALSE(error.empty());
}

TEST(BitmapFont, BuiltInGlyphsCoverTextAndTheirTallerCellsRepeatRows) {
  const BitmapFont f8 = builtinFont(8), f16 = builtinFont(16);
  for (unsigned char c : cp("AZaz09äöüÄÖÜß█↑↓←→►◄₧⌐∞∩≡#+-")) {
    EXPECT_TRUE(builtinHasGlyph(c)) << static_cast<int>(c);
    int bits = 0;
    for (int r = 0; r < 8; ++r) bits += f8.glyph(c)[r] != 0;
    EXPECT_GT(bits, 0) << static_cast<int>(c);
    for (int r = 0; r < 8; ++r) {
      EXPECT_EQ(f16.glyph(c)[2 * r], f8.glyph(c)[r]);
      EXPECT_EQ(f16.glyph(c)[2 * r + 1], f8.glyph(c)[r]);
    }
  }
}

int glyphFor(const PsfGlyphs& g, char32_t cp) {
  for (std::size_t i = 0; i < g.codePoints.size(); ++i)
    for (char32_t c : g.codePoints[i])
      if (c == cp) return static_cast<int>(i);
  return -1;
}

TEST(BitmapFont, TheConsoleFontGivesTheGraphicsTextWithFiveSignsDrawnHere) {
  PsfGlyphs file;
  if (!readPsfFile(kUni2, file)) GTEST_SKIP() << "console-setup-linux is not installed";
  const BitmapFont& font = graphicsFont();
  ASSERT_TRUE(font.fromFile);
  const int a = glyphFor(file, U'A');
  ASSERT_GE(a, 0);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(font.glyph('A')[r], file.data[static_cast<std::size_t>(a) * 8 + r]);
  // The font lacks Pts, reversed not, infinity, intersection and identical-to.
  const BitmapFont builtin = builtinFont(8);
  for (char32_t missing : {U'₧', U'⌐', U'∞', U'∩', U'≡'}) {
    EXPECT_LT(glyphFor(file, missing), 0);
    const unsigned char c = unicodeToCp437(missing);
    for (int r = 0; r < 8; ++r) EXPECT_EQ(font.glyph(c)[r], builtin.glyph(c)[r]) << static_cast<int>(c);
  }
  // The pointers are there only as triangles.
  const int right = glyphFor(file, U'▶');
  ASSERT_GE(right, 0);
  EXPECT_LT(glyphFor(file, U'►'), 0);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(font.glyph(0x10)[r], file.data[static_cast<std::size_t>(right) * 8 + r]);
}

TEST(BitmapFont, TheWindowFontCoversAllOfCodePage437) {
  PsfGlyphs file;
  if (!readPsfFile(kDefault16, file)) GTEST_SKIP() << "console-data is not installed";
  const BitmapFont& font = windowTextFont();
  EXPECT_TRUE(font.fromFile);
  EXPECT_EQ(font.height, 16);
  for (int c = 1; c < 256; ++c) EXPECT_GE(glyphFor(file, kCp437ToUnicode[c]), 0) << c;
}

}  // namespace
}  // namespace zk::platform
