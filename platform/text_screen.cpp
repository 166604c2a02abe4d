// TextScreen storage; see text_screen.h. Presenting it is the backends' job.
#include "platform/text_screen.h"

#include <algorithm>

namespace zk::platform {

namespace {
// Holds the cells, cursor and palette that the backends read when they draw. Cells lie row after
// row in one vector, and cursor changes are clamped to the current size, so lines_ and cells_ must
// change together.
constexpr std::uint16_t kBlankCell = 0x0720;
}

const std::array<Rgb6, 16>& TextScreen::defaultPalette() {
  // The standard VGA text palette in 6-bit values.
  static const std::array<Rgb6, 16> pal = {{{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                            {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                            {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                            {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}}};
  return pal;
}

TextScreen::TextScreen(int lines)
    : lines_(lines), cells_(static_cast<std::size_t>(lines) * kColumns, kBlankCell), palette_(defaultPalette()) {}

void TextScreen::resize(int lines) {
  if (lines == lines_) return;
  // The fixed row width keeps surviving rows in place. Pointers from cells() or rowCells() may no
  // longer be valid after this.
  cells_.resize(static_cast<std::size_t>(lines) * kColumns, kBlankCell);
  lines_ = lines;
  cursorRow_ = std::min(cursorRow_, lines_ - 1);
}

void TextScreen::fill(std::uint16_t value) { std::fill(cells_.begin(), cells_.end(), value); }

void TextScreen::setCursor(int row, int col) {
  // Clamping needs at least one line.
  cursorRow_ = std::clamp(row, 0, lines_ - 1);
  cursorCol_ = std::clamp(col, 0, kColumns - 1);
}

}  // namespace zk::platform
