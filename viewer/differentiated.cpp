// The differentiated mode (key D): dimension choice, vector choice with the recombination, and
// the method choice; see view_modes.h. The methods are rotations.* and experimental_methods.*.
#include <algorithm>

#include "platform/graphics.h"
#include "platform/keys.h"
#include "tui/key_input.h"
#include "viewer/experimental_methods.h"
#include "viewer/graphic_text.h"
#include "viewer/view_drawing.h"
#include "viewer/view_modes.h"

namespace zk::viewer {

namespace {

// Runs three nested key loops, each with its own key line: an axis range, then a sign for each
// vector, then a method to run on both. All three work on one ViewLevel: the outer loop writes the
// range, the middle one the mark string, and the inner one turns that string into the selection
// its methods read. Leaving a loop returns to the one around it, except that Enter in the
// outermost loop ends the mode once the vector choice returns.
constexpr int kDimensionRow = 430, kVectorRow = 420, kMethodRow = 410;
constexpr int kCursorX = 483, kMarkX = 491;
constexpr int kMethodLabelColour = 11;

// Both wrap within 1..n and need n > 0: wrapUp(1, 0) would give row 0, so callers test n first.
int wrapUp(int row, int n) { return row > 1 ? row - 1 : n; }
int wrapDown(int row, int n) { return row < n ? row + 1 : 1; }

void clearAndRedraw(ViewLevel& level) {
  platform::graphics().clear(platform::graphics().backgroundColour());
  DrawWholeScreen(level);
}

class MethodChoice {
 public:
  MethodChoice(ViewLevel& level, ViewUi& ui) : level_(level), ui_(ui) {}

  void run() {
    for (;;) {
      ShowLabel("Methode ?", kMethodLabelColour);
      DrawKeyLine(kMethodRow, MethodKeyLine());
      const KeyCode key = tui::readKeyCode();
      const unsigned char c = CharOf(key);
      if (c == key::kEsc) break;
      if (c == 0) {
        if (ScanOf(key) == key::scan::kIns) AddVector(level_);
        // Any extended key leaves the loop. After Ins this lets VectorChoice show its marks for
        // the grown n.
        break;
      }
      // Lower-case letters are no methods here and go on to the common keys.
      if (!runMethod(c)) HandleCommonKey(level_, ui_, key);
    }
    ClearLabel();
    EraseRow(kMethodRow);
  }

 private:
  // The order of the list follows the mark string, "+" before "0" before "-": marks "-" on 1 and
  // "+" on 3 give 3 (plus), then 1 (minus). Triangular takes the vectors in this order.
  void select() { level_.selection = SelectionFromMarkString(level_.markString, level_.n); }

  // Runs after Esc has ended a method too, since the turns made up to then stay in the work
  // matrix.
  void finish() {
    ClearPlaneMarks(level_);
    RedrawPictureAndTable(level_);
  }

  bool runMethod(unsigned char c) {
    switch (c) {
      case 'Z': select(); RunCriterion(level_, ui_, Criterion::Centroid); return true;
      case 'H': select(); RunCriterion(level_, ui_, Criterion::PrincipalAxes); return true;
      case 'Q': select(); RunCriterion(level_, ui_, Criterion::Quartimax); return true;
      case 'V': select(); RunCriterion(level_, ui_, Criterion::Varimax); return true;
      case 'D': select(); RunCriterion(level_, ui_, Criterion::Triangular); return true;
      case '3':
        select();
        ShowLabel("Dreiachsen", 12);
        ThreeAxes(level_, ui_);
        finish();
        return true;
      case 'R':
        select();
        ClearLabel();
        Regression(level_, ui_);
        finish();
        return true;
      case 'S':
        select();
        ClearLabel();
        Search(level_, ui_);
        finish();
        return true;
      case 'T':
        // Needs no selection, because it exchanges the whole n by n block.
        Transpose(level_);
        finish();
        return true;
      case 'I':
        select();
        ShowLabel("Kippen", 13);
        Tilting(level_, ui_);
        finish();
        return true;
      default: return false;
    }
  }

  ViewLevel& level_;
  ViewUi& ui_;
};

class VectorChoice {
 public:
  // Every slot is blanked, not just 1..n, so a vector added later starts unmarked.
  VectorChoice(ViewLevel& level, ViewUi& ui) : level_(level), ui_(ui) { marks_.fill(' '); }

