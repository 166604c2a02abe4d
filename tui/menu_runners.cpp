// RunBar, RunMenu and RunGrid: highlight the current item in place, follow the mouse, and
// turn keys and clicks into the code the caller dispatches on.
#include "tui/menu_runners.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "tui/colours.h"
#include "tui/key_input.h"
#include "tui/menu_keys.h"
#include "tui/menu_place.h"
#include "tui/mouse.h"
#include "tui/screen.h"

namespace zk::tui {

namespace {

using key::kEnter;
using key::kEsc;
using key::kBackspace;
constexpr char kCtrlY = key::ctrl('Y'), kCtrlZ = key::ctrl('Z');

// Gives 1 for an empty record too; Highlight and the runners check the count before they use the
// item.
int startItem(int current, int n) { return current < 1 || current > n ? 1 : current; }

// The current item and its highlight: moving removes the old highlight and draws the new one.
class Highlight {
 public:
  using Paint = std::function<void(int item, bool on)>;
  // Painting adds or subtracts an attribute delta on the screen, so each "on" needs exactly one
  // "off" for the same item. Painting an item twice would shift its colours for good, which is why
  // moveTo ignores a move to the current item.
  Highlight(int item, int count, Paint paint) : item_(item), count_(count), paint_(std::move(paint)) {
    if (count_ > 0) paint_(item_, true);
  }
  int item() const { return item_; }
  void moveTo(int i) {
    if (count_ == 0 || i == item_) return;
    paint_(item_, false);
    item_ = i;
    paint_(item_, true);
  }
  // Steps wrap round: with 5 items, next from 5 gives 1 and previous from 1 gives 5. With no items
  // moveTo drops the step.
  void next() { moveTo(item_ == count_ ? 1 : item_ + 1); }
  void previous() { moveTo(item_ == 1 ? count_ : item_ - 1); }
  void remove() {
    if (count_ > 0) paint_(item_, false);
  }

