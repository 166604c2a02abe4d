// EditLine: the field is kept as a string and redrawn over the saved screen line after every
// key, so the cells behind the text always show what was there before the edit.
#include "tui/line_editor.h"

#include <algorithm>
#include <vector>

#include "platform/keys.h"
#include "tui/key_input.h"
#include "tui/menu_keys.h"
#include "tui/screen.h"

namespace zk::tui {

namespace {

using key::kEnter;
using key::kEsc;
using key::kBackspace;
constexpr char kTabChar = key::kTab, kCtrlP = key::ctrl('P'), kCtrlD = key::ctrl('D');
constexpr unsigned char kEndMark = 27;  // shown after a text recalled from the history

ShellHook& shellHook() {
  static ShellHook hook;
  return hook;
}

int nextSlot(int i) { return i == EditHistory::kSlots ? 1 : i + 1; }
int previousSlot(int i) { return i == 1 ? EditHistory::kSlots : i - 1; }

class Field {
 public:
  Field(int row, int start, int maxLength, bool scrolls) : row_(row), start_(start) {
    // The field ends before column 80, so a box frame in that column stays whole.
    limit_ = std::min(start + std::max(maxLength, 0), kScreenColumns);
    if (limit_ < start_) limit_ = start_;
    capacity_ = scrolls ? std::max(maxLength, 0) : limit_ - start_;
    const std::uint16_t* line = LineCells(row);
    saved_.assign(line, line + kScreenColumns);
  }

  int capacity() const { return capacity_; }
  int start() const { return start_; }
  int row() const { return row_; }
  const std::string& text() const { return text_; }

  // The offered text, shown in the text attribute until the first key.
  void offer(const std::string& t, std::uint8_t attr) {
    text_ = t.substr(0, static_cast<std::size_t>(capacity()));
    textAttr_ = attr;
    offeredLook_ = true;
  }
  void showInFieldColour(const std::string& t) {
    text_ = t.substr(0, static_cast<std::size_t>(capacity()));
    pos_ = std::min(pos_, length());
    offeredLook_ = false;
    endMark_ = true;
  }
  void plainLook() {
    offeredLook_ = false;
    endMark_ = false;
  }

  void type(char c) {
    if (pos_ >= capacity()) return;
    if (editSettings().insertMode) {
      text_.insert(text_.begin() + pos_, c);
      if (length() > capacity()) text_.pop_back();
    } else if (pos_ < length()) {
      text_[static_cast<std::size_t>(pos_)] = c;
    } else {
      text_ += c;
    }
    ++pos_;
  }
  void left() { pos_ = std::max(pos_ - 1, 0); }
  void right() { pos_ = std::min(pos_ + 1, length()); }
  void home() { pos_ = 0; }
  void end() { pos_ = length(); }
  void nextWord() {
    while (pos_ < length() && text_[pos_] != ' ') ++pos_;
    while (pos_ < length() && text_[pos_] == ' ') ++pos_;
  }
  void previousWord() {
    if (pos_ > 0) --pos_;
    while (pos_ > 0 && text_[pos_] == ' ') --pos_;
    while (pos_ > 0 && text_[pos_ - 1] != ' ') --pos_;
  }
  void backspace() {
    if (pos_ == 0) return;
    text_.erase(static_cast<std::size_t>(--pos_), 1);
  }
  void erase() {
    if (pos_ < length()) text_.erase(static_cast<std::size_t>(pos_), 1);
  }
  void eraseToEnd() { text_.resize(static_cast<std::size_t>(pos_)); }
  void clear() {
    text_.clear();
    pos_ = 0;
  }

  // Draws the part of the text in view; a text longer than the field scrolls so that the
  // cursor stays in it.
  void draw() {
    const int visible = limit_ - start_;
    if (pos_ < offset_) offset_ = pos_;
    if (visible > 0 && pos_ >= offset_ + visible) offset_ = pos_ - visible + 1;
    const std::uint16_t field = static_cast<std::uint16_t>(editSettings().fieldColour << 8);
    for (int col = 0; col < visible; ++col) {
      const int i = offset_ + col;
      std::uint16_t cell = saved_[static_cast<std::size_t>(start_ + col - 1)];
      if (i < length()) {
        const std::uint16_t attr = offeredLook_ ? static_cast<std::uint16_t>(textAttr_ << 8) : field;
        cell = static_cast<std::uint16_t>(attr | static_cast<unsigned char>(text_[static_cast<std::size_t>(i)]));
      } else if (endMark_ && i == length()) {
        cell = static_cast<std::uint16_t>(field | kEndMark);
      }
      if (col == 0) cell = static_cast<std::uint16_t>(field | (cell & 0xFF));
      PutCell(row_, start_ + col, cell);
    }
    GotoXY(std::min(start_ + pos_ - offset_, kScreenColumns), row_);
  }

