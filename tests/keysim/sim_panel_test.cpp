// Panel layout: the frame drawn into the rows, the width from the longest line, and the nine
// placements on screens of 25 and 50 lines, full-width and very tall panels included.
#include "keysim/sim_panel.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace zk::keysim {
namespace {

SimPanel panelOf(int h, int v, std::vector<std::string> lines) {
  SimPanel p;
  p.horizontal = h;
  p.vertical = v;
  p.lines = std::move(lines);
  return p;
}

TEST(PanelLayout, FramesTheTextLines) {
  // The longest text has 10 characters and the frame adds one column on each side, hence 12. The
  // shorter line is padded so that the right border lines up.
  const PanelLayout p = layoutPanel(panelOf(3, 3, {"Hallo Welt", " zweite"}), 25);
  const std::vector<std::string> rows = {cp("┌──────────┐"), cp("│Hallo Welt│"), cp("│ zweite   │"),
                                         cp("└──────────┘")};
  EXPECT_EQ(p.rows, rows);
  EXPECT_EQ(p.width, 12);
}

// Code 1 is left or top, 2 right or bottom, 3 centred. Centring rounds down: a panel 9 wide leaves
// 71 columns, 35 of them on the left, so it starts in column 36. At the bottom, 3 rows on 25 lines
// start at 25 - 3 + 1 = 23.
TEST(PanelLayout, PlacesByTheCodes) {
  struct Row {
    const char* what;
    int h, v, textLines, textWidth, screenLines;
    int width, column, line;
  };
  const Row rows[] = {
      {"short text: at least 9 wide, centred", 3, 3, 1, 4, 25, 9, 36, 12},
      {"left, top", 1, 1, 1, 4, 25, 9, 1, 1},
      {"right, bottom", 2, 2, 1, 4, 25, 9, 72, 23},
      {"left, bottom on 50 lines", 1, 2, 3, 20, 50, 22, 1, 46},
      {"right, centred", 2, 3, 3, 20, 25, 22, 59, 11},
      {"78 characters fill the 80 columns whatever the placement", 2, 1, 1, 78, 25, 80, 1, 1},
      {"78 characters centred", 3, 3, 1, 78, 25, 80, 1, 12},
      {"22 text lines on 25: 24 rows from line 1", 3, 3, 22, 10, 25, 12, 35, 1},
      {"22 text lines at the bottom", 3, 2, 22, 10, 25, 12, 35, 2},
      {"empty first line", 3, 3, 1, 0, 25, 9, 36, 12},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const PanelLayout p =
        layoutPanel(panelOf(r.h, r.v, std::vector<std::string>(r.textLines, std::string(r.textWidth, 'x'))), r.screenLines);
    EXPECT_EQ(p.width, r.width);
    EXPECT_EQ(p.column, r.column);
    EXPECT_EQ(p.line, r.line);
    EXPECT_EQ(p.rows.size(), static_cast<std::size_t>(r.textLines + 2));
    // Bytes equal columns here because the frame characters are CP437; in UTF-8 they would take
    // three bytes each.
    for (const std::string& row : p.rows) EXPECT_EQ(row.size(), static_cast<std::size_t>(r.width));
  }
}

TEST(PanelLayout, ShowingTimeIsFiveTimesTheFactorPerRow) {
  const PanelLayout p = layoutPanel(panelOf(3, 3, {"a", "b", "c"}), 25);
  // Three text lines and two borders make 5 rows, so 5 x 8 x 5 = 200; with factor 5 it is 125.
  EXPECT_EQ(panelTicks(p, PanelPacing{}), 200);  // 5 rows, factor 8: about 11 seconds
  EXPECT_EQ(panelTicks(p, PanelPacing{false, 5}), 125);
}

}  // namespace
}  // namespace zk::keysim
