// The palette editor's two windows and its key loop; see palette_editor.h.
#include "tui/palette_editor.h"

#include <algorithm>
#include <string>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "tui/menu_keys.h"
#include "tui/menu_place.h"
#include "tui/palette.h"
#include "tui/screen.h"
#include "tui/stacks.h"

namespace zk::tui {

namespace {

constexpr std::uint8_t kMarkAttr = 0x8F;
constexpr std::uint8_t kLitAttr = 0xF8, kDarkAttr = 0x77;
constexpr unsigned char kBlock = 254;  // "■"
constexpr int kBarColumn = 4, kBarWidth = 12, kMarkColumn = 3;
// The value blocks: 8 x 8 cells each, lines 12..19, at these first columns.
constexpr int kBlockBottom = 19;
constexpr int kBlockColumns[3] = {30, 40, 50};

std::string colourListText() {
  std::string t = " Farbensetzen \\";
  t.append(15, '\\');                   // 15 empty lines for the bars of colours 15..1
  t += std::string(16, ' ') + "\\";     // the line of colour 0
  t += cp("─\\ #+    #r #i   #- ");
  return t;
}

std::string statusText() {
  std::string t = cp("RGB-Status\\     Rot        Grⁿn        Blau\\─\\");
  t.append(8, '\\');
  t += std::string(35, ' ') + "\\";
  t += cp("─\\     7+         8+           9+ \\     1-         2-           3-");
  return t;
}

// The list runs from colour 0 at the bottom to colour 15 at the top of the first window.
int barLine(int listRow, int colour) { return listRow + 16 - colour; }

void drawBars(int listRow) {
  for (int k = 0; k < kPaletteColours; ++k)
    WriteAt(kBarColumn, barLine(listRow, k), std::string(kBarWidth, ' '),
            static_cast<std::uint8_t>((k << 4) | (kMarkAttr & 0x0F)));
  SetTextAttr(kMarkAttr);
}

// Cell i (0..63) of a block counts from the bottom line up, right to left within a line; it
// is lit when i <= value.
void drawBlock(int firstColumn, int value) {
  for (int i = 0; i < 64; ++i) {
    const int line = kBlockBottom - i / 8;
    const int column = firstColumn + 7 - i % 8;
    const std::uint8_t attr = i <= value ? kLitAttr : kDarkAttr;
    PutCell(line, column, static_cast<std::uint16_t>((attr << 8) | kBlock));
  }
}

void drawValues(int colour) {
  const platform::Rgb6 c = paletteTable().colours[static_cast<std::size_t>(colour)].rgb;
  drawBlock(kBlockColumns[0], c.r);
  drawBlock(kBlockColumns[1], c.g);
  drawBlock(kBlockColumns[2], c.b);
}

// ">" beside the current colour while a key is read.
MenuKey readKeyAt(int listRow, int colour) {
  const int line = barLine(listRow, colour);
  const std::uint16_t under = GetCell(line, kMarkColumn);
  PutCell(line, kMarkColumn, static_cast<std::uint16_t>((kMarkAttr << 8) | '>'));
  const MenuKey key = ReadMenuKey();
  PutCell(line, kMarkColumn, under);
  return key;
}

void forAll(void (*change)(int, int), int arg) {
  for (int k = 0; k < kPaletteColours; ++k) change(k, arg);
}

// One key; false when the editor ends (Enter, ESC).
bool handleKey(MenuKey key, int& current) {
  if (key.ch == key::kEnter || key.ch == key::kEsc) return false;
  if (key.is(scan::kUp)) current = std::min(current + 1, kPaletteColours - 1);
  else if (key.is(scan::kDown)) current = std::max(current - 1, 0);
  else if (key.is(scan::kHome)) current = 0;
  else if (key.is(scan::kEnd)) current = kPaletteColours - 1;
  switch (key.ch) {
    case '7': StepComponent(current, Rgb::Red, +1); break;
    case '8': StepComponent(current, Rgb::Green, +1); break;
    case '9': StepComponent(current, Rgb::Blue, +1); break;
    case '1': StepComponent(current, Rgb::Red, -1); break;
    case '2': StepComponent(current, Rgb::Green, -1); break;
    case '3': StepComponent(current, Rgb::Blue, -1); break;
    case '+': StepBrightness(current, +1); break;
    case '-': StepBrightness(current, -1); break;
    case '*': forAll(StepBrightness, +1); break;
    case '_': forAll(StepBrightness, -1); break;
    case 'i': InvertColour(current); break;
    case 'I': forAll([](int k, int) { InvertColour(k); }, 0); break;
    case 'r': RestoreColour(current); break;
    case 'R': forAll([](int k, int) { RestoreColour(k); }, 0); break;
    default: break;
  }
  return true;
}

}  // namespace

void SetColours() {
  PushScreen();
  paletteTable();  // read on the first use of the run
  MenuRef list, status;
  CompileMenu(list, colourListText());
  CompileMenu(status, statusText());
  int listRow = 7, listColumn = 1;
  PlaceMenu(list, listRow, listColumn);
  int statusRow = 8, statusColumn = 25;
  PlaceMenu(status, statusRow, statusColumn);
  drawBars(listRow);

  int current = 0;
  do {
    drawValues(current);
  } while (handleKey(readKeyAt(listRow, current), current));

  CloseMenu();
  CloseMenu();
  FreeMenu(status);
  FreeMenu(list);
  PopScreen();
}

}  // namespace zk::tui
