// The exports' file writes as the user meets them: the question before a file is replaced (the
// write guard of tui/file_questions.h, with the live set's source files), the message of a failed
// write and the information box of a written one. The bytes are written by
// output/export_text.h's WriteExportFile.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tui/file_questions.h"

namespace zk::exports {

// WriteExportFile; on failure it shows a message naming the file and the reason, and the
// result is false.
bool WriteNewFile(const std::string& path, std::string_view bytes);
// The write guard's question (tui::AskToWriteFile, which every writer calls) for the live
// set's source files: true when path may be written; path changes when the user names
// another file instead of the data set's own.
bool MayWrite(std::string& path, tui::WriteMode mode = tui::WriteMode::Replace);
// The same for files written as one unit: base + each suffix.
bool MayWriteSet(std::string& base, const std::vector<std::string>& suffixes);
// The message of a failed write (also used where a file could not be read back for appending).
void ShowWriteFailure(const std::string& path, const std::string& reason);
// The information box: "Info:/ / " + before + name + after, where "/" ends a line in the fixed
// texts (the name is taken as it is).
void ShowInfo(std::string_view before, std::string_view name, std::string_view after);
// The box after a file was written: "Info:", "", "Datei: ", the name in double quotes, "",
// "wurde erzeugt. ".
void ShowFileCreated(const std::string& path);

}  // namespace zk::exports
