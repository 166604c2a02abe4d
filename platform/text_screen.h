// The text screen: 80 x screenLines cells of 16 bits (character low byte, attribute high byte)
// that the toolkit reads and writes directly, like PC video memory, plus cursor, blink switch and
// palette. The backends (terminal_backend, headless_backend) show it; this file only holds it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zk::platform {

struct Rgb6 {
  std::uint8_t r = 0, g = 0, b = 0;  // 0..63 each, as in VGA palette registers
  bool operator==(const Rgb6&) const = default;
};

class TextScreen {
 public:
  static constexpr int kColumns = 80;

  explicit TextScreen(int lines = 25);

  int lines() const { return lines_; }
  // Changes the number of lines; cells are kept where they fit, new cells are blank (0x0720).
  void resize(int lines);

  // Rows and columns here count from 0; the toolkit above counts from 1.
  std::uint16_t* cells() { return cells_.data(); }
  const std::uint16_t* cells() const { return cells_.data(); }
  std::uint16_t cell(int row, int col) const { return cells_[index(row, col)]; }
  void setCell(int row, int col, std::uint16_t value) { cells_[index(row, col)] = value; }
  std::uint16_t* rowCells(int row) { return cells_.data() + row * kColumns; }
  void fill(std::uint16_t value);

  int cursorRow() const { return cursorRow_; }
  int cursorCol() const { return cursorCol_; }
  void setCursor(int row, int col);
  bool cursorVisible() const { return cursorVisible_; }
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }
  // Cursor shape as start and end scan line of the 8-line cell (the PC's 2..4 is the default).
  int cursorStart() const { return cursorStart_; }
  int cursorEnd() const { return cursorEnd_; }
  void setCursorShape(int start, int end) {
    cursorStart_ = start;
    cursorEnd_ = end;
  }

  // With blinking off (the program's setting) all 16 background colours are shown.
  bool blinking() const { return blinking_; }
  void setBlinking(bool on) { blinking_ = on; }

  const std::array<Rgb6, 16>& palette() const { return palette_; }
  void setPaletteEntry(int index, Rgb6 colour) { palette_[index & 15] = colour; }
  static const std::array<Rgb6, 16>& defaultPalette();

 private:
  int index(int row, int col) const { return row * kColumns + col; }

  int lines_;
  std::vector<std::uint16_t> cells_;
  int cursorRow_ = 0, cursorCol_ = 0;
  bool cursorVisible_ = true;
  int cursorStart_ = 6, cursorEnd_ = 7;
  bool blinking_ = true;
  std::array<Rgb6, 16> palette_;
};

}  // namespace zk::platform
