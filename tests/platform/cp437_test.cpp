#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace zk {
namespace {

TEST(Cp437, EveryGlyphRoundTripsThroughUnicode) {
  for (int b = 1; b < 256; ++b) {
    const char32_t u = kCp437ToUnicode[b];
    EXPECT_EQ(unicodeToCp437(u), b == 0x20 ? 0x20 : b) << "byte " << b;
  }
}

TEST(Cp437, Utf8LiteralsBecomeCp437) {
  struct Case {
    const char* utf8;
    std::string cp437;
  } cases[] = {
      {"für", "f\x81r"},                  // ü
      {"Überschreiben", "\x9A" "berschreiben"},
      {"ß", "\xE1"},
      {"√", "\xFB"},                      // the OK mark of message boxes
      {"─", "\xC4"},                      // separator lines
      {"►", "\x10"},
      {"5–8 — ·≤", "5-8 - \xFA\xF3"},        // the dashes have no glyph; the middle dot and ≤ have
      {"640 × 480", "640 x 480"},         // nor has the multiplication sign: a letter x, not "?"
      {"a\r\nb\x01", "a\r\nb\x01"},        // controls pass through
  };
  for (const auto& c : cases) EXPECT_EQ(cp(c.utf8), c.cp437) << c.utf8;
}

TEST(Cp437, ToUtf8ShowsControlGlyphsOnlyForTheScreen) {
  EXPECT_EQ(toUtf8("\x10", true), "►");
  EXPECT_EQ(toUtf8("\x10", false), "\x10");
  EXPECT_EQ(toUtf8("Gr\x94\xE1" "e"), "Größe");
}

// The ß has no capital in code page 437 and must stay, like the digit.
TEST(Cp437, GermanUpCase) {
  EXPECT_EQ(germanUpCase(cp("aäöüzß1Ä")), cp("AÄÖÜZß1Ä"));
}

}  // namespace
}  // namespace zk
