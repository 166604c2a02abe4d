// The viewer's text-mode output before and after graphics: the prologue, the readers' echoed
// lines and messages, written on the text screen at the cursor; the screen scrolls up when a
// line is written below its last line.
#pragma once

#include <string_view>

namespace zk::viewer {

// CP437 text at the cursor (CR and LF move the cursor).
void PrintText(std::string_view text);
// Text and a line end.
void PrintLine(std::string_view text);
// The cursor one line up, to column 1.
void CursorLineUp();

}  // namespace zk::viewer
