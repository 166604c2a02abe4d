// The explanation box and its editing rules; see remarks_box.h.
#include "export_screens/remarks_box.h"

#include <cstdio>

#include "output/export_text.h"
#include "platform/cp437.h"
#include "dataset/analysis_set.h"
#include "tui/key_input.h"
#include "tui/menu_keys.h"
#include "tui/screen.h"
#include "tui/stacks.h"
#include "platform/keys.h"

namespace zk::exports {

namespace {

// The window: columns 6..75 of lines 21..25; the edit area columns 7..72 of lines 22..24.
constexpr int kTop = 21, kLeft = 6, kHeight = 5, kWidth = 70;
constexpr int kEditColumn = 7;
constexpr std::uint8_t kBoxColour = 0x17, kEditColour = 0x07;

// Paints everything that stays fixed while typing, so RemarksBox calls it once; drawLines then
// repaints only the three text rows after each key.
void drawBox(int number) {
  const AnalysisSet& s = analysisSet();
  for (int r = kTop; r < kTop + kHeight; ++r) tui::WriteAt(kLeft, r, std::string(kWidth, ' '), kBoxColour);
  tui::WriteAt(kLeft, kTop, cp("Erläuterung Tab.") + std::to_string(number) + ":", kBoxColour);
  char cases[16];
  std::snprintf(cases, sizeof cases, "%5lld", static_cast<long long>(s.caseCount));
  std::string fileLine = "Datei:" + s.fileBase.str() + cp("   Fälle:") + cases;
  // Ends one column inside the right border; a long path loses its beginning, not the count.
  constexpr std::size_t kRoom = kWidth - 2;
  if (fileLine.size() > kRoom) fileLine.erase(0, fileLine.size() - kRoom);
  // Right-aligned: a 20-character line starts at column 6 + 70 - 1 - 20 = 55 and ends at column
  // 74.
  tui::WriteAt(kLeft + kWidth - 1 - static_cast<int>(fileLine.size()), kTop + kHeight - 1, fileLine, kBoxColour);
  for (int r = 1; r <= 3; ++r) tui::WriteAt(kEditColumn, kTop + r, std::string(73 - kEditColumn + 1, ' '), kEditColour);
}

// The cursor is placed last, after the text is written, so it ends up at the editor's position.
void drawLines(const RemarksEditor& e) {
  for (int r = 1; r <= 3; ++r) tui::WriteAt(kEditColumn, kTop + r, e.lines[static_cast<std::size_t>(r - 1)], kEditColour);
  tui::GotoXY(kEditColumn + e.column - 1, kTop + e.line);
}

}  // namespace

// Keeps each line exactly kRemarkLength characters long and line and column within 1..3 and 1..66;
// the unchecked index text[at] relies on both. Esc, Enter and Backspace are handled before the
// general control-key test, which would swallow them. The scan code counts only when character is
// 0.
RemarksEditor::Outcome RemarksEditor::key(unsigned char character, std::uint8_t scanCode) {
  std::string& text = lines[static_cast<std::size_t>(line - 1)];
  const std::size_t at = static_cast<std::size_t>(column - 1);
  if (character == key::kEsc) return Outcome::Cancelled;
  if (character == 13) {
    if (line == 3) return Outcome::Accepted;
    ++line;
    column = 1;
    return Outcome::Editing;
  }
  if (character == 8) {
    if (column > 1) {
      // The blank appended at the end restores the length. At column 5 this removes index 3 and
      // leaves the cursor at column 4.
      text.erase(at - 1, 1);
      text += ' ';
      --column;
    }
    return Outcome::Editing;
  }
  if (character != 0) {
    if (character < 32 || character == 127) return Outcome::Editing;  // other control keys do nothing
    text[at] = static_cast<char>(character);
    if (column < kRemarkLength) ++column;
    else if (line < 3) {
      ++line;
      column = 1;
    }
    return Outcome::Editing;
  }
  switch (scanCode) {
    case tui::scan::kHome:
      if (column == 1) line = 1;
      column = 1;
      break;
    case tui::scan::kEnd:
      if (column == kRemarkLength) line = 3;
      column = kRemarkLength;
      break;
    case tui::scan::kUp:
      if (line > 1) --line;
      break;
    case tui::scan::kDown:
      if (line < 3) ++line;
      break;
    case tui::scan::kLeft:
      if (column > 1) --column;
      break;
    case tui::scan::kRight:
      if (column < kRemarkLength) ++column;
      else if (line < 3) {
        ++line;
        column = 1;
      }
      break;
    case tui::scan::kIns:
      // The line is briefly 67 characters; the resize drops the one pushed off the end.
      text.insert(at, 1, ' ');
      text.resize(kRemarkLength);
      break;
    case tui::scan::kDel:
      text.erase(at, 1);
      text += ' ';
      break;
    default: break;
  }
  return Outcome::Editing;
}

std::array<std::string, 3> RemarksEditor::result() const {
  return {TrimRight(lines[0]), TrimRight(lines[1]), TrimRight(lines[2])};
}

// Starts from blank lines, whatever remarks holds, and leaves remarks untouched on Esc. Cursor and
// screen are restored before the outcome is tested, so both endings clean up.
bool RemarksBox(int number, std::array<std::string, 3>& remarks) {
  tui::SaveArea(kTop, kLeft, kHeight, kWidth);
  tui::PushPos();
  const bool cursorWasHidden = tui::CursorHidden();
  drawBox(number);
  tui::ShowCursor();
  RemarksEditor editor;
  RemarksEditor::Outcome outcome = RemarksEditor::Outcome::Editing;
  while (outcome == RemarksEditor::Outcome::Editing) {
    drawLines(editor);
    unsigned char character = 0;
    std::uint8_t scanCode = 0;
    tui::readKeyPair(character, scanCode);
    outcome = editor.key(character, scanCode);
  }
  if (cursorWasHidden) tui::HideCursor();
  tui::PopPos();
  tui::RestoreArea();
  if (outcome != RemarksEditor::Outcome::Accepted) return false;
  remarks = editor.result();
  return true;
}

}  // namespace zk::exports
