// The message, question and input boxes. Each is a MenuRecord compiled, shown and freed within
// the call, in its own colours; the area under it comes back exactly when it closes.
// With a message observer set, the observer stands in for the user (see messages.h).
#include "tui/messages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "tui/colours.h"
#include "tui/key_input.h"
#include "tui/line_editor.h"
#include "tui/menu_keys.h"
#include "tui/menu_place.h"
#include "tui/menu_runners.h"
#include "tui/menu_text.h"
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

// --- fitting a box text to the screen --------------------------------------------------------

constexpr std::size_t kInnerWidth = 78;  // 80 columns less the two frame columns

// One visible character of a box text with its markup ("#x" or "x") and whether it lies
// between verbatim marks.
struct Glyph {
  std::string markup;
  bool verbatim = false;
};
using GlyphLine = std::vector<Glyph>;

std::vector<GlyphLine> splitGlyphLines(std::string_view text) {
  std::vector<GlyphLine> lines(1);
  bool verbatim = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == kVerbatimMark) {
      verbatim = !verbatim;
    } else if (verbatim) {
      lines.back().push_back({std::string(1, c), true});
    } else if (c == '\\') {
      lines.emplace_back();
    } else if (c == '#' && i + 1 < text.size() && text[i + 1] != kVerbatimMark) {
      lines.back().push_back({std::string(text.substr(i, 2)), false});
      ++i;
    } else {
      lines.back().push_back({std::string(1, c), false});
    }
  }
  return lines;
}

std::string joinGlyphLines(const std::vector<GlyphLine>& lines) {
  std::string out;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    if (l > 0) out += '\\';
    bool verbatim = false;
    for (const Glyph& g : lines[l]) {
      if (g.verbatim != verbatim) {
        out += kVerbatimMark;
        verbatim = g.verbatim;
      }
      out += g.markup;
    }
    if (verbatim) out += kVerbatimMark;
  }
  return out;
}

// A line wider than the box allows loses characters from its middle, replaced by "...": from
// the middle of its longest outside text (a path) when that is long enough, else from the
// middle of the line.
void shortenLine(GlyphLine& line, std::size_t width) {
  if (line.size() <= width) return;
  const std::size_t cut = line.size() - width + 3;
  std::size_t bestStart = 0, bestLength = 0;
  for (std::size_t i = 0; i < line.size();) {
    std::size_t j = i;
    while (j < line.size() && line[j].verbatim == line[i].verbatim) ++j;
    if (line[i].verbatim && j - i > bestLength) {
      bestStart = i;
      bestLength = j - i;
    }
    i = j;
  }
  const bool inPath = bestLength >= cut + 2;
  const std::size_t from = inPath ? bestStart + (bestLength - cut) / 2 : (line.size() - cut) / 2;
  line.erase(line.begin() + static_cast<std::ptrdiff_t>(from), line.begin() + static_cast<std::ptrdiff_t>(from + cut));
  line.insert(line.begin() + static_cast<std::ptrdiff_t>(from), 3, Glyph{".", inPath});
}

// The box text with every line cut to fit the screen.
std::string fitToScreen(std::string_view text) {
  std::vector<GlyphLine> lines = splitGlyphLines(text);
  for (GlyphLine& line : lines) shortenLine(line, kInnerWidth);
  return joinGlyphLines(lines);
}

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

// Shows a compiled box at (row, column) until a key or click, the pointer on its "OK" line;
// false when it was closed with ESC or the right button.
bool showUntilKey(MenuRef& ref, int row, int column) {
  int beforeColumn = 0, beforeLine = 0, buttons = 0;
  ReadPosition(beforeColumn, beforeLine, buttons);
  PlaceMenu(ref, row, column);
  SetPosition(column + 6, row + ref->height - 2);
  ShowPointer();
  const MenuEvent e = WaitMenuEvent();
  HidePointer();
  CloseMenu();
  FreeMenu(ref);
  SetPosition(beforeColumn, beforeLine);
  return e.click ? e.buttons == 1 : e.key.ch != key::kEsc;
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
bool editOffered(std::string& text, int maxLength, bool scrolls = false) {
  EditSettings& set = editSettings();
  const int savedMax = set.maxLength;
  const bool savedScrolls = set.scrolls;
  if (maxLength > 0) set.maxLength = maxLength;
  set.scrolls = scrolls;
  set.offerText = true;
  set.initialText = text;
  const EditResult r = EditLine(kPrefix);
  set.maxLength = savedMax;
  set.scrolls = savedScrolls;
  if (r.endKey != key::kEnter) return false;
  text = r.text;
  return true;
}

}  // namespace

