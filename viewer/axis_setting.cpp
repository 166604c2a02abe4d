// The axis-setting mode ("Dim.einst"); see view_modes.h.
#include <vector>

#include "tui/key_input.h"
#include "platform/keys.h"
#include "viewer/graphic_text.h"
#include "viewer/view_drawing.h"
#include "viewer/view_modes.h"

namespace zk::viewer {

namespace {

// Runs a key loop in which a letter, x, y or z, is given one of the axis rows of level.work. Each
// pass draws the letter beside the cursor row, reads a key and lets handle act on it. Assigning,
// reflecting and reordering change the level at once and redraw the picture, so Esc leaves the
// mode without undoing them. Character keys without a meaning here go to HandleCommonKey. The
// cursor takes over a letter's axis unchecked, so actions on its row test it against 1..n first.
constexpr int kHelpRow = 430;

int& axisOf(ViewLevel& level, int letter) {
  return letter == 0 ? level.axisX : letter == 1 ? level.axisY : level.axisZ;
}

// From row 0 this gives n, and wrapDown gives 1, so the arrow keys lead from there to a real row.
int wrapUp(int row, int n) { return row > 1 ? row - 1 : n; }
int wrapDown(int row, int n) { return row < n ? row + 1 : 1; }

// Where axis row `from` lands when moved just after (or before) row `target`; the rows between
// shift by one.
int movedRowPosition(int from, int target, bool after) {
  if (from == target) return from;
  // Taking the row out first shifts a target below it up by one, hence the - 1. Moving 2 after 5
  // lands on 5, before 5 on 4; moving 5 after 2 lands on 3, before 2 on 2.
  return target - (target > from ? 1 : 0) + (after ? 1 : 0);
}

void moveAxisRow(ViewLevel& level, int from, int target, bool after) {
  if (from == target) return;
  std::vector<Row> rows;
  for (int a = 1; a <= level.n; ++a) rows.push_back(level.work[a]);
  const Row moved = rows[static_cast<std::size_t>(from - 1)];
  rows.erase(rows.begin() + (from - 1));
  // The position counts with the moved row already out, so the erase has to come first.
  rows.insert(rows.begin() + (movedRowPosition(from, target, after) - 1), moved);
  for (int a = 1; a <= level.n; ++a) level.work[a] = rows[static_cast<std::size_t>(a - 1)];
}

class AxisSetting {
 public:
  AxisSetting(ViewLevel& level, ViewUi& ui, char letter) : level_(level), ui_(ui), letter_(letter - 'x') {
    cursor_ = axisOf(level_, letter_);
  }

  void run() {
    showHelp();
    for (;;) {
      showCursor();
      const KeyCode key = tui::readKeyCode();
      const unsigned char c = CharOf(key);
      if (c == key::kEsc) break;
      handle(key, c);
    }
    hideCursor();
    EraseRow(kHelpRow);
  }

 private:
  void showHelp() { DrawKeyLine(kHelpRow, AxisSettingKeyLine()); }

  void showCursor() {
    // The old letter goes first, by shownRow_, because cursor_ has already changed. With the
    // cursor out of range nothing is drawn and shownRow_ stays 0.
    hideCursor();
    if (cursor_ < 1 || cursor_ > level_.n) return;
    OutPlain(1, TableRowY(cursor_), std::string(1, static_cast<char>('x' + letter_)));
    shownRow_ = cursor_;
  }

  void hideCursor() {
    if (shownRow_) EraseText(1, TableRowY(shownRow_), 1);
    shownRow_ = 0;
  }

  void assign(int letter, int axis) {
    axisOf(level_, letter) = axis;
    DrawTitle(level_);
    level_.spinAngle = 0;
    level_.frameCount = 0;
    RedrawPicture(level_);
  }

  // After an assignment L goes on x -> y -> z -> x and the cursor to that letter's axis.
  void advanceFrom(int letter) {
    letter_ = (letter + 1) % 3;
    cursor_ = axisOf(level_, letter_);
  }

  void reflectCursorAxis() {
    for (int v = 0; v <= level_.n; ++v) level_.work[cursor_][v] = -level_.work[cursor_][v];
    DrawTableRow(level_, cursor_);
    RedrawPicture(level_);
  }

  // a, b, o: a target row picked with Up and Down (marked "*"), Enter applies, Esc cancels.
  void reorder(unsigned char how) {
    int target = cursor_;
    // The letter is away while the target is picked; run draws it again after the return, on Esc
    // as well.
    hideCursor();
    for (;;) {
      OutPlain(0, TableRowY(target), "*");
      const KeyCode key = tui::readKeyCode();
      EraseText(0, TableRowY(target), 1);
      const unsigned char c = CharOf(key);
      if (c == key::kEsc) return;
      if (c == key::kEnter) break;
      if (c == 0 && ScanOf(key) == key::scan::kUp) target = wrapUp(target, level_.n);
      if (c == 0 && ScanOf(key) == key::scan::kDown) target = wrapDown(target, level_.n);
    }
    if (how == 'o') {
      // A swap leaves cursor_ on its row number, which now holds the other axis; a move takes the
      // cursor along with its axis.
      std::swap(level_.work[cursor_], level_.work[target]);
    } else {
      const bool after = how == 'a';
      moveAxisRow(level_, cursor_, target, after);
      cursor_ = movedRowPosition(cursor_, target, after);
    }
    ShowLoadingsTable(level_);
    RedrawPicture(level_);
  }

  void handle(KeyCode key, unsigned char c) {
    const int n = level_.n;
    if (c == 0) {
      if (ScanOf(key) == key::scan::kUp && n > 0) cursor_ = wrapUp(cursor_, n);
      else if (ScanOf(key) == key::scan::kDown && n > 0) cursor_ = wrapDown(cursor_, n);
      else if (ScanOf(key) == key::scan::kIns) AddVector(level_);
      return;
    }
    if (c >= '1' && c <= '9') {
      // Digits reach axes 1 to 9 only; a higher one is set with the arrow keys and Enter.
      if (c - '0' > n) return;
      cursor_ = c - '0';
      assign(letter_, cursor_);
      advanceFrom(letter_);
    } else if (c == key::kEnter) {
      if (cursor_ < 1 || cursor_ > n) return;
      assign(letter_, cursor_);
      advanceFrom(letter_);
    } else if (c == 'X' || c == 'Y' || c == 'Z') {
      if (cursor_ < 1 || cursor_ > n) return;
      assign(c - 'X', cursor_);
      // The turn goes on from the letter typed, not from the one shown: after "Y" it is z's, even
      // if x was current.
      advanceFrom(c - 'X');
    } else if (c == 'x' || c == 'y' || c == 'z') {
      letter_ = c - 'x';
      cursor_ = axisOf(level_, letter_);
    } else if (c == '-') {
      if (cursor_ >= 1 && cursor_ <= n) reflectCursorAxis();
    } else if (c == 'a' || c == 'b' || c == 'o') {
      if (cursor_ >= 1 && cursor_ <= n) reorder(c);
    } else {
      hideCursor();
      HandleCommonKey(level_, ui_, key);
      showHelp();  // "#" may have cleared it
    }
  }

  ViewLevel& level_;
  ViewUi& ui_;
  int letter_;  // 0 x, 1 y, 2 z
  int cursor_ = 1;
  int shownRow_ = 0;
};

}  // namespace

void AxisSettingMode(ViewLevel& level, ViewUi& ui, char letter) {
  if (letter < 'x' || letter > 'z') return;
  AxisSetting(level, ui, letter).run();
}

}  // namespace zk::viewer
