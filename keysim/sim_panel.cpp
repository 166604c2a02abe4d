// Demonstration panels: layout and the waiting loop; see sim_panel.h. The panel block itself is
// read by sim_reader.*.
#include "keysim/sim_panel.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/platform.h"
#include "tui/key_input.h"
#include "tui/screen.h"
#include "tui/stacks.h"
#include "platform/keys.h"

namespace zk::keysim {

namespace {

constexpr int kScreenColumns = 80;
constexpr int kTicksPerSecond = 18;  // the countdown counts 18 ticks as a second

// The frame goes over the first and last character of every row.
void drawFrame(std::vector<std::string>& rows, int width) {
  const std::string top = cp("┌") + std::string(static_cast<std::size_t>(width - 2), cp("─")[0]) + cp("┐");
  const std::string bottom = cp("└") + std::string(static_cast<std::size_t>(width - 2), cp("─")[0]) + cp("┘");
  const char side = cp("│")[0];
  rows.front() = top;
  rows.back() = bottom;
  for (std::size_t i = 1; i + 1 < rows.size(); ++i) {
    rows[i].front() = side;
    rows[i].back() = side;
  }
}

int placeAlong(int placement, int extent, int size) {
  if (placement == 1) return 1;
  if (placement == 2) return extent - size + 1;
  return (extent - size) / 2 + 1;
}

void discardRealKeys() {
  while (tui::realKeyWaiting()) tui::readRealKey();
}

std::string twoColumns(std::int32_t value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d", static_cast<int>(value));
  return buf;
}

// "H[ ]" in the top border, "..nn s" in the bottom border.
void drawCountdown(const PanelLayout& p, std::int32_t seconds) {
  const int right = p.column + p.width;
  const int bottom = p.line + static_cast<int>(p.rows.size()) - 1;
  tui::WriteAt(right - 5, p.line, "H[ ]", kCountdownAttr);
  tui::WriteAt(right - 7, bottom, ".." + twoColumns(seconds) + " s", kCountdownAttr);
}

void drawHeld(const PanelLayout& p) {
  const int right = p.column + p.width;
  const int bottom = p.line + static_cast<int>(p.rows.size()) - 1;
  tui::WriteAt(right - 5, p.line, cp("H[√]"), kCountdownAttr);
  tui::WriteAt(right - 7, bottom, " <Key>", kCountdownAttr);
}

// Milliseconds from now until the tick counter reaches `tick`; at least 1.
int msUntilTick(std::uint32_t tick) {
  const std::uint64_t at = (static_cast<std::uint64_t>(tick) * 10000 + 181) / 182;
  const std::uint64_t now = platform::nowMs();
  return at > now ? static_cast<int>(std::min<std::uint64_t>(at - now, 60000)) : 1;
}

// The countdown of whole seconds changes when the remaining ticks pass a multiple of 18.
std::int32_t secondsBand(std::int32_t remaining) {
  return remaining > 0 ? (remaining + kTicksPerSecond - 1) / kTicksPerSecond : 0;
}

// Waits until the time is up or a key ends the panel; true when Esc aborted it.
bool waitForPanel(const PanelLayout& p, PanelPacing& pacing) {
  std::int32_t total = panelTicks(p, pacing);
  std::uint32_t t0 = platform::ticks();
  bool first = true;
  std::int32_t shownBand = -1;
  for (;;) {
    std::int32_t remaining = 0;
    if (!pacing.hold) {
      remaining = total - static_cast<std::int32_t>(platform::ticks() - t0);
      const std::int32_t band = secondsBand(remaining);
      if (first || band != shownBand) {
        drawCountdown(p, first ? remaining / kTicksPerSecond : band);
        shownBand = band;
        first = false;
      }
    } else {
      drawHeld(p);
    }
    if (tui::realKeyWaiting()) {
      pacing.factor = kPanelStartFactor;
      const char c = germanUpCase(static_cast<char>(tui::keyChar(tui::readRealKey())));
      discardRealKeys();
      if (c == key::kEsc) return true;
      if (c != 'H') return false;  // any other key closes the panel at once
      // Hold switched: shown before the next wait; switched off, the countdown starts again.
      pacing.hold = !pacing.hold;
      t0 = platform::ticks();
      total = panelTicks(p, pacing);
      first = true;
      continue;
    }
    if (pacing.hold) {
      platform::waitInput(-1);
    } else if (remaining <= 0) {
      return false;
    } else {
      // Sleep until the countdown changes (or runs out), unless a key comes first.
      const std::int32_t next = kTicksPerSecond * ((remaining - 1) / kTicksPerSecond);
      platform::waitInput(msUntilTick(t0 + static_cast<std::uint32_t>(total - next)));
    }
  }
}

}  // namespace

PanelLayout layoutPanel(const SimPanel& panel, int screenLines) {
  PanelLayout p;
  p.rows.push_back(" ");
  for (const std::string& text : panel.lines) p.rows.push_back('"' + text);
  p.rows.push_back("\" ");
  std::size_t longest = 8;
  for (const std::string& r : p.rows) longest = std::max(longest, r.size());
  p.width = static_cast<int>(std::min<std::size_t>(longest + 1, kScreenColumns));
  for (std::string& r : p.rows) r.resize(static_cast<std::size_t>(p.width), ' ');
  drawFrame(p.rows, p.width);
  p.column = placeAlong(panel.horizontal, kScreenColumns, p.width);
  p.line = std::max(1, placeAlong(panel.vertical, screenLines, static_cast<int>(p.rows.size())));
  return p;
}

std::int32_t panelTicks(const PanelLayout& layout, const PanelPacing& pacing) {
  return static_cast<std::int32_t>(layout.rows.size()) * kTicksPerRowStep * pacing.factor;
}

PanelResult runPanel(const PanelLayout& p, PanelPacing& pacing) {
  discardRealKeys();
  const int height = static_cast<int>(p.rows.size());
  tui::SaveArea(p.line, p.column, height, p.width);
  for (int i = 0; i < height; ++i) tui::WriteAt(p.column, p.line + i, p.rows[static_cast<std::size_t>(i)], kPanelAttr);
  const bool aborted = waitForPanel(p, pacing);
  if (!aborted && pacing.factor > kPanelLeastFactor) --pacing.factor;
  tui::RestoreArea();
  return aborted ? PanelResult::Aborted : PanelResult::Closed;
}

}  // namespace zk::keysim
