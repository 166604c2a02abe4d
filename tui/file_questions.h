// The main program's file-name questions: each asks with InputFileName (messages.*) until the
// named file is suitable or the user presses ESC; a file that is not there is named in a
// message before the next try. Files are looked up case-insensitively (platform/files.h); the
// accepted name is written back without extension. Also the asking of the write guard
// (AskToWriteSet, AskToWriteFile), which every writer calls before it writes a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zk::tui {

// name + ".RAW" and name + ".DEF" both exist.
bool AskRawPair(std::string& name, std::string_view pattern);
// name + ".DBF" exists.
bool AskDbase(std::string& name, std::string_view pattern);
// name + the extension of the pattern ("*.ZKS" gives ".ZKS") exists.
bool AskExisting(std::string& name, std::string_view pattern);
// name + extension does not exist yet, or the user agrees to overwrite it; a name the write
// guard refuses (the data set's own file, a folder) is named and asked for again.
bool AskForWrite(std::string& name, std::string_view extension, const std::vector<std::string>& sourceFiles = {});

// ---- The write guard's asking: EVERY WRITER CALLS THIS before it writes a file. ----
// Built on platform::ClassifyWriteTarget (platform/write_target.h), for the files base + each
// suffix, written as one unit ("NAME" with {".R", "_daten.csv"}; a single file is its name
// without extension and {extension}):
// - the file the data set was read from (sourceFiles; by device and inode, whatever name or
//   link leads there) is never written: a message names it and asks for another name (base
//   then changes; ESC gives up);
// - a folder, pipe or device is refused with a message naming it;
// - when a file is there or a name is a link leading out of its folder, "Datei ist bereits
//   vorhanden. Überschreiben?" is asked, once for all (the same question as for a file that is
//   there, so a script answers both alike). With WriteMode::Append an existing file is added to
//   without the question.
// True when the files may be written.
enum class WriteMode { Replace, Append };
bool AskToWriteSet(std::string& base, const std::vector<std::string>& suffixes,
                   const std::vector<std::string>& sourceFiles, WriteMode mode = WriteMode::Replace);
// The same for one file named with its extension.
bool AskToWriteFile(std::string& path, const std::vector<std::string>& sourceFiles, WriteMode mode = WriteMode::Replace);

// The message of a failed or refused write: " Datei "NAME" konnte nicht geschrieben werden: "
// and the reason.
void ShowWriteFailure(std::string_view path, std::string_view reason);

// The message for a file that is not there, naming it; a folder, pipe or device of that name is
// named as what it is ("ist ein Verzeichnis, keine Datei").
void ShowFileNotFound(std::string_view path);

// "." + the part of a pattern after its first "." ("*.ZKS" gives ".ZKS"; "" when it has none).
std::string PatternExtension(std::string_view pattern);

}  // namespace zk::tui
