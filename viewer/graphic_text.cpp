// Text on the viewer's graphics screen; see graphic_text.h.
#include "viewer/graphic_text.h"

#include <cmath>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/text.h"

namespace zk::viewer {

namespace {

// Text is placed on a grid of 8-pixel cells, one byte to a cell, with a background bar under it so
// that it replaces what stood there. Key lines are built once as a single string in which control
// bytes switch the colour; DrawKeyLine splits that string again and sends each part through
// OutText. The number helpers only build strings, which the caller then draws.
constexpr char kHighlight = '\x01', kNormal = '\x02';
constexpr int kHighlightColour = 2, kNormalColour = 8;

// n must not be negative: the cast would turn it into a huge length. RightAligned checks its
// padding for that reason.
std::string spaces(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

}  // namespace

int ScreenColour(int colour) {
  if (colour <= 15) return colour < 0 ? 0 : colour;
  // Taking 1 off before the remainder and adding it after keeps the result within 1 to 15: 16
  // gives 15 % 15 + 1 = 1, 20 gives 5, and 30 gives 15 rather than black.
  return (colour - 1) % 15 + 1;
}

void OutText(int x, int y, std::string_view text, int colour) {
  // An empty text would give a bar whose right edge lies left of x. DrawKeyLine relies on this
  // return when it flushes an empty part.
  if (text.empty()) return;
  platform::GraphicsSurface& g = platform::graphics();
  // The bar's corners are inclusive, hence the - 1: three characters at x = 16 cover pixels 16 to
  // 39. It has to come before the text, which it would otherwise wipe out.
  g.bar(x, y, x + kCharWidth * static_cast<int>(text.size()) - 1, y + 7, g.backgroundColour());
  g.text(x, y, text, ScreenColour(colour));
}

void EraseText(int x, int y, int chars) {
  if (chars <= 0) return;
  platform::GraphicsSurface& g = platform::graphics();
  g.bar(x, y, x + kCharWidth * chars - 1, y + 7, g.backgroundColour());
}

void EraseRow(int y) { EraseText(0, y, platform::GraphicsSurface::kWidth / kCharWidth); }

std::string KeyLineText(const std::vector<std::pair<bool, std::string>>& parts) {
  std::string out;
  for (const auto& [highlighted, text] : parts) {
    // Each part gets its own code byte, so the parts themselves must not contain 01 or 02.
    out += highlighted ? kHighlight : kNormal;
    out += text;
  }
  return out;
}

// Code bytes take up no cell: for 01 "G" 02 "raph" the G is drawn at x = 0 in colour 2 and "raph"
// at x = 8 in colour 8. Cells beyond the end of the line are not erased, so a longer text there
// before would show through.
void DrawKeyLine(int y, std::string_view keyLine) {
  int x = 0, colour = kNormalColour;
  std::string part;
  auto flush = [&] {
    OutText(x, y, part, colour);
    x += kCharWidth * static_cast<int>(part.size());
    part.clear();
  };
  for (char c : keyLine) {
    if (c == kHighlight || c == kNormal) {
      // The finished part is drawn before the colour changes, because flush uses the current
      // colour.
      flush();
      colour = c == kHighlight ? kHighlightColour : kNormalColour;
    } else {
      part += c;
    }
  }
  // No code byte follows the last part, so it is drawn here.
  flush();
}

std::string Fixed(double value, int width, int decimals) {
  // Infinity and NaN are shown as 0, which keeps words such as "inf" out of the number columns.
  if (!std::isfinite(value)) value = 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, value);
  // Small negative values need this too: -0.001 with 2 decimals is printed as "-0.00".
  return unsignedZeroText(buf, width);  // a reflected zero is -0.0
}

std::string RightAligned(long value, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*ld", width, value);
  return buf;
}

std::string RightAligned(std::string_view text, int width) {
  const int pad = width - static_cast<int>(text.size());
  // Text longer than the width gives a negative pad and is returned uncut, so it can run past its
  // column.
  return (pad > 0 ? spaces(pad) : std::string()) + std::string(text);
}

const std::string& MainKeyLine(int line) {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The blanks push the last entry to the right: in the first line the D stands in cell 66,
  // at x = 528.
  static const std::string lines[3] = {
      KeyLineText({{true, "G"}, {false, "raph  "}, {true, "C"}, {false, "entroid "}, {true, "H"},
                   {false, "auptachsen "}, {true, "Q"}, {false, "uartimax "}, {true, "V"},
                   {false, "arimax" + spaces(21)}, {true, "D"}, {false, "ifferenziert"}}),
      KeyLineText({{true, "xyz"}, {false, " xyz-Achse "}, {true, "+-*_"}, {false, " xy-drehen "}, {true, "P"},
                   {false, "rintKM" + spaces(34)}, {true, "S"}, {false, "ubprozess"}}),
      KeyLineText({{true, "R"}, {false, "otieren an/aus "}, {true, "L"}, {false, "adungsmatrix "}, {true, "K"},
                   {false, "orrelationsmatrix  "}, {true, "1234"}, {false, "Anzeigearten" + spaces(9)},
                   {true, "ESC"}, {false, "Ende"}}),
  };
  // Numbers outside 1 to 3 take the nearest line: 0 gives the first, 7 the third.
  return lines[(line < 1 ? 1 : line > 3 ? 3 : line) - 1];
}

const std::string& AxisSettingKeyLine() {
  static const std::string line =
      KeyLineText({{true, cp("↑↓")}, {false, " zu bearbeitende Dimensionen  "}, {true, "a"}, {false, "fter "},
                   {true, "b"}, {false, "efore "}, {true, "RET"}, {false, "move" + spaces(7)}});
  return line;
}

const std::string& VarianceKeyLine() {
  static const std::string line =
      KeyLineText({{true, "<- ->"}, {false, "Winkel "}, {true, "RET"}, {false, "rotieren "}, {true, "m "},
                   {false, "rot.Max-X-Var. "}, {true, "XYZ"}, {false, "Dim.einst "}, {true, "v "},
                   {false, "VektMat "}, {true, "ESC"}, {false, "-Ende"}});
  return line;
}

const std::string& MethodKeyLine() {
  static const std::string line =
      KeyLineText({{true, "Z"}, {false, "entroid "}, {true, "H"}, {false, "auptachsen "}, {true, "Q"},
                   {false, "uartimax "}, {true, "V"}, {false, "arimax //"}, {true, "R"}, {false, "egr. "},
                   {true, "S"}, {false, "uch "}, {true, "3"}, {false, "-Achsen// "}, {true, "D"},
                   {false, "reieck "}, {true, "T"}, {true, "ranspon."}});
  return line;
}

const std::string& VectorChoiceKeyLine() {
  static const std::string line =
      KeyLineText({{true, cp("↑↓")}, {false, " Auswahl "}, {true, "+-0"}, {false, " Ladungsrichtung  "},
                   {true, "RET"}, {false, "Methodenauswahl" + spaces(5)}, {true, "R"}, {false, "ekombVektoren "}});
  return line;
}

const std::string& DimensionKeyLine() {
  static const std::string line =
      KeyLineText({{true, cp("↑↓")}, {false, " Dimensionen zu bearbeiten  "}, {true, "I"},
                   {false, "nverswaehlen" + spaces(8)}, {true, cp("←→")}, {false, " Variablenauswahlmenu"}});
  return line;
}

}  // namespace zk::viewer
