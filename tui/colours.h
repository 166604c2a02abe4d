// The toolkit's colours: ColourWords (attribute words, attribute in the high byte, so word +
// character is a screen cell) and TableColours (attribute bytes of the matrix table and its
// status line). The colour-setting screens change them at run time.
#pragma once

#include <cstdint>

namespace zk::tui {

struct ColourWords {
  std::uint16_t menuAttr = 0x8700;
  std::uint16_t hotKeyDelta = 0xFB00;
  std::uint16_t warnAttr = 0x4F00;
  std::uint16_t warnHotKeyDelta = 0x0F00;
  std::uint16_t keyLineAttr = 0x3600;
  std::uint16_t barDimDelta = 0xFB00;
  std::uint16_t lineHighlightDelta = 0x8000;
  std::uint16_t barHighlightDelta = 0x9900;

  static ColourWords colourDefaults() { return ColourWords{}; }
  static ColourWords monochromeDefaults() {
    return ColourWords{0x0700, 0x8000, 0x8000, 0x0100, 0xFF00, 0xF000, 0xF000, 0xF000};
  }
};

struct TableColours {
  std::uint8_t headingColour = 0x17;
  std::uint8_t markedAxisColour = 0x17;
  std::uint8_t unmarkedAxisColour = 0x1C;
  std::uint8_t markedVarColour = 0x87;
  std::uint8_t unmarkedVarColour = 0x8C;
  std::uint8_t markedCellColour = 0x07;
  std::uint8_t unmarkedCellColour = 0x0C;
  std::uint8_t positiveSymbolColour = 0x0A;
  std::uint8_t negativeSymbolColour = 0x04;
  std::uint8_t statusColour = 0x87;
  std::uint8_t statusMouseColour = 0x8F;
};

ColourWords& colourWords();
TableColours& tableColours();
// Sets the defaults (the monochrome set for a monochrome display).
void InitColours(bool monochrome);

}  // namespace zk::tui
