// The main program's file-name questions: each asks with InputFileName (messages.*) until the
// named file is suitable or the user presses ESC; a file that is not there is named in a
// message before the next try. Files are looked up case-insensitively (platform/files.h); the
// accepted name is written back without extension.
#pragma once

#include <string>
#include <string_view>

namespace zk::tui {

// name + ".RAW" and name + ".DEF" both exist.
bool AskRawPair(std::string& name, std::string_view pattern);
// name + ".DBF" exists.
bool AskDbase(std::string& name, std::string_view pattern);
// name + the extension of the pattern ("*.ZKS" gives ".ZKS") exists.
bool AskExisting(std::string& name, std::string_view pattern);
// name + extension does not exist yet, or the user agrees to overwrite it.
bool AskForWrite(std::string& name, std::string_view extension);

// The message for a file that is not there, naming it.
void ShowFileNotFound(std::string_view path);

// "." + the part of a pattern after its first "." ("*.ZKS" gives ".ZKS"; "" when it has none).
std::string PatternExtension(std::string_view pattern);

}  // namespace zk::tui
