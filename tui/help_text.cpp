// Indexing help files and interpreting their colour escapes; see help_text.h. The viewer that
// draws the lines is help_viewer.cpp.
#include "tui/help_text.h"

#include <algorithm>

namespace zk::tui {

namespace {

constexpr char kHeaderMark = '#';
constexpr char kColourDigits[] = "123456789ABCDEF";

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Line 1 beginning with "#": the escapes from its characters 2..4, the default colours from
// characters 5 and 6 when it has exactly six. Example: "#", 1, 2, "D", "1", "F" keeps the
// escapes and gives background 0x10, foreground 15.
void takeHeader(HelpDoc& doc, HelpColours& colours) {
  const std::string_view header = doc.line(1);
  char* const fields[] = {&doc.escapes.fg, &doc.escapes.bg, &doc.escapes.marker};
  for (std::size_t i = 1; i < header.size() && i <= 3; ++i) *fields[i - 1] = header[i];
  if (header.size() == 6) {
    colours.defaultBg = static_cast<std::uint8_t>(HelpColourDigit(header[4]) * 16);
    colours.defaultFg = static_cast<std::uint8_t>(HelpColourDigit(header[5]));
  }
  doc.buffer[doc.lines[0].start - 1] = 0;  // the header line is shown empty
  doc.colourCodes = true;
}

// The colour carried into the following lines: a line whose first ">" comes right after an
// escape sets the colour named by the character before that escape (escape, "4", escape, ">"
// makes foreground 4 the colour in force from the next line on).
void carryLineColour(std::string_view line, const HelpEscapes& e, HelpPen& pen) {
  const std::size_t p = line.find('>');
  if (p == std::string_view::npos || p < 2) return;
  const int value = HelpColourDigit(line[p - 2]);
  if (line[p - 1] == e.fg) {
    pen.fg = static_cast<std::uint8_t>(value);
  } else if (line[p - 1] == e.bg) {
    pen.bg = static_cast<std::uint8_t>(value * 16);
  }
}

// One escape of a line on one colour plane; `scale` is 1 for the foreground, 16 for the
// background.
void applyEscape(char code, int scale, std::uint8_t& current, std::uint8_t& saved,
                 std::uint8_t& deflt) {
  const int digit = HelpColourDigit(code);
  if (digit > 0) {
    saved = current;
    current = static_cast<std::uint8_t>(digit * scale);
  } else if (code == '<') {
    current = saved;
    saved = deflt;
  } else if (code == '!') {
    saved = current;
    current = deflt;
  } else if (code == '>') {
    deflt = current;
  } else {
    saved = current;
    current = 0;
  }
}

}  // namespace

std::string_view HelpDoc::line(int k) const {
  const std::size_t start = lines[static_cast<std::size_t>(k - 1)].start;
  const auto length = static_cast<unsigned char>(buffer[start - 1]);
  return std::string_view(buffer).substr(start, length);
}

int HelpDoc::lastShown() const { return std::min(firstShown + visible - 1, lineCount()); }

bool HelpDoc::isSectionLine(int k) const {
  const std::string_view l = line(k);
  for (std::size_t i = 0; i + 1 < l.size(); ++i)
    if (l[i] == escapes.bg && l[i + 1] == escapes.marker) return true;
  return false;
}

int HelpColourDigit(char c) {
  const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  for (int i = 0; kColourDigits[i] != 0; ++i)
    if (kColourDigits[i] == upper) return i + 1;
  return 0;
}

void IndexHelpText(HelpDoc& doc, std::string_view bytes, HelpColours& colours) {
  doc.buffer.assign(1, '\0');
  doc.buffer.append(bytes);
  doc.lines.clear();
  doc.escapes = HelpEscapes{};
  doc.colourCodes = false;
  doc.firstShown = 1;

  // Each line's length goes into the byte before it, so the text is used where it lies.
  const std::size_t size = doc.buffer.size();
  std::size_t pos = 1;
  while (pos < size && doc.lineCount() < kMaxHelpLines) {
    std::size_t end = pos;
    while (end < size && !isLineEnd(doc.buffer[end])) ++end;
    const std::size_t length = std::min<std::size_t>(end - pos, kMaxHelpLineLength);
    doc.buffer[pos - 1] = static_cast<char>(length);
    doc.lines.push_back(HelpLineEntry{pos, colours.defaultAttr()});
    if (end < size && doc.buffer[end] == '\r' && end + 1 < size && doc.buffer[end + 1] == '\n') ++end;
    pos = end + 1;
  }

  if (doc.lines.empty() || doc.line(1).empty() || doc.line(1)[0] != kHeaderMark) return;
  takeHeader(doc, colours);
  HelpPen pen = HelpPen::from(colours.defaultAttr());
  for (int k = 1; k <= doc.lineCount(); ++k) {
    doc.lines[static_cast<std::size_t>(k - 1)].attr = pen.attr();
    carryLineColour(doc.line(k), doc.escapes, pen);
  }
}

HelpPen WalkHelpLine(std::string_view line, const HelpEscapes& e, HelpColours& colours,
                     std::uint8_t startAttr, const std::function<void(char, std::uint8_t)>& put) {
  HelpPen pen = HelpPen::from(startAttr);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    const bool fgEscape = c == e.fg;
    if (!fgEscape && c != e.bg) {
      put(c, pen.attr());
      continue;
    }
    if (i + 1 == line.size()) break;  // an escape at the end of the line names nothing
    const char code = line[++i];
    if (code == c) {
      put(c, pen.attr());
    } else if (fgEscape) {
      applyEscape(code, 1, pen.fg, colours.savedFg, colours.defaultFg);
    } else {
      applyEscape(code, 16, pen.bg, colours.savedBg, colours.defaultBg);
    }
  }
  return pen;
}

}  // namespace zk::tui