 private:
  int item_, count_;
  Paint paint_;
};

// Enter, Backspace and ESC are answered the same way by every runner.
bool endingKey(char c, const MenuRecord& m, int current, char& code) {
  if (c == kEnter) {
    // Without items code stays 0, so Enter counts as handled but the runner's loop goes on
    // waiting.
    if (m.itemCount() > 0) code = m.hotKeys[current - 1];
    return true;
  }
  if (c == kBackspace || c == kEsc) {
    code = c;
    return true;
  }
  return false;
}

// The first item with this hot key (0 when none); hot keys are stored upper-cased.
int itemOfHotKey(const MenuRecord& m, char c) {
  // CompileMenu, CompileGrid and CompileBar upper-case the stored keys with the same germanUpCase,
  // so both sides of the search match. Of two items with the same key only the first can be
  // reached by it.
  const auto at = m.hotKeys.find(germanUpCase(c));
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

bool isBlank(int row, int col) { return (GetCell(row, col) & 0xFF) == ' '; }

}  // namespace

char RunBar(MenuRef& ref, int row, int& column, int& current) {
  if (!ref) return kEsc;
  MenuRecord& m = *ref;
  const int n = m.itemCount();
  // The spans of a bar hold the first columns of all items, then their last columns: with n = 3,
  // item 2 runs from spans[1] to spans[4].
  const auto first = [&](int i) { return m.spans[i - 1]; };
  const auto last = [&](int i) { return m.spans[n + i - 1]; };
  const std::uint16_t delta = colourWords().barHighlightDelta;
  Highlight h(startItem(current, n), n, [&](int i, bool on) {
    if (on) AddToCells(row, first(i), last(i), delta);
    else SubtractFromCells(row, first(i), last(i), delta);
  });
  MouseFollower follower([&](int r, int c) {
    if (r != row || n == 0) return;
    // A pointer in a gap belongs to the item on its right. With items at columns 1-5 and 8-12 and
    // the pointer at 6, the walk goes from item 2 back to 1, then on to 2 again. Left of the first
    // item gives 1, right of the last gives n.
    int i = h.item();
    while (i > 1 && c < first(i)) --i;
    while (i < n && c > last(i)) ++i;
    h.moveTo(i);
  });

  char code = 0;
  while (code == 0) {
    const MenuEvent e = WaitMenuEvent(&follower);
    if (e.click) {
      // WaitMenuEvent has already moved the highlight to the click, so the current item is the
      // clicked one.
      code = e.row == row && n > 0 ? m.hotKeys[h.item() - 1] : kEsc;
      continue;
    }
    const MenuKey k = e.key;
    if (RunHelpOrColourKey(k, HelpTopic::Menus)) continue;
    if (k.extended()) {
      if (n == 0) continue;
      // Unlike the pull-down menu, the bar does not wrap: Left on item 1 and Right on item n stay
      // where they are.
      if (k.scan == scan::kHome) h.moveTo(1);
      else if (k.scan == scan::kEnd) h.moveTo(n);
      else if (k.scan == scan::kLeft) h.moveTo(std::max(1, h.item() - 1));
      else if (k.scan == scan::kRight) h.moveTo(std::min(n, h.item() + 1));
      else if (k.scan == scan::kDown) code = m.hotKeys[h.item() - 1];
      continue;
    }
    // Ctrl+Z and Ctrl+Y (undo, redo) go to the caller as they are.
    if (k.ch == kCtrlZ || k.ch == kCtrlY) {
      code = k.ch;
      continue;
    }
    // Must come after the Ctrl+Z and Ctrl+Y test, since it would turn them into letters, and
    // before endingKey, so that Ctrl+M can choose "M" instead of acting as Enter.
    const char c = CtrlLetterAsLetter(k);
    if (endingKey(c, m, h.item(), code)) continue;
    if (const int i = itemOfHotKey(m, c)) {
      h.moveTo(i);
      code = m.hotKeys[i - 1];
    }
  }
  h.remove();
  current = n > 0 ? h.item() : current;
  // For a bar, hotLines holds screen columns, not line numbers.
  if (n > 0) column = m.hotLines[h.item() - 1];
  return code;
}

char RunMenu(MenuRef& ref, int row, int column, int& current) {
  if (!ref) return kEsc;
  MenuRecord& m = *ref;
  if (m.height == 1) {
    // RunBar writes the item's column back; the copy keeps that inside this call.
    int barColumn = column;
    return RunBar(ref, row, barColumn, current);
  }
  const int n = m.itemCount();
  const auto line = [&](int i) { return row + m.hotLines[i - 1]; };
  // The highlight leaves out the two frame cells: column 10 and width 20 give 11 to 28, with the
  // frame at 10 and 29.
  const int left = column + 1, right = column + m.width - 2;
  const std::uint16_t delta = colourWords().lineHighlightDelta;
  Highlight h(startItem(current, n), n, [&](int i, bool on) {
    if (on) SubtractFromCells(line(i), left, right, delta);
    else AddToCells(line(i), left, right, delta);
  });
  MouseFollower follower([&](int r, int c) {
    if (n == 0 || r < row || r > row + m.height - 1 || c < column || c > column + m.width - 1) return;
    int i = h.item();
    if (line(i) > r) {
      while (i > 1 && line(i) > r) --i;
    } else {
      while (i < n && line(i) < r) ++i;
    }
    // Without this return the pointer would be pulled back to the item's line at every move and
    // could not leave over the frame. It also ends the extra call that follows when look sees the
    // position set below.
    if (i == h.item()) return;
    h.moveTo(i);
    SetPosition(c, line(i));
  });

  char code = 0;
  while (code == 0) {
    const MenuEvent e = WaitMenuEvent(&follower);
    if (e.click) {
      // e.row is the line clicked, not the one the pointer was moved to, so a click on the title,
      // a rule or the frame gives ESC.
      const bool onItem = n > 0 && e.row == line(h.item()) && e.col >= left && e.col <= right;
      code = onItem ? m.hotKeys[h.item() - 1] : kEsc;
      continue;
    }
    const MenuKey k = e.key;
    if (RunHelpOrColourKey(k, HelpTopic::Menus)) continue;
    if (k.extended()) {
      // Tested before the item count, so Left and Right close an empty menu too.
      if (k.scan == scan::kLeft || k.scan == scan::kRight) code = kEsc;
      if (n == 0) continue;
      if (k.scan == scan::kHome) h.moveTo(1);
      else if (k.scan == scan::kEnd) h.moveTo(n);
      else if (k.scan == scan::kUp) h.previous();
      else if (k.scan == scan::kDown) h.next();
      continue;
    }
    // Ctrl+Z and Ctrl+Y (undo, redo) never choose the item of the letter Z or Y: the pull-down
    // closes as with ESC and the key goes on to the level that undoes (the bar, the matrix view).
    if (k.ch == kCtrlZ || k.ch == kCtrlY) {
      PushKey(static_cast<unsigned char>(k.ch), k.scan);
      code = kEsc;
      continue;
    }
    const char c = CtrlLetterAsLetter(k);
    if (endingKey(c, m, h.item(), code)) continue;
    if (const int i = itemOfHotKey(m, c)) {
      h.moveTo(i);
      code = m.hotKeys[i - 1];
    }
  }
  h.remove();
  if (n > 0) current = h.item();
  return code;
}

// Searches backwards and wraps from item 1 to n. The first hit is the nearest item on another line
// whose position is not greater. With lines of 3 and 2 items, item 5 (position 2) leads to 2, and
// item 3 wraps to 5. With a single line the current item stays.
int GridItemAbove(const std::vector<GridItem>& items, int current) {
  const int n = static_cast<int>(items.size());
  const GridItem& cur = items[current - 1];
  for (int k = 1; k < n; ++k) {
    int j = current - k;
    if (j < 1) j += n;
    const GridItem& it = items[j - 1];
    if (it.group != cur.group && it.position <= cur.position) return j;
  }
  return current;
}

// With lines of 3, 2 and 3 items, item 2 leads to 5 at the same position. Item 3 also leads to 5,
// because line two has no third item and the search stops on reaching line three. From the last
// line the result is always item n.
int GridItemBelow(const std::vector<GridItem>& items, int current) {
  const int n = static_cast<int>(items.size());
  const GridItem& cur = items[current - 1];
  for (int j = current + 1;; ++j) {
    if (j > n) return n;  // wrapped to item 1: the last item of all
    const GridItem& it = items[j - 1];
    if (it.group == cur.group) continue;
    if (it.group >= cur.group + 2) return j - 1;  // the last item of the next line
    if (it.position >= cur.position) return j;
  }
}

char RunGrid(MenuRef& ref, int row, int column, int& current) {
  if (!ref) return kEsc;
  MenuRecord& m = *ref;
  if (m.height == 1) {
    int barColumn = column;
    return RunBar(ref, row, barColumn, current);
  }
  const int n = m.itemCount();
  // Each item: its line group, position in the line, screen line and highlighted word.
  std::vector<GridItem> items(n);
  struct Word {
    int line, from, to;
  };
  std::vector<Word> words(n);
  for (int i = 0; i < n; ++i) {
    // Groups number only the lines that have items: hotLines 1, 1, 3 give groups 1, 1, 2 and
    // positions 1, 2, 1. GridItemBelow relies on there being no gaps.
    const bool newGroup = i == 0 || m.hotLines[i] != m.hotLines[i - 1];
    items[i].group = i == 0 ? 1 : items[i - 1].group + (newGroup ? 1 : 0);
    items[i].position = newGroup ? 1 : items[i - 1].position + 1;
    Word& w = words[i];
    w.line = row + m.hotLines[i];
    // The word is read from the screen, so the record must be placed before this runs. From the
    // hot key it grows both ways until a blank or the screen edge.
    w.from = w.to = std::min(column + m.hotColumns[i], 80);
    while (w.from > 1 && !isBlank(w.line, w.from - 1)) --w.from;
    while (w.to < 80 && !isBlank(w.line, w.to + 1)) ++w.to;
  }
  const std::uint16_t delta = colourWords().lineHighlightDelta;
  Highlight h(startItem(current, n), n, [&](int i, bool on) {
    const Word& w = words[i - 1];
    if (on) SubtractFromCells(w.line, w.from, w.to, delta);
    else AddToCells(w.line, w.from, w.to, delta);
  });
  // Inside the dialog the current item is the last one at or before the pointer.
  MouseFollower follower([&](int r, int c) {
    if (n == 0 || r < row || r > row + m.height - 1 || c < column || c > column + m.width - 1) return;
    // words counts from 0, so words[i] is item i + 1: the loop steps on while the next item starts
    // at or before the pointer. Line is compared before column, and a pointer ahead of all items
    // gives 1.
    int i = 1;
    while (i < n && std::pair(words[i].line, words[i].from) <= std::pair(r, c)) ++i;
    h.moveTo(i);
  });

  char code = 0;
  while (code == 0) {
    const MenuEvent e = WaitMenuEvent(&follower);
    if (e.click) {
      // The follower also picks an item for clicks beside a word, so the click must lie on the
      // word itself to choose it.
      const Word* w = n > 0 ? &words[h.item() - 1] : nullptr;
      const bool onItem = w && e.row == w->line && e.col >= w->from && e.col <= w->to;
      code = onItem ? m.hotKeys[h.item() - 1] : kEsc;
      continue;
    }
    const MenuKey k = e.key;
    if (RunHelpOrColourKey(k, HelpTopic::Menus)) continue;
    if (k.extended()) {
      if (n == 0) continue;
      if (k.scan == scan::kHome) h.moveTo(1);
      else if (k.scan == scan::kEnd) h.moveTo(n);
      else if (k.scan == scan::kLeft) h.previous();
      else if (k.scan == scan::kRight) h.next();
      else if (k.scan == scan::kUp) h.moveTo(GridItemAbove(items, h.item()));
      else if (k.scan == scan::kDown) h.moveTo(GridItemBelow(items, h.item()));
      continue;
    }
    if (endingKey(k.ch, m, h.item(), code)) continue;
    if (const int i = itemOfHotKey(m, k.ch)) {
      h.moveTo(i);
      code = m.hotKeys[i - 1];
    }
  }
  h.remove();
  if (n > 0) current = h.item();
  return code;
}

}  // namespace zk::tui
