// The option dialog: ShowOptionState edits the record's image in place; RunOptions redraws it
// on every pass and toggles the state string by keys and clicks.
#include "tui/option_dialog.h"

#include "platform/cp437.h"
#include "platform/keys.h"
#include "tui/colours.h"
#include "tui/menu_keys.h"
#include "tui/menu_place.h"
#include "tui/mouse.h"

namespace zk::tui {

namespace {

using key::kEnter;
using key::kEsc;

// Any character other than '2' counts as '1' here, so it toggles to '2'.
char toggled(char s) { return s == '2' ? '1' : '2'; }

// Record column of the first "√" of record line r, 0 when the line has none.
int optionMarkColumn(const MenuRecord& m, int r) {
  for (int c = 1; c <= m.width; ++c)
    if ((m.cell(r, c) & 0xFF) == kOptionMark) return c;
  return 0;
}

// Moves the "√" of item k in front of its hot-key letter; the letter after the old "√"
// becomes the hot key.
void swapAlternative(MenuRecord& m, int k) {
  const auto delta = colourWords().hotKeyDelta;
  const int r = m.hotLines[k] + 1;
  // hotColumns counts within the line text and the frame takes record column 1, hence the + 1.
  // With the "√" at record column 3 and the hot letter at 9, the "√" moves to 8, the letter at 4
  // turns hot, hotColumns becomes 3 and spans 7; a second swap restores it all.
  const int hot = m.hotColumns[k] + 1;
  const int mark = optionMarkColumn(m, r);
  // Both neighbours written below, hot - 1 and mark + 1, must lie within this line's cells.
  if (mark == 0 || mark >= m.width || hot < 2) return;
  std::uint16_t& before = m.cell(r, hot - 1);
  before = static_cast<std::uint16_t>((before & 0xFF00) | kOptionMark);
  m.cell(r, hot) = static_cast<std::uint16_t>(m.cell(r, hot) + delta);
  std::uint16_t& old = m.cell(r, mark);
  old = static_cast<std::uint16_t>((old & 0xFF00) | ' ');
  std::uint16_t& letter = m.cell(r, mark + 1);
  letter = static_cast<std::uint16_t>(letter - delta);
  m.hotColumns[k] = mark;  // the letter at record column mark + 1
  m.hotKeys[k] = germanUpCase(static_cast<char>(letter & 0xFF));
  m.spans[m.hotLines[k]] = hot - 2;
}

}  // namespace

// Only items whose picture differs from the state are swapped, so repeated calls change nothing.
// Items without a "√" or with a state other than '1' or '2' stay as they are.
void ShowOptionState(MenuRef& ref, const std::string& state) {
  if (!ref) return;
  MenuRecord& m = *ref;
  for (int k = 0; k < m.itemCount() && k < static_cast<int>(state.size()); ++k) {
    const int mark = optionMarkColumn(m, m.hotLines[k] + 1);
    if (mark == 0 || (state[k] != '1' && state[k] != '2')) continue;
    // The hot letter belongs to the alternative not in force: left of the "√" it means the second
    // one is chosen.
    const char shown = m.hotColumns[k] + 1 < mark ? '2' : '1';
    if (shown != state[k]) swapAlternative(m, k);
  }
}

void PlaceOptions(MenuRef& ref, int& row, int& column, const std::string& state) {
  ShowOptionState(ref, state);
  PlaceMenu(ref, row, column);
}

// Line and column are 1-based record positions, frame included. Each call adds the delta again, so
// mark a cell once.
void MarkLabelKey(MenuRef& ref, int line, int column) {
  if (!ref || line < 1 || line > ref->height || column < 1 || column > ref->width) return;
  std::uint16_t& cell = ref->cell(line, column);
  cell = static_cast<std::uint16_t>(cell + colourWords().hotKeyDelta);
}

char RunOptions(MenuRef& ref, int row, int column, int& current, std::string& state, std::string_view lineKeys) {
  if (!ref) return kEsc;
  MenuRecord& m = *ref;
  const std::string entry = state;
  // Items beyond the end of the state string cannot be reached; with n == 0 no item may be
  // indexed.
  const int n = std::min(m.itemCount(), static_cast<int>(state.size()));
  int cur = current < 1 || current > n ? 1 : current;
  const auto line = [&](int i) { return row + m.hotLines[i - 1]; };
  // The columns inside the frame: column 10 and width 20 give 11 to 28.
  const int left = column + 1, right = column + m.width - 2;
  const std::uint16_t delta = colourWords().lineHighlightDelta;
  m.row = row;
  m.column = column;

  MouseFollower follower([&](int r, int c) {
    if (n == 0 || r < row || r > row + m.height - 1 || c < column || c > column + m.width - 1) return;
    int i = cur;
    // Between two options the highlight goes on in the direction of movement: with options on rows
    // 5 and 8, moving from 5 down to 6 selects 8, and the pointer is set there.
    if (line(i) > r) {
      while (i > 1 && line(i) > r) --i;
    } else {
      while (i < n && line(i) < r) ++i;
    }
    if (i == cur) return;
    AddToCells(line(cur), left, right, delta);
    cur = i;
    SubtractFromCells(line(cur), left, right, delta);
    SetPosition(c, line(cur));
  });

  char code = 0;
  while (code == 0) {
    // The image must be redrawn without the highlight before the delta is subtracted, or the
    // highlight would add up from pass to pass.
    ShowOptionState(ref, state);
    RedrawMenu(m);
    if (n > 0) SubtractFromCells(line(cur), left, right, delta);
    const MenuEvent e = WaitMenuEvent(&follower);
    if (e.click) {
      // Only the highlighted line takes a click as a choice; a click elsewhere ends the dialog.
      const bool onLine = n > 0 && e.row == line(cur) && e.col >= left && e.col <= right;
      if (onLine) {
        char& s = state[cur - 1];
        s = e.buttons == 1 ? toggled(s) : e.buttons == 2 ? '1' : '2';
      } else {
        code = e.buttons == 1 ? kEnter : kEsc;
      }
      continue;
    }
    const MenuKey k = e.key;
    if (RunHelpOrColourKey(k, HelpTopic::Options)) continue;
    if (k.extended()) {
      if (n == 0) continue;
      if (k.scan == scan::kHome) cur = 1;
      else if (k.scan == scan::kEnd) cur = n;
      else if (k.scan == scan::kUp) cur = cur == 1 ? n : cur - 1;
      else if (k.scan == scan::kDown) cur = cur == n ? 1 : cur + 1;
      else if (k.scan == scan::kLeft) state[cur - 1] = '1';
      else if (k.scan == scan::kRight) state[cur - 1] = '2';
      continue;
    }
    if (k.ch == kEnter || k.ch == kEsc) {
      code = k.ch;
    } else if (k.ch == ' ' && n > 0) {
      // Only the state changes here; the next pass brings the image and hot keys into line with
      // it.
      state[cur - 1] = toggled(state[cur - 1]);
    } else if (const auto label = lineKeys.find(germanUpCase(k.ch));
               label != std::string_view::npos && static_cast<int>(label) < n) {
      cur = static_cast<int>(label) + 1;
      state[cur - 1] = toggled(state[cur - 1]);
    } else {
      // Label keys were tried first and win over an equal hot key. Hot keys change with every
      // swap, so they are looked up afresh in the record.
      const auto at = m.hotKeys.find(germanUpCase(k.ch));
      if (at != std::string::npos && static_cast<int>(at) < n) {
        cur = static_cast<int>(at) + 1;
        state[cur - 1] = toggled(state[cur - 1]);
      }
    }
  }
  // ESC takes back the choices before the final redraw, so image and state agree; current still
  // reports the last highlighted option.
  if (code == kEsc) state = entry;
  ShowOptionState(ref, state);
  RedrawMenu(m);
  current = cur;
  return code;
}

}  // namespace zk::tui
