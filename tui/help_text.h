// Help texts in memory: a help file's bytes indexed in place into at most 800 lines, the escape
// characters of its header line, the colour escapes inside a line and the colour each line
// starts in. The full-screen viewer that shows a HelpDoc is help_viewer.*.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zk::tui {

inline constexpr int kMaxHelpLines = 800;
inline constexpr int kMaxHelpLineLength = 255;  // what the length byte before a line can hold
inline constexpr int kHelpShownColumns = 79;

// The viewer's colours, kept for the whole run (from one help file to the next): the default
// foreground and background and the one saved foreground and background of the escapes.
// Foregrounds are 0..15, backgrounds 0x00..0xF0.
struct HelpColours {
  std::uint8_t defaultFg = 0x00;
  std::uint8_t defaultBg = 0x70;
  std::uint8_t savedFg = 0x00;
  std::uint8_t savedBg = 0x00;
  std::uint8_t defaultAttr() const { return static_cast<std::uint8_t>(defaultBg | defaultFg); }
};

// Foreground escape, background escape, marker character (a section line holds the background
// escape followed by the marker).
struct HelpEscapes {
  char fg = '\x01';
  char bg = '\x02';
  char marker = 'D';
};

struct HelpLineEntry {
  std::size_t start = 0;   // index of the line's first character in the buffer
  std::uint8_t attr = 0;   // the text attribute in force at its start
};

// A help file while the viewer has it open.
struct HelpDoc {
  // A spare byte, then the file's bytes. The byte before each line holds the line's length
  // (it was the spare byte or the end of the previous line).
  std::string buffer;
  std::vector<HelpLineEntry> lines;  // at most kMaxHelpLines
  HelpEscapes escapes;
  bool colourCodes = false;  // the file starts with a header line
  int firstShown = 1;        // window position, 1-based line numbers
  int visible = 23;          // lines of the window: screenLines - 2
  bool redrawPending = false;

  int lineCount() const { return static_cast<int>(lines.size()); }
  // Line k (1..lineCount) as stored: at most 255 bytes, no line end.
  std::string_view line(int k) const;
  std::uint8_t startAttr(int k) const { return lines[static_cast<std::size_t>(k - 1)].attr; }
  int lastShown() const;
  // Line k holds the background escape followed by the marker character.
  bool isSectionLine(int k) const;
};

// The colour value of a digit of "123456789ABCDEF" (letters in any case): its position 1..15;
// any other character gives 0.
int HelpColourDigit(char c);

// Indexes `bytes` into doc (buffer, lines, escapes, colour codes). Lines end at CR LF; a lone
// CR or LF ends a line as well. Only the first 800 lines are kept; a line longer than 255
// bytes keeps its first 255. A header line (line 1 beginning with "#") sets the escapes from
// its characters 2..4 and, when it is exactly 6 characters long, the default background and
// foreground in `colours` from its characters 5 and 6; it is then shown empty, and the colour
// set by "escape, digit, escape, >" is carried from line to line.
void IndexHelpText(HelpDoc& doc, std::string_view bytes, HelpColours& colours);

// The pen while a line is drawn: the current foreground (0..15) and background (0x00..0xF0).
struct HelpPen {
  std::uint8_t fg = 0, bg = 0;
  static HelpPen from(std::uint8_t attr) {
    return HelpPen{static_cast<std::uint8_t>(attr & 0x0F), static_cast<std::uint8_t>(attr & 0xF0)};
  }
  std::uint8_t attr() const { return static_cast<std::uint8_t>(bg | fg); }
};

// Walks a line from its start attribute, interpreting the escapes, and calls `put` with every
// character that takes a screen column and the attribute it is shown in (the escapes take
// none; escape, escape shows the escape character). Returns the pen after the line. The
// escapes may change the saved and default colours in `colours`, as drawing does.
HelpPen WalkHelpLine(std::string_view line, const HelpEscapes& escapes, HelpColours& colours,
                     std::uint8_t startAttr, const std::function<void(char, std::uint8_t)>& put);

}  // namespace zk::tui