  void restoreLine() const {
    std::copy(saved_.begin(), saved_.end(), LineCells(row_));
  }

 private:
  int length() const { return static_cast<int>(text_.size()); }

  int row_, start_, limit_, capacity_;
  std::vector<std::uint16_t> saved_;
  std::string text_;
  int pos_ = 0;
  int offset_ = 0;  // the first character in view
  std::uint8_t textAttr_ = 0x07;
  bool offeredLook_ = false;
  bool endMark_ = false;
};

// Writes the prefix at the cursor, keeping each cell's attribute; returns the column after it.
int writePrefix(int row, int col, std::string_view prefix) {
  for (char c : prefix) {
    if (col > kScreenColumns) break;
    PutCell(row, col, static_cast<std::uint16_t>((GetCell(row, col) & 0xFF00) | static_cast<unsigned char>(c)));
    ++col;
  }
  return col;
}

void recall(Field& f, int slot) {
  EditHistory& h = editHistory();
  h.browseIndex = slot;
  f.showInFieldColour(h.slot(slot).str());
}

// Ctrl+P: the next key taken literally; an extended key gives 0 and its scan code.
void typeLiterally(Field& f) {
  const KeyCode k = readKeyCode();
  const char c = static_cast<char>(k & 0xFF);
  f.type(c);
  if (c == 0) f.type(static_cast<char>(k >> 8));
}

// Returns true when the key ended the edit.
bool applyKey(Field& f, KeyCode code, EditResult& result) {
  const MenuKey k{static_cast<char>(code & 0xFF), static_cast<std::uint8_t>(code >> 8)};
  // Moves keep the end mark of a recalled text; keys that change the text remove it.
  if (k.extended()) {
    switch (k.scan) {
      case scan::kLeft: f.left(); break;
      case scan::kRight: f.right(); break;
      case scan::kHome: f.home(); break;
      case scan::kEnd: f.end(); break;
      case scan::kTab: f.previousWord(); break;  // Shift+Tab
      case scan::kDel: f.plainLook(); f.erase(); break;
      case scan::kCtrlEnd: f.plainLook(); f.eraseToEnd(); break;
      case scan::kCtrlHome: f.plainLook(); f.clear(); break;
      case scan::kIns: editSettings().insertMode = !editSettings().insertMode; break;
      case scan::kUp: recall(f, previousSlot(editHistory().browseIndex)); break;
      case scan::kDown: recall(f, nextSlot(editHistory().browseIndex)); break;
      default: break;
    }
    return false;
  }
  if (k.ch != kTabChar && k.ch != kCtrlD) f.plainLook();
  switch (k.ch) {
    case kEnter: {
      EditHistory& h = editHistory();
      result.text = f.text();
      result.endKey = kEnter;
      h.slot(h.writeIndex) = result.text;
      h.writeIndex = nextSlot(h.writeIndex);
      h.browseIndex = h.writeIndex;
      return true;
    }
    case kEsc: result.endKey = kEsc; return true;
    case kBackspace: f.backspace(); return false;
    case kTabChar: f.nextWord(); return false;
    case kCtrlP: typeLiterally(f); return false;
    case kCtrlD:
      if (shellHook()) shellHook()(f.row(), f.start());
      return false;
    default:
      if (static_cast<unsigned char>(k.ch) >= 32 && k.ch != 127) f.type(k.ch);
      return false;
  }
}

}  // namespace

EditSettings& editSettings() {
  static EditSettings settings;
  return settings;
}

EditHistory& editHistory() {
  static EditHistory history;
  return history;
}

void InitLineEditor() {
  editHistory() = EditHistory{};
  editSettings() = EditSettings{};
}

void setShellHook(ShellHook hook) { shellHook() = std::move(hook); }

EditResult EditLine(std::string_view prefix) {
  const EditSettings& set = editSettings();
  const int row = WhereY();
  const int start = writePrefix(row, WhereX(), prefix);
  Field f(row, start, set.maxLength, set.scrolls);
  bool firstKey = set.offerText;
  if (set.offerText) {
    f.offer(set.initialText, TextAttr());
    editHistory().slot(editHistory().browseIndex) = f.text();
  }
  EditResult result;
  for (;;) {
    f.draw();
    const KeyCode code = readKeyCode();
    if (firstKey) {
      firstKey = false;
      const char c = static_cast<char>(code & 0xFF);
      if (c != 0 && c != kEnter) f.clear();
      else f.showInFieldColour(f.text());
    }
    if (applyKey(f, code, result)) break;
  }
  f.restoreLine();
  return result;
}

}  // namespace zk::tui
