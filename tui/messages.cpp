// The message, question and input boxes. Each is a MenuRecord compiled, shown and freed within
// the call, in its own colours; the area under it comes back exactly when it closes.
// With a message observer set, the observer stands in for the user (see messages.h).
#include "tui/messages.h"

#include <algorithm>
#include <string>

#include "platform/cp437.h"
#include "tui/colours.h"
#include "tui/key_input.h"
#include "tui/line_editor.h"
#include "tui/menu_keys.h"
#include "tui/menu_place.h"
#include "tui/menu_runners.h"
#include "tui/mouse.h"
#include "tui/screen.h"
#include "tui/stacks.h"

namespace zk::tui {

namespace {

MessageObserver& observer() {
  static MessageObserver o;
  return o;
}
bool observed() { return static_cast<bool>(observer()); }

constexpr std::uint16_t kMessageAttr = 0xD000;
constexpr std::uint16_t kNoteAttr = 0x9E00;

std::string& postedNote() {
  static std::string note;
  return note;
}
constexpr char kPrefix[] = "\x10";  // "►" in front of every edit field

// Compiles with other colour words in force; the toolkit's own come back afterwards.
class BoxColours {
 public:
  BoxColours(std::uint16_t menuAttr, std::uint16_t hotKeyDelta) : saved_(colourWords()) {
    colourWords().menuAttr = menuAttr;
    colourWords().hotKeyDelta = hotKeyDelta;
  }
  ~BoxColours() { colourWords() = saved_; }
  BoxColours(const BoxColours&) = delete;
  BoxColours& operator=(const BoxColours&) = delete;

 private:
  ColourWords saved_;
};

// Shows a compiled box at (row, column) until a key or click, the pointer on its "OK" line.
void showUntilKey(MenuRef& ref, int row, int column) {
  int beforeColumn = 0, beforeLine = 0, buttons = 0;
  ReadPosition(beforeColumn, beforeLine, buttons);
  PlaceMenu(ref, row, column);
  SetPosition(column + 6, row + ref->height - 2);
  ShowPointer();
  WaitKeyOrClick();
  HidePointer();
  CloseMenu();
  FreeMenu(ref);
  SetPosition(beforeColumn, beforeLine);
}

char askGrid(const std::string& text) {
  MenuRef ref;
  {
    const BoxColours warn(colourWords().warnAttr, colourWords().warnHotKeyDelta);
    CompileGrid(ref, text);
  }
  int row = (screenLines() - ref->height + 2) / 2;
  int column = (80 - ref->width) / 2;
  PlaceMenu(ref, row, column);
  int current = 1;
  const char key = RunGrid(ref, row, column, current);
  CloseMenu();
  FreeMenu(ref);
  return key;
}

// Edits at the cursor with the "►" prefix, offering `text`; true and the new text on Enter.
bool editOffered(std::string& text, int maxLength) {
  EditSettings& set = editSettings();
  const int savedMax = set.maxLength;
  if (maxLength > 0) set.maxLength = maxLength;
  set.offerText = true;
  set.initialText = text;
  const EditResult r = EditLine(kPrefix);
  set.maxLength = savedMax;
  if (r.endKey != 13) return false;
  text = r.text;
  return true;
}

}  // namespace

void setMessageObserver(MessageObserver o) { observer() = std::move(o); }
void notifyMessageObserver(std::string_view text) {
  if (observer()) observer()(text);
}

void ShowMessage(std::string_view t1, std::string_view t2, std::string_view t3) {
  std::string all(t1);
  all += t2;
  all += t3;
  notifyMessageObserver(all);
  if (observed()) return;
  MenuRef ref;
  {
    const BoxColours colours(kMessageAttr, colourWords().hotKeyDelta);
    CompileMenu(ref, "Meldung\\ \\" + all + "\\ \\" + cp(" OK (√)"));
  }
  showUntilKey(ref, (screenLines() - ref->height) / 2 + 1, (80 - ref->width) / 2);
}

void ShowText(std::string_view text) { ShowMessage(text, "", ""); }

void ShowNote(std::string_view text) {
  notifyMessageObserver(text);
  if (observed()) return;
  MenuRef ref;
  {
    const BoxColours colours(kNoteAttr, colourWords().hotKeyDelta);
    CompileMenu(ref, std::string(text) + "\\ \\" + cp(" OK (√)"));
  }
  showUntilKey(ref, (screenLines() - ref->height) / 2, (80 - ref->width) / 2);
}

char Confirm(std::string_view title, std::string_view text) {
  const std::string all = std::string(title) + "\\" + std::string(text);
  notifyMessageObserver(all);
  if (observed()) return 27;
  return askGrid(all);
}

char ConfirmWarning(std::string_view text) {
  const std::string all = "Achtung!\\ \\ " + std::string(text) + cp("\\─\\ #Ja   #Nein ");
  notifyMessageObserver(all);
  if (observed()) return 27;
  return askGrid(all);
}

bool ConfirmOverwrite() {
  return ConfirmWarning(cp("Datei ist bereits vorhanden.\\ \\─\\ \\      Überschreiben? \\ \\"
                           "          #nein\\          #ja ")) == 'J';
}

bool InputFileName(std::string_view prompt, std::string& name) {
  if (observed()) return false;
  std::string second = cp("    Dateiname eingeben:(^D:Dos)");
  second.resize(70, ' ');
  MenuRef ref;
  CompileMenu(ref, " " + std::string(prompt) + " \\" + second + "\\ \\");
  int row = 10, column = 10;
  PlaceMenu(ref, row, column);
  GotoXY(12, 12);
  ShowCursor();
  const bool ok = editOffered(name, 0);
  HideCursor();
  SetBackgroundIntensity(true);  // a shell started with Ctrl+D may have switched it
  CloseMenu();
  FreeMenu(ref);
  return ok;
}

bool InputValue(std::string& text, std::string_view prompt, int width, int column, int row) {
  if (observed()) return false;
  MenuRef ref;
  CompileMenu(ref, " " + std::string(prompt) + " \\" + std::string(static_cast<std::size_t>(std::max(width, 0) + 4), ' ') + "\\");
  PlaceMenu(ref, row, column);
  PushPos();
  const bool wasHidden = CursorHidden();
  GotoXY(column + (ref->width - width - 2) / 2, row + ref->height - 2);
  ShowCursor();
  const bool ok = editOffered(text, width);
  if (wasHidden) HideCursor();
  PopPos();
  CloseMenu();
  FreeMenu(ref);
  return ok;
}

void WaitEnter() {
  if (observed()) return;
  while (realKeyPending()) readKeyChar();
  while ((readKeyCode() & 0xFF) != 13) {
  }
}

void PostStatusNote(std::string_view text) {
  postedNote() = std::string(text);
  notifyMessageObserver(text);
}

const std::string& PostedStatusNote() { return postedNote(); }

void DrawPostedStatusNote() {
  std::string& note = postedNote();
  if (note.empty()) return;
  std::string line = " " + note;
  line.resize(kScreenColumns, ' ');
  PushPos();
  WriteAt(1, screenLines(), line, static_cast<std::uint8_t>(kMessageAttr >> 8));
  PopPos();
  note.clear();
}

}  // namespace zk::tui
