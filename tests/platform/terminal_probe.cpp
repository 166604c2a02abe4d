// Test program for the terminal backend, run by terminal_tmux_test.cpp inside tmux: draws the
// pattern of terminal_probe_pattern.h and echoes every KeyCode and mouse change it receives on
// the report lines. F10 ends it; F8 runs a child shell command that waits for a line (the
// terminal is handed over meanwhile); "palette" as argument changes one palette entry first.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/process.h"
#include "terminal_probe_pattern.h"

namespace {

using namespace zk;

void writeLine(int row, const std::string& text) {
  platform::TextScreen& s = platform::screen();
  for (int c = 0; c < 80; ++c) {
    const unsigned char ch = c < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[c]) : ' ';
    s.setCell(row, c, static_cast<std::uint16_t>(0x0700 | ch));
  }
}

struct Report {
  int keys = 0;
  unsigned lastKey = 0;
  int mouseChanges = 0;
  platform::MouseState last, lastPress;

  void noteMouse() {
    const platform::MouseState m = platform::peekMouseState();
    if (m.col == last.col && m.row == last.row && m.buttons == last.buttons) return;
    ++mouseChanges;
    if (m.buttons) lastPress = m;
    last = m;
    char buf[96];
    std::snprintf(buf, sizeof buf, "MOUSE n=%d press=%d,%d,%d now=%d,%d,%d", mouseChanges, lastPress.col,
                  lastPress.row, lastPress.buttons, m.col, m.row, m.buttons);
    writeLine(probe::kMouseLine, buf);
  }
  void noteKey(platform::KeyCode k) {
    ++keys;
    lastKey = k;
    char buf[64];
    std::snprintf(buf, sizeof buf, "KEYS n=%d last=%04X", keys, lastKey);
    writeLine(probe::kKeyLine, buf);
  }
};

}  // namespace

int main(int argc, char** argv) {
  platform::initPlatform();
  platform::TextScreen& s = platform::screen();
  s.setBlinking(false);
  if (argc > 1 && std::strcmp(argv[1], "palette") == 0)
    s.setPaletteEntry(probe::kChangedPaletteEntry, probe::kChangedPaletteValue);
  probe::drawPattern(s);
  Report report;
  report.noteKey(0);
  report.keys = 0;
  writeLine(probe::kKeyLine, "KEYS n=0");
  char status[96];
  std::snprintf(status, sizeof status, "READY pid=%d lines=%d %s", static_cast<int>(getpid()), s.lines(),
                platform::backendName());
  writeLine(probe::kStatusLine, status);
  s.setCursor(probe::kKeyLine, 70);
  s.setCursorVisible(true);

  for (;;) {
    platform::waitInput(-1);
    report.noteMouse();
    while (platform::keyAvailable()) {
      report.noteMouse();
      const platform::KeyCode k = platform::readKey();
      report.noteMouse();
      report.noteKey(k);
      if (k == 0x4400) {  // F10
        platform::shutdownPlatform();
        return 0;
      }
      if (k == 0x4200) {  // F8
        const auto r = platform::runProgram("sh", {"-c", "echo CHILD RUNS; stty -a | tr ' ' '\\n' | grep -x icanon; read x"});
        char buf[64];
        std::snprintf(buf, sizeof buf, "CHILD ENDED code=%d", r.exitCode);
        writeLine(probe::kStatusLine - 1, buf);
      }
    }
    report.noteMouse();
  }
}
