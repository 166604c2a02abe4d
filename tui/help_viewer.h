// The full-screen help viewer: finds a help file (as named, in the program directory, in the
// current directory), shows it between a header line and an empty footer line, scrolls it by
// line and page, jumps between section lines with Tab / Shift+Tab, and shows the program
// screen underneath on F1. The file format and the colour escapes are help_text.*.
#pragma once

#include <string>
#include <string_view>

#include "tui/help_text.h"

namespace zk::tui {

// Start-up: the viewer colours to their defaults (black on light grey) and the header line to
// one naming the running program.
void InitHelpViewer();
// The top line of the viewer, written from column 5.
void SetHelpHeader(std::string_view header);

// Looks for a help file: `name` itself (a relative name taken from the current directory),
// then the program directory + its file name, then the current directory + its file name.
// Each try that fails shows "N.V.:" with the path tried; after the third the message that
// the file is nowhere. A file that exists but cannot be read counts as not found. On success
// `bytes` holds the file's contents (at most kMaxHelpFileBytes; the rest is cut).
inline constexpr std::size_t kMaxHelpFileBytes = 4u << 20;
bool FindHelpFile(std::string_view name, std::string& bytes);

// Shows a help file until ESC; the screen, cursor and text attribute come back as they were.
// A file found nowhere leaves only the messages of FindHelpFile.
void ShowHelpFile(std::string_view name);

// The viewer on a text already in memory (ShowHelpFile after FindHelpFile).
void ShowHelpText(std::string_view bytes);

}  // namespace zk::tui
