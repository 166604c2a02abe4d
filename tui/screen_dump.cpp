// The screen dump; see screen_dump.h.
#include "tui/screen_dump.h"

#include "platform/cp437.h"
#include "platform/files.h"
#include "tui/messages.h"
#include "tui/screen.h"
#include "tui/menu_text.h"

namespace zk::tui {

// Turns the screen into plain bytes by keeping the low byte of each cell, its character, and
// dropping the attribute; ScreenDump appends the result to the file in one call. A screen of 25
// lines gives 25 x 81 + 4 = 2029 bytes.
std::string ScreenDumpBytes() {
  std::string out;
  const int lines = screenLines();
  out.reserve(static_cast<std::size_t>(lines) * (kScreenColumns + 1) + 4);
  for (int line = 1; line <= lines; ++line) {
    const std::uint16_t* cells = LineCells(line);
    for (int c = 0; c < kScreenColumns; ++c) out += static_cast<char>(cells[c] & 0xFF);
    out += '\n';
  }
  out += "\r\n\r\n";
  return out;
}

bool ScreenDump() {
  std::string error;
  if (platform::appendToFile(kScreenDumpFile, ScreenDumpBytes(), &error)) return true;
  ShowMessage(cp(" Bildschirmkopie nach "), Verbatim(kScreenDumpFile), cp(" nicht möglich: ") + Verbatim(error) + " ");
  return false;
}

}  // namespace zk::tui
