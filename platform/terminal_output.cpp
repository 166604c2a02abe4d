// Changed-cell output for the terminal backend; see terminal_output.h.
#include "platform/terminal_output.h"

#include <algorithm>

#include "platform/cp437.h"

namespace zk::platform {

namespace {

// Builds the escape sequences that bring a terminal from the last frame to the current text
// screen. render compares the cells with a stored copy, and for a changed one emits a cursor move,
// a colour change and a glyph, leaving out the first two when the remembered terminal state
// already matches. That state describes the terminal only if the caller writes out the whole
// string, in order. An invalid frame clears the terminal and sends every cell again.
void appendNumber(std::string& out, int n) { out += std::to_string(n); }

// Appends only the parameters; the caller adds the introducer and the final "m". Without
// truecolor, PC colour 9 becomes kPcToAnsi[1] = 4 and bright, so 94 as foreground and 104 as
// background.
void appendColour(std::string& out, bool background, int pc, const std::array<Rgb6, 16>& palette,
                  bool truecolor) {
  if (truecolor) {
    const Rgb6 c = palette[pc & 15];
    out += background ? "48;2;" : "38;2;";
    appendNumber(out, paletteTo8Bit(c.r));
    out += ';';
    appendNumber(out, paletteTo8Bit(c.g));
    out += ';';
    appendNumber(out, paletteTo8Bit(c.b));
    return;
  }
  const int ansi = kPcToAnsi[pc & 7];
  const bool bright = pc & 8;
  appendNumber(out, (background ? (bright ? 100 : 40) : (bright ? 90 : 30)) + ansi);
}

// Cursor style for DECSCUSR: an underline for the thin shapes of one or two scan lines (the
// PC's 6..7), a block for anything thicker (the toolkit's 2..4); both steady.
int cursorStyleFor(const TextScreen& s) { return s.cursorEnd() - s.cursorStart() >= 2 ? 2 : 4; }

}  // namespace

std::string sgrForAttribute(std::uint8_t attr, bool blinking, const std::array<Rgb6, 16>& palette,
                            bool truecolor) {
  const int fg = attr & 0x0F;
  const int bg = blinking ? (attr >> 4) & 0x07 : (attr >> 4) & 0x0F;
  // The leading 0 resets earlier attributes, so the result never depends on them: 0x1F gives
  // "0;97;44".
  std::string out = "\x1B[0;";
  appendColour(out, false, fg, palette, truecolor);
  out += ';';
  appendColour(out, true, bg, palette, truecolor);
  out += 'm';
  return out;
}

void appendGlyph(std::string& out, unsigned char c) {
  appendUtf8(out, c == 0 ? U' ' : kCp437ToUnicode[c]);
}

void ScreenRenderer::forgetTerminalState() {
  // No real row, column or attribute is -1, so the next comparison with each field fails and its
  // sequence is sent again.
  row_ = col_ = attr_ = -1;
  cursorVisible_ = cursorStyle_ = -1;
}

void ScreenRenderer::moveTo(int row, int col, std::string& out) {
  if (row == row_ && col == col_) return;
  out += "\x1B[";
  appendNumber(out, row + 1);
  out += ';';
  appendNumber(out, col + 1);
  out += 'H';
  row_ = row;
  col_ = col;
}

void ScreenRenderer::render(const TextScreen& screen, int termRows, std::string& out) {
  // On a shorter terminal the bottom lines of the screen are left out.
  const int lines = std::min(screen.lines(), termRows);
  const std::size_t count = static_cast<std::size_t>(lines) * TextScreen::kColumns;
  // The palette counts only with truecolor; otherwise the output holds ANSI colour numbers, which
  // a palette change leaves as they are.
  if (valid_ && (lines != lines_ || screen.blinking() != blinking_ || (truecolor_ && screen.palette() != palette_)))
    valid_ = false;

  const bool full = !valid_;
  if (full) {
    forgetTerminalState();
    out += "\x1B[0m\x1B[2J";
    // The zeros are only placeholders: a full frame skips the comparison and overwrites each of
    // them.
    shown_.assign(count, 0);
  }
  // Hide the cursor while cells are written; it is put back below.
  const std::size_t hideAt = out.size();
  bool wroteCells = false;

  const std::uint16_t* cells = screen.cells();
  for (int r = 0; r < lines; ++r) {
    for (int c = 0; c < TextScreen::kColumns; ++c) {
      const std::size_t i = static_cast<std::size_t>(r) * TextScreen::kColumns + c;
      const std::uint16_t cell = cells[i];
      if (!full && shown_[i] == cell) continue;
      wroteCells = true;
      moveTo(r, c, out);
      const int attr = cell >> 8;
      if (attr != attr_) {
        out += sgrForAttribute(static_cast<std::uint8_t>(attr), screen.blinking(), screen.palette(), truecolor_);
        attr_ = attr;
      }
      appendGlyph(out, static_cast<unsigned char>(cell & 0xFF));
      shown_[i] = cell;
      // Auto-wrap is off: the cursor stays in the last column.
      if (col_ < TextScreen::kColumns - 1) ++col_;
      else col_ = -1;
    }
  }
  if (wroteCells && cursorVisible_ != 0) {
    // Inserted at the saved offset, the sequence takes effect before the first cell; a frame
    // without changed cells does not hide the cursor, which avoids flicker.
    out.insert(hideAt, "\x1B[?25l");
    cursorVisible_ = 0;
  }

  const bool visible = screen.cursorVisible() && screen.cursorRow() < lines;
  if (visible) {
    const int style = cursorStyleFor(screen);
    if (style != cursorStyle_) {
      out += "\x1B[";
      appendNumber(out, style);
      out += " q";
      cursorStyle_ = style;
    }
    // The move comes before the cursor is shown, so it does not appear at the last written cell.
    moveTo(screen.cursorRow(), screen.cursorCol(), out);
    if (cursorVisible_ != 1) {
      out += "\x1B[?25h";
      cursorVisible_ = 1;
    }
  } else if (cursorVisible_ != 0) {
    out += "\x1B[?25l";
    cursorVisible_ = 0;
  }

  valid_ = true;
  lines_ = lines;
  blinking_ = screen.blinking();
  palette_ = screen.palette();
}

}  // namespace zk::platform
