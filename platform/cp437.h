// Code page 437: the one table between CP437 bytes and Unicode, the one helper that turns UTF-8
// source literals into CP437 program strings, and germanUpCase. Everything the program stores,
// compares and writes to files is CP437; only the terminal and standard output get UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zk {

// Unicode code point of each CP437 byte, with the PC glyphs for 0x00-0x1F and 0x7F.
extern const char32_t kCp437ToUnicode[256];

// CP437 byte for a code point; `fallback` where the code point has no CP437 glyph.
// Accepts the ASCII control characters as themselves (so "\r\n" and character 1 pass through).
unsigned char unicodeToCp437(char32_t cp, unsigned char fallback = '?');

// UTF-8 text (source literals, file names typed in a UTF-8 terminal) to CP437 bytes.
std::string cp(std::string_view utf8);

// Appends code point c to out as UTF-8.
void appendUtf8(std::string& out, char32_t c);

// CP437 bytes to UTF-8. With `glyphsForControls`, 0x00-0x1F and 0x7F become their PC glyphs
// (for the screen); otherwise they pass through unchanged (for text on standard output).
std::string toUtf8(std::string_view cp437, bool glyphsForControls = false);

// Upper-cases one CP437 character: a-z to A-Z, ä ö ü to Ä Ö Ü, everything else unchanged.
constexpr char germanUpCase(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  if (u == 0x84) return static_cast<char>(0x8E);  // ä -> Ä
  if (u == 0x94) return static_cast<char>(0x99);  // ö -> Ö
  if (u == 0x81) return static_cast<char>(0x9A);  // ü -> Ü
  return c;
}

std::string germanUpCase(std::string_view s);

}  // namespace zk
