// Leaving the program for the user's shell and coming back to the same screen: the Umgebung
// menu's command and Ctrl+D in the line editor (tui/line_editor.h, reached through the hook
// that InitOsCommands registers). The child process itself is platform/process.h.
#pragma once

#include <map>
#include <string>

namespace zk {

// The Umgebung menu command: the shell with the screen saved and restored around it.
void RunDosShell();
// Ctrl+D in the line editor; row and startColumn are where the edited field starts.
void ShellFromEditor(int row, int startColumn);

// Registers ShellFromEditor as the line editor's Ctrl+D; called once at start-up.
void InitOsCommands();

// The environment the shell is started with: its prompt shows the current directory and the
// reminder how to come back (UTF-8, for the terminal).
std::map<std::string, std::string> ShellEnvironment();

}  // namespace zk
