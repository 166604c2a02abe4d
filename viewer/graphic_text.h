// Text on the viewer's graphics screen: every text is written over a bar of the background
// colour as long as itself; key lines (byte 01 starts a highlighted part in colour 2, byte 02 a
// normal part in colour 8); numbers in fixed columns; the key lines of every mode.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zk::viewer {

inline constexpr int kCharWidth = 8;
inline constexpr int kPlainColour = 15;

// The 16 drawing colours of a colour number: vectors 16 to 20 start with colours 16 to 20,
// which go round to 1 to 5 (never to black).
int ScreenColour(int colour);

// Text (CP437) at pixel (x, y) in a colour, over a background bar.
void OutText(int x, int y, std::string_view text, int colour);
// A plain text: white.
inline void OutPlain(int x, int y, std::string_view text) { OutText(x, y, text, kPlainColour); }
// Blanks `chars` character cells from (x, y).
void EraseText(int x, int y, int chars);
// Blanks the whole 8-pixel text row at y.
void EraseRow(int y);

// A key line from its parts (true = highlighted), as the 01/02-coded text.
std::string KeyLineText(const std::vector<std::pair<bool, std::string>>& parts);
// Draws a 01/02-coded key line from x = 0 at row y.
void DrawKeyLine(int y, std::string_view keyLine);

// A real with `decimals` decimals right-aligned in `width` columns (wider when it does not fit);
// a text of zeros has no minus sign.
std::string Fixed(double value, int width, int decimals);
// An integer right-aligned in `width` columns.
std::string RightAligned(long value, int width);
// Text right-aligned in `width` columns (longer text whole).
std::string RightAligned(std::string_view text, int width);

// The key lines.
const std::string& MainKeyLine(int line);  // 1..3 at y = 450, 460, 470
const std::string& AxisSettingKeyLine();   // y = 430
const std::string& VarianceKeyLine();      // y = 440
const std::string& MethodKeyLine();        // y = 410
const std::string& VectorChoiceKeyLine();  // y = 420
const std::string& DimensionKeyLine();     // y = 430

}  // namespace zk::viewer
