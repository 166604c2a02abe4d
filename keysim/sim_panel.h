// Demonstration panels of the simulation player: the framed rows and their place on the screen
// (layoutPanel), and the showing with its countdown, the hold switch "H" and the abort key Esc
// (runPanel). The player (key_player.*) reads the panel block and decides when one is shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "keysim/sim_reader.h"

namespace zk::keysim {

inline constexpr std::uint8_t kPanelAttr = 0x71;      // blue on light grey
inline constexpr std::uint8_t kCountdownAttr = 0x70;  // black on light grey
inline constexpr std::uint16_t kPanelStartFactor = 8;
inline constexpr std::uint16_t kPanelLeastFactor = 5;
inline constexpr int kTicksPerRowStep = 5;  // a row stays 5 × factor ticks

struct PanelLayout {
  std::vector<std::string> rows;  // CP437, all `width` long, the frame drawn in
  int width = 0;
  int column = 1, line = 1;  // top left corner, from 1
};

// Rows: the top border, one row per text line, the bottom border. The width is the longest
// text line + 2 (at least 9). Placement 1 puts the panel at the left/top edge, 2 at the
// right/bottom edge, 3 in the middle.
PanelLayout layoutPanel(const SimPanel& panel, int screenLines);

// What carries over from one panel to the next for the rest of the run.
struct PanelPacing {
  bool hold = false;  // panels wait for a key instead of counting down
  std::uint16_t factor = kPanelStartFactor;
};

// Total showing time of a panel in ticks of 18.2 per second.
std::int32_t panelTicks(const PanelLayout& layout, const PanelPacing& pacing);

enum class PanelResult { Closed, Aborted };

// Shows the panel over the screen until its time is up or a key is typed: Esc aborts, "H"
// switches hold and goes on, any other key closes it. Each shown panel shortens the next one
// by a step down to the least factor; a key typed resets the steps. The screen under the
// panel comes back in every case.
PanelResult runPanel(const PanelLayout& layout, PanelPacing& pacing);

}  // namespace zk::keysim