  void run() {
    for (;;) {
      DrawKeyLine(kVectorRow, VectorChoiceKeyLine());
      showMarks();
      if (level_.n > 0) OutPlain(kCursorX, LegendY(cursor_), "?");
      const KeyCode key = tui::readKeyCode();
      if (level_.n > 0) EraseText(kCursorX, LegendY(cursor_), 1);
      const unsigned char c = CharOf(key);
      if (c == key::kEsc) break;
      if (c == 0) {
        const unsigned scan = ScanOf(key);
        if (scan == key::scan::kLeft || scan == key::scan::kRight) break;
        if (scan == key::scan::kUp && level_.n > 0) cursor_ = wrapUp(cursor_, level_.n);
        if (scan == key::scan::kDown && level_.n > 0) cursor_ = wrapDown(cursor_, level_.n);
      } else if (c == '+' || c == '-' || c == '0' || c == ' ') {
        if (level_.n == 0) continue;
        // "0" is not the same as a blank: it puts the vector on the list with code zero, which the
        // weighted sums skip but ThreeAxes still adds in.
        marks_[cursor_] = static_cast<char>(c);
        cursor_ = wrapDown(cursor_, level_.n);
      } else if (c == key::kEnter) {
        // Must be stored before the method loop starts, as select() decodes this string.
        level_.markString = MarkString(marks_, level_.n);
        MethodChoice(level_, ui_).run();
      } else if (c == 'R' || c == 'r') {
        level_.markString = MarkString(marks_, level_.n);
        recombine();
      }
    }
    eraseMarks();
    EraseRow(kVectorRow);
  }

 private:
  void showMarks() {
    for (int v = 1; v <= level_.n; ++v) OutPlain(kMarkX, LegendY(v), std::string(1, marks_[v]));
  }

  void eraseMarks() {
    // Two cells from kCursorX cover both the "?" and the mark 8 pixels to its right.
    for (int v = 1; v <= level_.n; ++v) EraseText(kCursorX, LegendY(v), 2);
  }

  // The vectors become the recombined set: the screen is cleared and drawn again, the marks
  // start afresh for the new vectors.
  void recombine() {
    level_.selection = SelectionFromMarkString(level_.markString, level_.n);
    const std::string name = ReadVectorName();
    // With no "+" or "-" vector nothing has changed, so the marks and cursor stay.
    if (!Recombine(level_, name)) return;
    clearAndRedraw(level_);
    marks_.fill(' ');
    cursor_ = 1;
    // The clear wiped this line too, and DimensionChoice draws it again only after this loop has
    // ended.
    DrawKeyLine(kDimensionRow, DimensionKeyLine());
  }

  ViewLevel& level_;
  ViewUi& ui_;
  VectorMarks marks_{};
  int cursor_ = 1;
};

class DimensionChoice {
 public:
  DimensionChoice(ViewLevel& level, ViewUi& ui) : level_(level), ui_(ui) {}

  void run() {
    if (!level_.tableShown) ShowLoadingsTable(level_);
    for (;;) {
      // A recombination can shrink n: from 8 vectors with the cursor on 7, two listed vectors
      // leave n = 3 and the cursor moves to 3.
      cursor_ = std::clamp(cursor_, 1, std::max(1, level_.n));
      setRange();
      DrawKeyLine(kDimensionRow, DimensionKeyLine());
      showRange();
      const KeyCode key = tui::readKeyCode();
      const unsigned char c = CharOf(key);
      if (c == key::kEsc) break;
      if (c == 0) {
        const unsigned scan = ScanOf(key);
        if (scan == key::scan::kUp && level_.n > 0) cursor_ = wrapUp(cursor_, level_.n);
        else if (scan == key::scan::kDown && level_.n > 0) cursor_ = wrapDown(cursor_, level_.n);
        else if (scan == key::scan::kRight) VectorChoice(level_, ui_).run();
      } else if (c == 9) {
        VectorChoice(level_, ui_).run();
      } else if (c == 'i' || c == 'I') {
        upToCursor_ = !upToCursor_;
      } else if (c == key::kEnter) {
        VectorChoice(level_, ui_).run();
        break;
      }
    }
    eraseRange();
    EraseRow(kDimensionRow);
  }

 private:
  // With n = 5 and the cursor on 3 the range is [3, 5], or [1, 3] after "i". It is set afresh on
  // each pass because Triangular moves rangeFrom on and n can change.
  void setRange() {
    level_.rangeFrom = upToCursor_ ? 1 : cursor_;
    level_.rangeTo = upToCursor_ ? cursor_ : level_.n;
  }

  void eraseRange() {
    for (int a = 1; a <= level_.n; ++a) EraseText(1, TableRowY(a), 1);
  }

  void showRange() {
    eraseRange();
    // The test against n matters when n = 0: the cursor is held at 1, so "i" gives the range [1,
    // 1] with no row to mark.
    for (int a = level_.rangeFrom; a <= level_.rangeTo && a <= level_.n; ++a) OutPlain(1, TableRowY(a), ">");
  }

  ViewLevel& level_;
  ViewUi& ui_;
  int cursor_ = 1;
  bool upToCursor_ = false;  // "i": [1, cursor] instead of [cursor, N]
};

}  // namespace

void DifferentiatedMode(ViewLevel& level, ViewUi& ui) { DimensionChoice(level, ui).run(); }

}  // namespace zk::viewer
