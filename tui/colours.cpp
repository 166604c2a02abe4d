// The program-wide colour settings; see colours.h.
#include "tui/colours.h"

namespace zk::tui {

ColourWords& colourWords() {
  static ColourWords words;
  return words;
}

TableColours& tableColours() {
  static TableColours colours;
  return colours;
}

void InitColours(bool monochrome) {
  colourWords() = monochrome ? ColourWords::monochromeDefaults() : ColourWords::colourDefaults();
  tableColours() = TableColours{};
}

}  // namespace zk::tui
