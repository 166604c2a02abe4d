// Output of the terminal backend: which bytes a frame sends. Only changed cells go out, colours
// map from PC attributes to ANSI (or 24-bit palette colours), every CP437 glyph is one UTF-8
// character that maps back to its byte.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "platform/terminal_output.h"

namespace zk::platform {
namespace {

std::string render(ScreenRenderer& r, const TextScreen& s) {
  std::string out;
  r.render(s, s.lines(), out);
  return out;
}

TEST(TerminalOutput, SecondFrameSendsOnlyTheChangedCell) {
  TextScreen s(25);
  s.setCursorVisible(false);
  ScreenRenderer r(false);
  const std::string first = render(r, s);
  EXPECT_NE(first.find("\x1B[2J"), std::string::npos);
  EXPECT_TRUE(render(r, s).empty()) << "nothing changed, nothing sent";

  s.setCell(9, 39, 0x1E41);  // "A", yellow on blue, line 10 column 40
  EXPECT_EQ(render(r, s), "\x1B[10;40H\x1B[0;93;44mA");
  // The next cell to the right needs no cursor move and no colour change.
  s.setCell(9, 40, 0x1E42);
  EXPECT_EQ(render(r, s), "B");
}

TEST(TerminalOutput, AdjacentChangesShareMoveAndColour) {
  TextScreen s(25);
  s.setCursorVisible(false);
  ScreenRenderer r(false);
  render(r, s);
  s.setCell(0, 0, 0x4F58);
  s.setCell(0, 1, 0x4F59);
  EXPECT_EQ(render(r, s), "\x1B[1;1H\x1B[0;97;41mXY");
}

TEST(TerminalOutput, SixteenColoursMapToAnsi) {
  struct Case {
    std::uint8_t attr;
    bool blinking;
    const char* sgr;
  } cases[] = {
      {0x07, false, "\x1B[0;37;40m"},   // light grey on black
      {0x1F, false, "\x1B[0;97;44m"},   // white on blue
      {0x87, false, "\x1B[0;37;100m"},  // background 8 (dark grey) without blinking
      {0x87, true, "\x1B[0;37;40m"},    // with blinking, the top bit is the blink bit, not shown
      {0x4E, false, "\x1B[0;93;41m"},   // yellow on red
      {0x36, false, "\x1B[0;33;46m"},   // brown on cyan
      {0xD0, false, "\x1B[0;30;105m"},  // black on light magenta
  };
  for (const auto& c : cases)
    EXPECT_EQ(sgrForAttribute(c.attr, c.blinking, TextScreen::defaultPalette(), false), c.sgr) << int(c.attr);
}

TEST(TerminalOutput, TruecolourTakesThePalette) {
  auto palette = TextScreen::defaultPalette();
  palette[1] = {0, 0, 42};
  palette[14] = {63, 32, 0};
  EXPECT_EQ(sgrForAttribute(0x1E, false, palette, true), "\x1B[0;38;2;255;130;0;48;2;0;0;170m");

  // A changed palette repaints the whole screen.
  TextScreen s(25);
  ScreenRenderer r(true);
  render(r, s);
  EXPECT_TRUE(render(r, s).empty());
  s.setPaletteEntry(7, {10, 20, 30});
  EXPECT_NE(render(r, s).find("\x1B[2J"), std::string::npos);
}

TEST(TerminalOutput, EveryGlyphIsOneCharacterThatMapsBack) {
  for (int b = 0; b < 256; ++b) {
    std::string utf8;
    appendGlyph(utf8, static_cast<unsigned char>(b));
    // One code point of one cell: a single UTF-8 sequence.
    const auto lead = static_cast<unsigned char>(utf8[0]);
    const std::size_t expected = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
    ASSERT_EQ(utf8.size(), expected) << "byte " << b;
    EXPECT_EQ(static_cast<unsigned char>(cp(utf8)[0]), b == 0 ? 0x20 : b) << "byte " << b;
  }
}

TEST(TerminalOutput, CursorIsPlacedShownAndHidden) {
  TextScreen s(25);
  ScreenRenderer r(false);
  s.setCursorVisible(false);
  render(r, s);
  s.setCursor(4, 9);
  s.setCursorVisible(true);
  EXPECT_EQ(render(r, s), "\x1B[4 q\x1B[5;10H\x1B[?25h");  // underline cursor (shape 6..7)
  s.setCursorShape(2, 4);
  EXPECT_EQ(render(r, s), "\x1B[2 q");  // block
  s.setCursorVisible(false);
  EXPECT_EQ(render(r, s), "\x1B[?25l");
}

TEST(TerminalOutput, ScreenTallerThanTheTerminalIsCut) {
  TextScreen s(30);
  s.setCell(29, 0, 0x0758);
  ScreenRenderer r(false);
  std::string out;
  r.render(s, 25, out);
  EXPECT_EQ(out.find("\x1B[30;"), std::string::npos);
}

}  // namespace
}  // namespace zk::platform