void setMessageObserver(MessageObserver o) { observer() = std::move(o); }
void notifyMessageObserver(std::string_view text) {
  if (observer()) observer()(WithoutVerbatimMarks(text));
}

void ShowMessage(std::string_view t1, std::string_view t2, std::string_view t3) {
  std::string all(t1);
  all += t2;
  all += t3;
  all = fitToScreen(all);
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

std::string WithRightMargin(std::string_view text) {
  std::string out;
  bool verbatim = false;
  char last = ' ';  // the last character shown on the current line
  auto endLine = [&] {
    if (last == ' ') return;
    if (verbatim) out += kVerbatimMark;
    out += ' ';
    if (verbatim) out += kVerbatimMark;
  };
  for (const char c : text) {
    if (c == kVerbatimMark) {
      verbatim = !verbatim;
    } else if (c == '\\' && !verbatim) {
      endLine();
      last = ' ';
    } else {
      last = c;
    }
    out += c;
  }
  endLine();
  return out;
}

bool ShowResultMessage(std::string_view text) {
  const std::string all = fitToScreen(std::string(text) + "\\ \\" + kResultMessageKeys);
  notifyMessageObserver(all);
  if (observed()) return true;
  MenuRef ref;
  {
    const BoxColours colours(kMessageAttr, colourWords().hotKeyDelta);
    CompileMenu(ref, "Meldung\\ \\" + all);
  }
  return showUntilKey(ref, (screenLines() - ref->height) / 2 + 1, (80 - ref->width) / 2);
}

void ShowGraphicsFailure(std::string_view error) {
  ShowText(cp(" \\ \\ !!! Grafikfehler !!! \\ \\  Interner Fehlertext : \\  ") + "\"" + Verbatim(error) + "\"" +
           cp(" \\ \\ "));
}

bool EnterGraphicsScreen() {
  PushScreen();
  std::string error;
  if (platform::openGraphics(error)) return true;
  ShowGraphicsFailure(error);
  PopScreen();
  return false;
}

void ShowNote(std::string_view text) {
  const std::string fitted = fitToScreen(text);
  notifyMessageObserver(fitted);
  if (observed()) return;
  MenuRef ref;
  {
    const BoxColours colours(kNoteAttr, colourWords().hotKeyDelta);
    CompileMenu(ref, fitted + "\\ \\" + cp(" OK (√)"));
  }
  showUntilKey(ref, (screenLines() - ref->height) / 2, (80 - ref->width) / 2);
}

char Confirm(std::string_view title, std::string_view text) {
  const std::string all = fitToScreen(std::string(title) + "\\" + std::string(text));
  notifyMessageObserver(all);
  if (observed()) return key::kEsc;
  return askGrid(all);
}

char ConfirmWarning(std::string_view text) {
  const std::string all = fitToScreen("Achtung!\\ \\ " + std::string(text) + cp("\\─\\ #Ja   #Nein "));
  notifyMessageObserver(all);
  if (observed()) return key::kEsc;
  return askGrid(all);
}

bool ConfirmOverwrite() {
  return ConfirmWarning(cp("Datei ist bereits vorhanden. \\ \\─\\ \\      Überschreiben? \\ \\"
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
  // A file name may be as long as the system allows; the field scrolls over it.
  const bool ok = editOffered(name, static_cast<int>(platform::kMaxPathLength), true);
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
  while ((readKeyCode() & 0xFF) != key::kEnter) {
  }
}

void PostStatusNote(std::string_view text) {
  postedNote() = std::string(text);
  notifyMessageObserver(text);
}

const std::string& PostedStatusNote() { return postedNote(); }

void DrawPostedStatusNote(int statusLine) {
  std::string& note = postedNote();
  if (note.empty()) return;
  std::string text = " " + note;
  text.resize(kScreenColumns, ' ');
  PushPos();
  WriteAt(1, statusLine, text, static_cast<std::uint8_t>(kMessageAttr >> 8));
  PopPos();
  note.clear();
}

void WaitKey() {
  if (observed()) return;
  while (realKeyPending()) readKeyChar();
  WaitKeyOrClick();
}

}  // namespace zk::tui
