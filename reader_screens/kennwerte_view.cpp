// The built-in "Kennwerte" display, drawn straight into the text cells; see kennwerte_view.h.
#include "reader_screens/kennwerte_view.h"

#include <algorithm>
#include <cstdio>

#include "reader_screens/reader_screen.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "tui/key_input.h"
#include "platform/keys.h"

namespace zk::input {

namespace {

// Beside the 8 columns for names, 72 remain on an 80-column line, which gives 5 table columns.
constexpr int kColWidth = 14;
constexpr int kDecimals = 2;
constexpr int kNameWidth = 8;
constexpr std::uint8_t kBarColour = 0x70;
constexpr std::uint8_t kHotColour = 0x74;

// The function object is created at first use, so it can be set even while other static objects
// are being initialised. Empty means the built-in display.
KennwerteDisplay& replacement() {
  static KennwerteDisplay d;
  return d;
}

// data is a reference, so the caller's KennwerteData must outlive the view. The scroll offsets
// count from 0, whereas variables and matrix cells count from 1.
struct View {
  const KennwerteData& data;
  KennwerteMatrix shown = KennwerteMatrix::None;
  int rowScroll = 0, colScroll = 0;

  int lines() const { return platform::screen().lines(); }
  int visibleRows() const { return std::max(1, lines() - 3); }  // menu, heading, title lines
  static int visibleCols() { return (80 - kNameWidth) / kColWidth; }
};

std::string cellText(double v) {
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%*.*f", kColWidth, kDecimals, v);
  // snprintf returns the length the text needs, so n > 14 means too wide. 123456789012.5 would
  // take 15 characters and becomes 1.234568E+11. The 8 places held back cover sign, leading digit,
  // point and an exponent of up to three digits.
  if (n > kColWidth) n = std::snprintf(buf, sizeof buf, "%*.*E", kColWidth, kColWidth - 8, v);
  // A negative n, which reports a formatting error, gives an empty text instead of a huge length.
  return std::string(buf, static_cast<std::size_t>(std::max(0, std::min(n, kColWidth))));
}

void drawMenuBar() {
  ReaderScreen::fillLine(1, kBarColour);
  ReaderScreen::writeAt(1, 1, "Kennwerte |", kBarColour);
  int col = 14;
  for (const char* item : {"Darstellung", "xy", "SxSy", "Zaehler", "R-Mat"}) {
    const std::string text(item);
    ReaderScreen::writeAt(col, 1, text.substr(0, 1), kHotColour);
    ReaderScreen::writeAt(col + 1, 1, text.substr(1), kBarColour);
    // Two blanks separate the items: the first begins at column 14 and has 11 letters, so the
    // second begins at 27.
    col += static_cast<int>(text.size()) + 2;
  }
}

void drawTitle(const View& v) {
  std::string title = KennwerteTitle(v.shown == KennwerteMatrix::None ? KennwerteMatrix::Correlation : v.shown);
  // Before a matrix has been chosen the line shows a short caption without the formula.
  if (v.shown == KennwerteMatrix::None) title = "Anzeige:Korrelationsmatrix";
  // Pads short titles and cuts long ones to 79 characters, leaving the last column of the bottom
  // line free.
  title.resize(79, ' ');
  ReaderScreen::fillLine(v.lines(), kColourText);
  ReaderScreen::writeAt(1, v.lines(), title, kColourStatusTitle);
}

void drawTable(const View& v) {
  // The whole area between menu and title is blanked on each drawing, otherwise rows or columns of
  // the previous table would remain.
  for (int line = 2; line < v.lines(); ++line) ReaderScreen::fillLine(line, kColourText);
  if (v.shown == KennwerteMatrix::None) return;
  const int p = v.data.varCount;
  const auto& names = *v.data.names;
  for (int c = 0; c < View::visibleCols() && v.colScroll + c < p; ++c) {
    const int j = v.colScroll + c + 1;
    ReaderScreen::writeAt(kNameWidth + 1 + c * kColWidth, 2, rightAligned(names[j].view(), kColWidth), kColourText);
  }
  for (int r = 0; r < v.visibleRows() && v.rowScroll + r < p; ++r) {
    const int i = v.rowScroll + r + 1;
    ReaderScreen::writeAt(1, 3 + r, names[i].view(), kColourText);
    for (int c = 0; c < View::visibleCols() && v.colScroll + c < p; ++c)
      ReaderScreen::writeAt(kNameWidth + 1 + c * kColWidth, 3 + r,
                            cellText(KennwerteValue(v.data, v.shown, i, v.colScroll + c + 1)), kColourText);
  }
}

void draw(const View& v) {
  drawMenuBar();
  drawTable(v);
  drawTitle(v);
}

// Cursor keys scroll the table; true when the key was one of them.
bool scroll(View& v, platform::KeyCode key) {
  // Cursor keys arrive with a zero low byte and their scan code in the high byte. Anything with a
  // character is left to the caller.
  if ((key & 0xFF) != 0) return false;
  // The furthest offset that still fills the screen: 30 variables on 22 rows give 8, and a table
  // that fits gives 0.
  const int maxRow = std::max(0, v.data.varCount - v.visibleRows());
  const int maxCol = std::max(0, v.data.varCount - View::visibleCols());
  switch (key >> 8) {
    case 0x48: v.rowScroll -= 1; break;                 // up
    case 0x50: v.rowScroll += 1; break;                 // down
    case 0x49: v.rowScroll -= v.visibleRows(); break;   // page up
    case 0x51: v.rowScroll += v.visibleRows(); break;   // page down
    case 0x4B: v.colScroll -= 1; break;                 // left
    case 0x4D: v.colScroll += 1; break;                 // right
    case 0x47: v.rowScroll = v.colScroll = 0; break;    // home
    case 0x4F: v.rowScroll = maxRow; break;             // end
    default: return false;
  }
  // The steps above may overshoot in either direction and are brought back here. At the edge the
  // key still counts as handled.
  v.rowScroll = std::clamp(v.rowScroll, 0, maxRow);
  v.colScroll = std::clamp(v.colScroll, 0, maxCol);
  return true;
}

}  // namespace

// i and j count from 1. The pointers that the chosen matrix needs must be set; sums is read in
// every case, for the number of cases.
double KennwerteValue(const KennwerteData& d, KennwerteMatrix which, int i, int j) {
  const double n = static_cast<double>(d.sums->count());
  switch (which) {
    case KennwerteMatrix::Correlation: return (*d.corrMatrix)[i][j];
    // Without cases the quotient is given as 0 instead of dividing by zero.
    case KennwerteMatrix::ProductOfSums: return n > 0 ? d.sums->sumX(i) * d.sums->sumX(j) / n : 0.0;
    case KennwerteMatrix::SumOfProducts: return d.sums->sumXY(i, j);
    case KennwerteMatrix::CoDeviation: return d.sums->coDeviation(i, j);
    case KennwerteMatrix::None: break;
  }
  return 0.0;
}

std::string KennwerteTitle(KennwerteMatrix which) {
  switch (which) {
    case KennwerteMatrix::Correlation:
      return cp("Anzeige:Korrelationsmatrix (Σ(X*Y)-(ΣX*ΣY)/N) / √((Σ(XX)-(ΣX*ΣX)/N)*(Σ(YY)-(ΣY*ΣY)/N))");
    case KennwerteMatrix::ProductOfSums: return cp("Anzeige:Matrix der (Σ X * Σ Y)/N ");
    case KennwerteMatrix::SumOfProducts: return cp("Anzeige:Matrix der Σ(X*Y)");
    case KennwerteMatrix::CoDeviation: return cp("Anzeige:Matrix der Z(X,Y)= Σ(X*Y) - (Σ X * Σ Y)/N ");
    case KennwerteMatrix::None: break;
  }
  return "";
}

void setKennwerteDisplay(KennwerteDisplay display) { replacement() = std::move(display); }

void ShowKennwerte(const KennwerteData& data) {
  // A replacement takes over completely, including the saving of the screen and the reading of
  // keys.
  if (replacement()) {
    replacement()(data);
    return;
  }
  const ScreenSnapshot saved;
  View view{data};
  for (;;) {
    draw(view);
    const platform::KeyCode key = tui::readKeyCode();  // through the key input layer, as a simulation plays it
    // Upper-casing lets small letters work as well. For a cursor key c is 0, which matches none of
    // the letters below.
    const char c = germanUpCase(static_cast<char>(key & 0xFF));
    if (c == key::kEsc || c == key::kBackspace) break;
    if (scroll(view, key)) continue;
    const KennwerteMatrix chosen = c == 'R'   ? KennwerteMatrix::Correlation
                                   : c == 'S' ? KennwerteMatrix::ProductOfSums
                                   : c == 'X' ? KennwerteMatrix::SumOfProducts
                                   : c == 'Z' ? KennwerteMatrix::CoDeviation
                                              : KennwerteMatrix::None;
    if (chosen != KennwerteMatrix::None) {
      view.shown = chosen;
      // A newly chosen matrix starts at its top left corner. Any other key changes nothing and
      // merely causes a redraw.
      view.rowScroll = view.colScroll = 0;
    }
  }
  saved.restore();
}

}  // namespace zk::input
