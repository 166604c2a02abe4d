// The 16-colour palette table; see palette.h. The display holds the palette in
// platform::screen(); text colour k uses palette register k there.
#include "tui/palette.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"

namespace zk::tui {

namespace {

// Keeps one table for the whole run and changes it colour by colour. A change gets its entry
// through colourRef, which makes sure the display has been read, and ends by writing the palette
// register. Changes computed on rgb renew exact from it; the brightness step works the other way
// round, from exact to rgb.
PaletteTable& table() {
  static PaletteTable t;
  return t;
}

std::uint8_t& componentRef(platform::Rgb6& c, Rgb which) {
  switch (which) {
    case Rgb::Red: return c.r;
    case Rgb::Green: return c.g;
    default: return c.b;
  }
}

void takeExact(PaletteColour& c) {
  c.exact = {double(c.rgb.r), double(c.rgb.g), double(c.rgb.b)};
}

void writeToDisplay(const PaletteColour& c) { platform::screen().setPaletteEntry(c.reg, c.rgb); }

// The mask works because 16 is a power of two: colour 17 lands on 1 and -1 on 15, so the index
// stays inside the array.
PaletteColour& colourRef(int colour) {
  return paletteTable().colours[static_cast<std::size_t>(colour & (kPaletteColours - 1))];
}

std::uint8_t rounded(double v) {
  return static_cast<std::uint8_t>(std::clamp<long>(std::lround(v), 0, kPaletteMax));
}

}  // namespace

PaletteTable& paletteTable() {
  PaletteTable& t = table();
  if (!t.read) {
    const auto& shown = platform::screen().palette();
    for (int k = 0; k < kPaletteColours; ++k) {
      PaletteColour& c = t.colours[static_cast<std::size_t>(k)];
      c.reg = k;
      c.rgb = shown[static_cast<std::size_t>(k)];
      takeExact(c);
    }
    // Copied once takeExact has run for the colours, so that a restore brings back matching exact
    // values too.
    t.asRead = t.colours;
    t.read = true;
  }
  return t;
}

void ResetPaletteTable() { table() = PaletteTable{}; }


void StepComponent(int colour, Rgb which, int delta) {
  PaletteColour& c = colourRef(colour);
  std::uint8_t& v = componentRef(c.rgb, which);
  const int next = v + delta;
  if (next < 0 || next > kPaletteMax) return;
  v = static_cast<std::uint8_t>(next);
  takeExact(c);
  writeToDisplay(c);
}

void WrapComponents(int colour, int delta) {
  PaletteColour& c = colourRef(colour);
  for (Rgb which : {Rgb::Red, Rgb::Green, Rgb::Blue}) {
    std::uint8_t& v = componentRef(c.rgb, which);
    // % keeps the sign of its left side, hence the second round: 0 - 1 gives -1, then 63; 63 + 1
    // gives 0.
    v = static_cast<std::uint8_t>(((v + delta) % (kPaletteMax + 1) + kPaletteMax + 1) % (kPaletteMax + 1));
  }
  takeExact(c);
  writeToDisplay(c);
}

void StepBrightness(int colour, int step) {
  PaletteColour& c = colourRef(colour);
  const double m = *std::max_element(c.exact.begin(), c.exact.end());
  const double target = m + step;
  if (target < 0 || target > kPaletteMax) return;
  // One step up from 60, 30, 15 gives 61, 30.5, 15.25, shown as 61, 31, 15; a step down from the
  // unrounded values gives 60, 30, 15 again.
  for (double& v : c.exact) v = m > 0 ? v * target / m : target;
  c.rgb = platform::Rgb6{rounded(c.exact[0]), rounded(c.exact[1]), rounded(c.exact[2])};
  writeToDisplay(c);
}

void InvertColour(int colour) {
  PaletteColour& c = colourRef(colour);
  c.rgb = platform::Rgb6{static_cast<std::uint8_t>(kPaletteMax - c.rgb.r),
                         static_cast<std::uint8_t>(kPaletteMax - c.rgb.g),
                         static_cast<std::uint8_t>(kPaletteMax - c.rgb.b)};
  takeExact(c);
  writeToDisplay(c);
}

void RestoreColour(int colour) {
  PaletteColour& c = colourRef(colour);
  c = paletteTable().asRead[static_cast<std::size_t>(colour & (kPaletteColours - 1))];
  writeToDisplay(c);
}

}  // namespace zk::tui
