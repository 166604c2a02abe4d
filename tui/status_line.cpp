// The owner of the status line and its last drawing; see status_line.h.
#include "tui/status_line.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "tui/screen.h"

namespace zk::tui {

namespace {

struct StatusLineState {
  StatusLineDrawer drawer;
  int drawnLine = 0;                  // where it was drawn last, 0 for not yet
  std::vector<std::uint16_t> drawn;   // the cells of that line just after
};

StatusLineState& state() {
  static StatusLineState s;
  return s;
}

std::vector<std::uint16_t> lineCells(int line) {
  std::vector<std::uint16_t> cells;
  cells.reserve(kScreenColumns);
  for (int c = 1; c <= kScreenColumns; ++c) cells.push_back(GetCell(line, c));
  return cells;
}

}  // namespace

StatusLineOwner::StatusLineOwner(StatusLineDrawer drawer) : previous_(std::move(state().drawer)) {
  state().drawer = std::move(drawer);
}

StatusLineOwner::~StatusLineOwner() { state().drawer = std::move(previous_); }

void RedrawStatusLine() {
  StatusLineState& s = state();
  if (!s.drawer) return;
  s.drawnLine = s.drawer();
  s.drawn = lineCells(s.drawnLine);
}

void RedrawStatusLineAfterResize(const std::function<void(int line)>& clearOld) {
  StatusLineState& s = state();
  const int old = s.drawnLine;
  if (old >= 1 && old < WindowLines() && lineCells(old) == s.drawn && clearOld) clearOld(old);
  RedrawStatusLine();
}

}  // namespace zk::tui
