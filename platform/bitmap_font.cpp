// PSF console fonts read into CP437 order; see bitmap_font.h. The built-in glyphs that fill the
// gaps are builtin_glyphs.cpp.
#include "platform/bitmap_font.h"

#include <zlib.h>

#include "platform/cp437.h"

namespace zk::platform {

namespace {

constexpr std::size_t kMaxFontBytes = 4 << 20;
const char* const kFontDir = "/usr/share/consolefonts/";

bool fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// PSF1: magic 36 04, mode (bit 0: 512 glyphs, bits 1/2: Unicode table), height; the glyphs
// (8 pixels wide, one byte per row); then per glyph 16-bit little-endian code points ended by
// FFFF, where FFFE starts sequences of combining characters (skipped here).
bool parsePsf1(const std::vector<std::uint8_t>& b, PsfGlyphs& g, std::string* error) {
  const int mode = b[2];
  g.height = b[3];
  g.width = 8;
  g.bytesPerRow = 1;
  const std::size_t count = (mode & 1) ? 512 : 256;
  if (g.height == 0) return fail(error, "PSF1 glyph height 0");
  const std::size_t glyphBytes = count * static_cast<std::size_t>(g.height);
  if (b.size() < 4 + glyphBytes) return fail(error, "PSF1 file cut short");
  g.data.assign(b.begin() + 4, b.begin() + 4 + static_cast<std::ptrdiff_t>(glyphBytes));
  g.codePoints.assign(count, {});
  if (!(mode & 6)) return true;
  std::size_t at = 4 + glyphBytes;
  for (std::size_t glyph = 0; glyph < count && at + 1 < b.size(); ++glyph) {
    bool inSequence = false;
    while (at + 1 < b.size()) {
      const unsigned v = b[at] | b[at + 1] << 8;
      at += 2;
      if (v == 0xFFFF) break;
      if (v == 0xFFFE) inSequence = true;
      else if (!inSequence) g.codePoints[glyph].push_back(v);
    }
  }
  return true;
}

// Decodes one UTF-8 character of the PSF2 table; returns its length (0 when malformed).
std::size_t utf8At(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t end, char32_t& cp) {
  const std::uint8_t c = b[at];
  std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || at + n > end) return 0;
  cp = n == 1 ? c : c & (0x7F >> n);
  for (std::size_t i = 1; i < n; ++i) {
    if ((b[at + i] & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (b[at + i] & 0x3F);
  }
  return n;
}

// PSF2: a 32-byte header of little-endian words (magic 72 B5 4A 86, version, header size,
// flags with bit 0 = Unicode table, glyph count, bytes per glyph, height, width); the glyphs;
// then per glyph UTF-8 characters ended by FF, where FE starts sequences (skipped).
bool parsePsf2(const std::vector<std::uint8_t>& b, PsfGlyphs& g, std::string* error) {
  if (b.size() < 32) return fail(error, "PSF2 header cut short");
  const std::uint32_t headerSize = le32(b, 8), flags = le32(b, 12), count = le32(b, 16), charSize = le32(b, 20);
  g.height = static_cast<int>(le32(b, 24));
  g.width = static_cast<int>(le32(b, 28));
  if (g.width <= 0 || g.width > 32 || g.height <= 0 || g.height > 64 || count == 0 || count > 65536)
    return fail(error, "PSF2 sizes out of range");
  g.bytesPerRow = (g.width + 7) / 8;
  if (charSize != static_cast<std::uint32_t>(g.bytesPerRow * g.height)) return fail(error, "PSF2 glyph size wrong");
  const std::size_t glyphBytes = static_cast<std::size_t>(count) * charSize;
  if (headerSize < 32 || b.size() < headerSize || b.size() - headerSize < glyphBytes)
    return fail(error, "PSF2 file cut short");
  g.data.assign(b.begin() + headerSize, b.begin() + static_cast<std::ptrdiff_t>(headerSize + glyphBytes));
  g.codePoints.assign(count, {});
  if (!(flags & 1)) return true;
  std::size_t at = headerSize + glyphBytes;
  for (std::size_t glyph = 0; glyph < count && at < b.size(); ++glyph) {
    bool inSequence = false;
    while (at < b.size()) {
      const std::uint8_t c = b[at];
      if (c == 0xFF) {
        ++at;
        break;
      }
      if (c == 0xFE) {
        inSequence = true;
        ++at;
        continue;
      }
      char32_t cp = 0;
      const std::size_t n = utf8At(b, at, b.size(), cp);
      if (n == 0) {
        ++at;
        continue;
      }
      at += n;
      if (!inSequence) g.codePoints[glyph].push_back(cp);
    }
  }
  return true;
}

// Other code points that show the same sign: the font has the black pointers only as triangles.
char32_t alias(char32_t cp) {
  switch (cp) {
    case 0x25BA: return 0x25B6;  // black right-pointing pointer -> triangle
    case 0x25C4: return 0x25C0;  // black left-pointing pointer -> triangle
    default: return 0;
  }
}

int findGlyph(const PsfGlyphs& g, char32_t cp) {
  for (std::size_t i = 0; i < g.codePoints.size(); ++i)
    for (char32_t c : g.codePoints[i])
      if (c == cp) return static_cast<int>(i);
  return -1;
}

void copyGlyph(const PsfGlyphs& g, int index, std::uint8_t* out) {
  const std::size_t size = static_cast<std::size_t>(g.bytesPerRow) * g.height;
  const std::uint8_t* in = g.data.data() + static_cast<std::size_t>(index) * size;
  for (int r = 0; r < g.height; ++r) out[r] = in[static_cast<std::size_t>(r) * g.bytesPerRow];  // the left 8 pixels
}

}  // namespace

bool parsePsf(const std::vector<std::uint8_t>& bytes, PsfGlyphs& glyphs, std::string* error) {
  PsfGlyphs g;
  bool ok = false;
  if (bytes.size() >= 4 && bytes[0] == 0x36 && bytes[1] == 0x04) ok = parsePsf1(bytes, g, error);
  else if (bytes.size() >= 4 && bytes[0] == 0x72 && bytes[1] == 0xB5 && bytes[2] == 0x4A && bytes[3] == 0x86)
    ok = parsePsf2(bytes, g, error);
  else return fail(error, "not a PSF font");
  if (ok) glyphs = std::move(g);
  return ok;
}

bool readPsfFile(const std::string& path, PsfGlyphs& glyphs, std::string* error) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return fail(error, "cannot open font file");
  std::vector<std::uint8_t> bytes;
  std::uint8_t buf[8192];
  int n = 0;
  while ((n = gzread(f, buf, sizeof buf)) > 0) {
    bytes.insert(bytes.end(), buf, buf + n);
    if (bytes.size() > kMaxFontBytes) break;
  }
  const bool readError = n < 0;
  gzclose(f);
  if (readError) return fail(error, "font file damaged");
  if (bytes.size() > kMaxFontBytes) return fail(error, "font file too large");
  return parsePsf(bytes, glyphs, error);
}

BitmapFont loadCp437Font(const std::string& path, int height) {
  BitmapFont font = builtinFont(height);
  PsfGlyphs g;
  if (!readPsfFile(path, g) || g.height != font.height || g.codePoints.empty()) return font;
  bool any = false;
  for (int c = 1; c < 256; ++c) {
    const char32_t cp = kCp437ToUnicode[c];
    int index = findGlyph(g, cp);
    if (index < 0 && alias(cp) != 0) index = findGlyph(g, alias(cp));
    if (index < 0) continue;  // the built-in glyph (or blank) stays
    copyGlyph(g, index, font.rows.data() + static_cast<std::size_t>(c) * font.height);
    any = true;
  }
  font.fromFile = any;
  return font;
}

const BitmapFont& graphicsFont() {
  static const BitmapFont font = loadCp437Font(std::string(kFontDir) + "Uni2-VGA8.psf.gz", 8);
  return font;
}

const BitmapFont& windowTextFont() {
  static const BitmapFont font = loadCp437Font(std::string(kFontDir) + "default8x16.psf.gz", 16);
  return font;
}

}  // namespace zk::platform
