// The picture the terminal probe draws and the tmux test expects back: all 256 CP437 glyphs,
// then a grid of every foreground on every background. Shared by terminal_probe.cpp and
// terminal_tmux_test.cpp.
#pragma once

#include <cstdint>

#include "platform/text_screen.h"

namespace zk::probe {

// Lines 0-3: character i at line i / 80, column i % 80, white on blue.
// Lines 5-20: background b on line 5 + b; foreground f in columns 4 f .. 4 f + 3 as "f" in hex
// followed by "#", "█", "░".
inline constexpr int kGlyphLines = 4;
inline constexpr int kGridTop = 5;

inline bool inPattern(int row, int col) {
  if (row < kGlyphLines) return row * 80 + col < 256;
  return row >= kGridTop && row < kGridTop + 16 && col < 64;
}

inline std::uint16_t patternCell(int row, int col) {
  if (row < kGlyphLines) return static_cast<std::uint16_t>(0x1F00 | ((row * 80 + col) & 0xFF));
  const int bg = row - kGridTop, fg = col / 4;
  static constexpr unsigned char kChars[4] = {0, '#', 0xDB, 0xB0};
  unsigned char ch = kChars[col % 4];
  if (col % 4 == 0) ch = static_cast<unsigned char>("0123456789ABCDEF"[fg]);
  return static_cast<std::uint16_t>(((bg * 16 + fg) << 8) | ch);
}

inline void drawPattern(platform::TextScreen& s) {
  s.fill(0x0720);
  for (int r = 0; r < kGridTop + 16; ++r)
    for (int c = 0; c < 80; ++c)
      if (inPattern(r, c)) s.setCell(r, c, patternCell(r, c));
}

// Lines where the probe reports what it received.
inline constexpr int kKeyLine = 22;
inline constexpr int kMouseLine = 23;
inline constexpr int kStatusLine = 24;
// The palette entry the probe changes when asked to ("palette" argument), and its new value.
inline constexpr int kChangedPaletteEntry = 5;
inline constexpr platform::Rgb6 kChangedPaletteValue{63, 32, 0};

}  // namespace zk::probe
