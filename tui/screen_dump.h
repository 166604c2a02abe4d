// ScreenDump: the characters of the text screen appended to "#scrndmp.asc" in the current
// directory (the menus run it on the key whose whole KeyCode is 5). The cells are screen.*.
#pragma once

#include <string>

namespace zk::tui {

inline constexpr const char* kScreenDumpFile = "#scrndmp.asc";

// The bytes one dump appends: per screen line its 80 character bytes and a line feed, then
// CR LF CR LF.
std::string ScreenDumpBytes();

// Appends the dump (creating the file when missing). A file that cannot be written gives a
// message and no dump; returns whether it was written.
bool ScreenDump();

}  // namespace zk::tui
