// Bitmap fonts laid out by code page 437: the 8 x 8 font of the graphics text and the 8 x 16
// font of the window backend's text screen. They are read at run time from the PSF console
// fonts (PSF1 or PSF2, gzip-compressed or not) through each font's Unicode table; glyphs a
// font lacks, and a missing or damaged font file, are filled from builtin_glyphs.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zk::platform {

struct BitmapFont {
  int height = 8;                  // rows per glyph; every glyph is 8 pixels wide
  std::vector<std::uint8_t> rows;  // 256 glyphs x height rows, bit 7 = leftmost pixel
  bool fromFile = false;           // the glyphs came from a font file

  const std::uint8_t* glyph(unsigned char c) const { return rows.data() + static_cast<std::size_t>(c) * height; }
};

// Glyphs of a PSF font file with the Unicode code points each one stands for.
struct PsfGlyphs {
  int height = 0, width = 0, bytesPerRow = 0;
  std::vector<std::uint8_t> data;                 // glyph after glyph
  std::vector<std::vector<char32_t>> codePoints;  // per glyph, from the Unicode table
};

// Reads a PSF1 or PSF2 file (gzip is undone on the way). False, with the reason, for a file
// that cannot be read or is not a sound PSF font.
bool readPsfFile(const std::string& path, PsfGlyphs& glyphs, std::string* error = nullptr);
// The same for bytes already in memory (uncompressed).
bool parsePsf(const std::vector<std::uint8_t>& bytes, PsfGlyphs& glyphs, std::string* error = nullptr);

// The glyphs of a PSF font arranged by CP437 byte through its Unicode table, at the given
// height. Bytes whose character the font lacks (and every byte when the file is missing, damaged
// or of another height) get the built-in glyph, scaled to the height. Never fails.
BitmapFont loadCp437Font(const std::string& path, int height);

// The built-in 8 x 8 glyphs: printable ASCII, the German letters, blocks and arrows, and the five
// signs the console font lacks (Pts, reversed not, infinity, intersection, identical to).
BitmapFont builtinFont(int height);
// True when the built-in set has a glyph of its own for the byte.
bool builtinHasGlyph(unsigned char c);

// Program-wide fonts, loaded once from /usr/share/consolefonts/.
const BitmapFont& graphicsFont();    // Uni2-VGA8.psf.gz, 8 x 8
const BitmapFont& windowTextFont();  // default8x16.psf.gz, 8 x 16

}  // namespace zk::platform
