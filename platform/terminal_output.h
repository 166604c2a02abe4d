// Terminal output: turns the text screen into ANSI sequences, sending only the cells that
// changed since the last frame. Pure (builds a string); terminal_backend.cpp writes it out and
// term_keys.* does the input half.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text_screen.h"

namespace zk::platform {

// ANSI colour number (0-7) of each PC colour 0-7: PC blue is 1, ANSI blue is 4.
inline constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// 8-bit value of a 6-bit palette component (0..63 to 0..255, rounded).
constexpr int paletteTo8Bit(int v) { return (v * 255 + 31) / 63; }

// The SGR sequence for a PC attribute: foreground in the low nibble, background in the high
// one (its top bit is the blink bit while blinking is on; blinking itself is never shown).
std::string sgrForAttribute(std::uint8_t attr, bool blinking, const std::array<Rgb6, 16>& palette,
                            bool truecolor);

// UTF-8 of the glyph of a CP437 byte (0 shows as a blank).
void appendGlyph(std::string& out, unsigned char c);

class ScreenRenderer {
 public:
  explicit ScreenRenderer(bool truecolor) : truecolor_(truecolor) {}

  // The next frame repaints everything (after a resize, a resume, a redraw request).
  void invalidate() { valid_ = false; }
  // Forgets where the terminal's cursor and colours are (after our output was interrupted).
  void forgetTerminalState();

  // Appends to `out` what makes a terminal of termRows lines show `screen`: the cells that
  // differ from the last frame, then cursor position, shape and visibility.
  void render(const TextScreen& screen, int termRows, std::string& out);

  bool truecolor() const { return truecolor_; }

 private:
  void moveTo(int row, int col, std::string& out);

  bool truecolor_;
  bool valid_ = false;
  int lines_ = 0;
  std::vector<std::uint16_t> shown_;
  std::array<Rgb6, 16> palette_{};
  bool blinking_ = false;
  // Terminal state after our last output; -1 when unknown.
  int row_ = -1, col_ = -1, attr_ = -1;
  int cursorVisible_ = -1, cursorStyle_ = -1;
};

}  // namespace zk::platform
