// Reader output into the platform's text cells; see reader_screen.h.
#include "reader_screens/reader_screen.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "tui/messages.h"

namespace zk::input {

namespace {

// Turns the readers' lines and columns, which count from 1, into the platform's cell grid, which
// counts from 0. Running text goes through ReaderScreen's window, cursor and colour, while
// writeAt, writeCharsAt and fillLine bypass all three and silently drop lines that are off the
// screen. RecordMap draws with these three, so it never moves the text cursor. Only WriteSummary
// calls platform::present() here; after the other calls that step is left to the caller.
constexpr int kColumns = 80;
constexpr unsigned char kFill = 0xB0;  // ░, what a short record is padded with

// Attribute in the high byte, character in the low one: a blank in colour 7 is 0x0720.
std::uint16_t cellOf(unsigned char ch, std::uint8_t attr) {
  return static_cast<std::uint16_t>((attr << 8) | ch);
}

bool lineOnScreen(int line) { return line >= 1 && line <= platform::screen().lines(); }

}  // namespace

void WriteSummary(int varCount, long long validCases) {
  ReaderScreen::writeAt(1, kSummaryLine,
                        "Variablenzahl:" + std::to_string(varCount) + " ValidN:" + std::to_string(validCases),
                        kColourText);
  platform::present();
}

std::string rightAligned(std::string_view text, int width) {
  std::string out;
  // The size is compared before the subtraction, which is unsigned and would wrap for longer text.
  // The number 7 in width 4 becomes three blanks and "7"; 12345 stays whole.
  if (static_cast<int>(text.size()) < width) out.assign(static_cast<std::size_t>(width) - text.size(), ' ');
  out += text;
  return out;
}

std::string ChangedWhileReadText(std::string_view what, std::string_view path) {
  return tui::WithRightMargin(std::string(what) + Verbatim(path) + ": \\ " + platform::changedWhileReadText());
}

std::string rightAligned(long long v, int width) { return rightAligned(std::to_string(v), width); }

int ReaderScreen::lines() const { return platform::screen().lines(); }

void ReaderScreen::clear() {
  platform::screen().fill(cellOf(' ', kColourText));
  colour_ = kColourText;
  fullWindow();
}

void ReaderScreen::setWindow(int top, int bottom) {
  top_ = std::clamp(top, 1, lines());
  // Clamped against the new top_, so top_ must be set first; a bottom above the top gives a window
  // of one line.
  bottom_ = std::clamp(bottom, top_, lines());
  line_ = top_;
  col_ = 1;
}

void ReaderScreen::gotoLine(int line) {
  line_ = std::clamp(line, top_, bottom_);
  col_ = 1;
}

void ReaderScreen::write(std::string_view text) {
  auto& scr = platform::screen();
  for (char c : text) {
    // col_ stops at 81, and further text is dropped until a new line, gotoLine or setWindow puts
    // it back to 1.
    if (col_ > kColumns) break;
    scr.setCell(line_ - 1, col_ - 1, cellOf(static_cast<unsigned char>(c), colour_));
    ++col_;
  }
}

void ReaderScreen::newLine() {
  col_ = 1;
  if (line_ < bottom_) {
    ++line_;
    return;
  }
  auto& scr = platform::screen();
  for (int l = top_; l < bottom_; ++l)
    std::copy_n(scr.rowCells(l), kColumns, scr.rowCells(l - 1));
  std::fill_n(scr.rowCells(bottom_ - 1), kColumns, cellOf(' ', colour_));
}

void ReaderScreen::writeLine(std::string_view text) {
  write(text);
  newLine();
}

void ReaderScreen::writeAt(int col, int line, std::string_view text, std::uint8_t attr) {
  if (!lineOnScreen(line)) return;
  auto& scr = platform::screen();
  for (char c : text) {
    // A start left of column 1 drops the whole text, since the loop ends at its first character.
    if (col < 1 || col > kColumns) break;
    scr.setCell(line - 1, col - 1, cellOf(static_cast<unsigned char>(c), attr));
    ++col;
  }
}

void ReaderScreen::writeCharsAt(int col, int line, std::string_view text) {
  if (!lineOnScreen(line)) return;
  std::uint16_t* row = platform::screen().rowCells(line - 1);
  for (char c : text) {
    if (col < 1 || col > kColumns) break;
    std::uint16_t& cell = row[col - 1];
    // Keeps the cell's attribute byte, so the coloured fields of the record map survive each echo.
    cell = static_cast<std::uint16_t>((cell & 0xFF00) | static_cast<unsigned char>(c));
    ++col;
  }
}

void ReaderScreen::fillLine(int line, std::uint8_t attr) {
  if (!lineOnScreen(line)) return;
  std::fill_n(platform::screen().rowCells(line - 1), kColumns, cellOf(' ', attr));
}

ScreenSnapshot::ScreenSnapshot() {
  const auto& scr = platform::screen();
  lines_ = scr.lines();
  cells_.assign(scr.cells(), scr.cells() + static_cast<std::size_t>(lines_) * kColumns);
  cursorRow_ = scr.cursorRow();
  cursorCol_ = scr.cursorCol();
  cursorVisible_ = scr.cursorVisible();
}

void ScreenSnapshot::restore() const {
  auto& scr = platform::screen();
  // The height may have changed since the copy was taken: the smaller one keeps both buffers
  // within bounds, and lines added since stay as they are.
  const int lines = std::min(lines_, scr.lines());
  std::copy_n(cells_.data(), static_cast<std::size_t>(lines) * kColumns, scr.cells());
  scr.setCursor(cursorRow_, cursorCol_);
  scr.setCursorVisible(cursorVisible_);
}

void RecordMap::open(int recordsPerCase, const std::vector<Field>& fields) {
  const int lines = platform::screen().lines();
  shown_ = lines > recordsPerCase;
  if (!shown_) return;
  firstLine_ = lines - recordsPerCase;
  ReaderScreen::fillLine(firstLine_, kColourMapTitle);
  ReaderScreen::writeAt(1, firstLine_, "Case-Dokumentation:", kColourMapTitle);
  for (int r = 1; r <= recordsPerCase; ++r) ReaderScreen::fillLine(firstLine_ + r, kColourMapLine);
  for (const Field& f : fields) {
    if (f.record < 1 || f.record > recordsPerCase || f.startCol > kColumns) continue;
    // Cuts a field at the right edge: start column 78 with width 5 leaves 3 columns.
    const int width = std::min(f.width, kColumns - f.startCol + 1);
    ReaderScreen::writeAt(f.startCol, firstLine_ + f.record, std::string(static_cast<std::size_t>(width), ' '),
                          kColourMapField);
  }
}

void RecordMap::echoRecord(int record, std::string_view line) const {
  if (!shown_) return;
  char padded[kColumns];
  const std::size_t n = std::min<std::size_t>(line.size(), kColumns);
  std::copy_n(line.data(), n, padded);
  // Padding to the full 80 columns also wipes what a longer record before it left on the line.
  std::fill(padded + n, padded + kColumns, static_cast<char>(kFill));
  ReaderScreen::writeCharsAt(1, firstLine_ + record, std::string_view(padded, kColumns));
}

void RecordMap::markMissing(int record, int col) const {
  // The next echo of the same record line overwrites the asterisk, so mark after echoing.
  if (shown_) ReaderScreen::writeCharsAt(col, firstLine_ + record, "*");
}

void RecordMap::showCount(long long valid, long long read) const {
  if (!shown_) return;
  static const std::string label = cp("gültig:");
  const std::string text = label + rightAligned(valid, 4) + " von " + rightAligned(read, 4);
  // Column 30 lies clear of the 19-character title, and the padded counts overwrite the previous
  // ones in place up to 9999.
  ReaderScreen::writeAt(30, firstLine_, text, kColourMapTitle);
}

}  // namespace zk::input
