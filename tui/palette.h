// The palette of the 16 text colours as the colour screens change it: read from the display on
// first use, every change written to the display at once, a copy as read for "restore", and
// exact values for brightness steps so that steps up and down come back to where they began.
// The palette editor on top of it is palette_editor.*, the colour picker colour_choice.*.
#pragma once

#include <array>
#include <cstdint>

#include "platform/text_screen.h"

namespace zk::tui {

inline constexpr int kPaletteColours = 16;
inline constexpr int kPaletteMax = 63;  // components are 6-bit values, as in VGA registers

struct PaletteColour {
  int reg = 0;           // the palette register the text colour uses
  platform::Rgb6 rgb;    // as written to the display
  std::array<double, 3> exact{};  // red, green, blue before rounding (brightness steps)
};

struct PaletteTable {
  bool read = false;
  std::array<PaletteColour, kPaletteColours> colours{};
  std::array<PaletteColour, kPaletteColours> asRead{};
};

// The table, read from the display the first time it is asked for in a run.
PaletteTable& paletteTable();
// Forgets what was read, so the next use reads again (tests).
void ResetPaletteTable();

enum class Rgb { Red = 0, Green = 1, Blue = 2 };

// Changes of one colour, each written to the display at once.
// One component + delta, unless it would leave 0..63 (then nothing changes).
void StepComponent(int colour, Rgb which, int delta);
// All three components + delta, wrapping from 63 to 0 and from 0 to 63.
void WrapComponents(int colour, int delta);
// One step brighter (+1) or darker (-1): the largest component m goes to m + step and the
// others keep their proportion (component * (m + step) / m; all become m + step when m is 0);
// nothing happens when m + step would leave 0..63. Rounded half away from zero on display.
void StepBrightness(int colour, int step);
// Every component := 63 - component.
void InvertColour(int colour);
// Back to the values read at the first use.
void RestoreColour(int colour);

}  // namespace zk::tui
