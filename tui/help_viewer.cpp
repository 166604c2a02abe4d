// The help viewer: looking for the file, the frame, drawing lines with their colour escapes,
// and the paging loop; see help_viewer.h. Indexing the text is help_text.cpp.
#include "tui/help_viewer.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "tui/key_input.h"
#include "tui/menu_keys.h"
#include "tui/messages.h"
#include "tui/mouse.h"
#include "tui/screen.h"
#include "tui/stacks.h"
#include "tui/menu_text.h"

namespace zk::tui {

namespace {

struct ViewerSettings {
  HelpColours colours;
  std::string header;
};

ViewerSettings& settings() {
  static ViewerSettings s;
  return s;
}

constexpr std::uint8_t kFrameAttr = 0x07;
constexpr std::uint8_t kHeaderAttr = 0x17;  // white on blue
constexpr std::uint8_t kProgramScreenAttr = 0xF0;
constexpr int kHeaderColumn = 5;
constexpr std::uint8_t kPgUp = 73, kPgDn = 81;

// The file's bytes, at most kMaxHelpFileBytes; false when it is not a readable file.
bool readHelpBytes(const std::string& path, std::string& bytes) {
  std::FILE* in = platform::openForReading(path);
  if (!in) return false;
  bytes.assign(kMaxHelpFileBytes, '\0');
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  bytes.resize(got);
  return !failed;
}

std::string fullPath(std::string_view name) {
  if (!name.empty() && name.front() == '/') return std::string(name);
  return platform::currentDir() + std::string(name);
}

void reportNotThere(const std::string& path) { ShowText("N.V.:\"" + Verbatim(path) + "\""); }

// --- drawing ---------------------------------------------------------------------------------

int windowTop() { return 2; }
int windowBottom(const HelpDoc& doc) { return windowTop() + doc.visible - 1; }

void drawFrame() {
  PushPos();
  SetTextAttr(kFrameAttr);
  ClrScr();
  SetTextAttr(kHeaderAttr);
  GotoXY(1, 1);
  ClrEol();
  WriteAt(kHeaderColumn, 1, settings().header, kHeaderAttr);
  SetTextAttr(settings().colours.defaultAttr());
  GotoXY(1, screenLines());
  ClrEol();
  PopPos();
}

// Line k on its window line: cleared in its start attribute, its characters up to column 79
// with the escapes interpreted, and the rest of the line in the colour the escapes left.
void drawLine(const HelpDoc& doc, int k) {
  const int row = k - doc.firstShown + windowTop();
  GotoXY(1, row);
  SetTextAttr(doc.startAttr(k));
  ClrEol();
  int column = 1;
  const std::string_view text = doc.line(k);
  const HelpPen pen = WalkHelpLine(text, doc.escapes, settings().colours, doc.startAttr(k),
                                   [&](char c, std::uint8_t attr) {
                                     if (column > kHelpShownColumns) return;
                                     PutCell(row, column++, static_cast<std::uint16_t>((attr << 8) | static_cast<unsigned char>(c)));
                                   });
  SetTextAttr(pen.attr());
  if (text.empty() || column != 1) {
    GotoXY(column, row);
    ClrEol();
  }
}

void drawPage(HelpDoc& doc) {
  for (int k = doc.firstShown; k <= doc.lastShown(); ++k) drawLine(doc, k);
  doc.redrawPending = false;
}

// Moves the window's lines by one (down: each line to the one below) and draws the line that
// comes in, instead of the whole page.
void scrollWindow(HelpDoc& doc, bool down) {
  const int top = windowTop(), bottom = windowBottom(doc);
  if (down) {
    for (int r = bottom; r > top; --r)
      for (int c = 1; c <= kScreenColumns; ++c) PutCell(r, c, GetCell(r - 1, c));
    drawLine(doc, doc.firstShown);
  } else {
    for (int r = top; r < bottom; ++r)
      for (int c = 1; c <= kScreenColumns; ++c) PutCell(r, c, GetCell(r + 1, c));
    drawLine(doc, doc.firstShown + doc.visible - 1);
  }
}

// --- keys ------------------------------------------------------------------------------------

int lastPageStart(const HelpDoc& doc) { return std::max(1, doc.lineCount() - doc.visible + 1); }

// Tab: the next section line from two below the top on becomes the window's second line.
bool nextSection(HelpDoc& doc) {
  if (doc.firstShown >= doc.lineCount() - 4) return false;
  for (int k = doc.firstShown + 2; k <= doc.lineCount(); ++k) {
    if (!doc.isSectionLine(k)) continue;
    doc.firstShown = std::max(1, std::min(k - 1, lastPageStart(doc)));
    return true;
  }
  return false;
}

// Shift+Tab: the last section line at or above the top becomes the window's second line.
bool previousSection(HelpDoc& doc) {
  if (doc.firstShown < 2) return false;
  for (int k = doc.firstShown; k >= 1; --k) {
    if (!doc.isSectionLine(k)) continue;
    doc.firstShown = std::max(1, k - 1);
    return true;
  }
  return false;
}

// "Ansicht Programmbildschirm": the screen under the viewer until a key, then the frame again.
// (The PC also coloured the screen border meanwhile; a terminal has none.)
void showProgramScreen(HelpDoc& doc) {
  PushPos();
  PeekScreen();
  WriteAt(1, screenLines(), cp("*** Ansicht Programmbildschirm. Zurück in Hilfetext durch ESC... "),
          kProgramScreenAttr);
  WaitMenuEvent();
  while (realKeyPending()) readKeyCode();
  PopPos();
  drawFrame();
  doc.redrawPending = true;
}

// One key of the loop; false for ESC. Changes of the window are drawn at the top of the loop
// unless a single-line move can scroll.
bool handleKey(HelpDoc& doc, MenuKey key) {
  const int before = doc.firstShown;
  if (key.ch == key::kEsc) return false;
  if (key.ch == 9) {
    nextSection(doc);
  } else if (key.is(scan::kTab)) {
    previousSection(doc);
  } else if (key.is(scan::kHome)) {
    doc.firstShown = 1;
  } else if (key.is(scan::kUp)) {
    if (doc.firstShown > 1) {
      --doc.firstShown;
      if (!doc.redrawPending) scrollWindow(doc, true);
      return true;
    }
  } else if (key.is(scan::kDown)) {
    if (doc.lastShown() < doc.lineCount()) {
      ++doc.firstShown;
      if (!doc.redrawPending) scrollWindow(doc, false);
      return true;
    }
  } else if (key.is(kPgUp)) {
    doc.firstShown = doc.firstShown > doc.visible ? doc.firstShown - doc.visible : 1;
  } else if (key.is(kPgDn)) {
    doc.firstShown = std::max(doc.firstShown, std::min(doc.firstShown + doc.visible, lastPageStart(doc)));
  } else if (key.is(scan::kEnd)) {
    if (doc.lastShown() < doc.lineCount()) doc.firstShown = lastPageStart(doc);
  } else if (key.is(scan::kF1)) {
    showProgramScreen(doc);
  }
  if (doc.firstShown != before) doc.redrawPending = true;
  return true;
}

void runViewer(HelpDoc& doc) {
  for (;;) {
    if (doc.redrawPending && !keyAvailable()) drawPage(doc);
    const MenuEvent e = WaitMenuEvent();
    HidePointer();
    if (e.click) {
      if (e.buttons == 1) continue;  // a left click is Enter, which does nothing here
      return;                        // any other click is ESC
    }
    if (!handleKey(doc, e.key)) return;
  }
}

}  // namespace

void InitHelpViewer() {
  settings().colours = HelpColours{};
  const VideoInfo& v = videoInfo();
  settings().header = cp("Hilfe zu ") + v.programName + v.programExt;
}

void SetHelpHeader(std::string_view header) { settings().header = std::string(header); }

bool FindHelpFile(std::string_view name, std::string& bytes) {
  const platform::PathParts parts = platform::splitPath(name);
  const std::string fileName = parts.name + parts.ext;
  const std::string tries[] = {fullPath(name), platform::programDir() + fileName,
                               platform::currentDir() + fileName};
  for (const std::string& path : tries) {
    if (readHelpBytes(path, bytes)) return true;
    reportNotThere(path);
  }
  ShowText(cp(" Die Datei  ") + '\x10' + Verbatim(fileName) + '\x11' +
           cp("  mit dem Hilfetext \\  weder im Programm- noch im aktuellen Verzeichnis \\  gefunden") +
           '\x13' + ' ');
  return false;
}

void ShowHelpText(std::string_view bytes) {
  HidePointer();
  PushScreen();
  PushPos();
  HelpColours& colours = settings().colours;
  SetTextAttr(colours.defaultAttr());
  ClrScr();
  HelpDoc doc;
  IndexHelpText(doc, bytes, colours);
  doc.visible = screenLines() - 2;
  drawFrame();
  doc.redrawPending = true;
  runViewer(doc);
  PopPos();
  PopScreen();
  ShowPointer();
}

void ShowHelpFile(std::string_view name) {
  std::string bytes;
  if (!FindHelpFile(name, bytes)) return;
  ShowHelpText(bytes);
}

}  // namespace zk::tui
