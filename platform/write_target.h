// The write guard: every writer calls this before it writes a file. ClassifyWriteTarget says
// what a write of a path would meet — nothing, a file that is there, the file the data set was
// read from (by device and inode, whatever name or link leads there), a folder, pipe or device,
// or a link leading out of the folder — with the German reason the screen shows. The asking
// built on it is tui::AskToWriteSet / tui::AskToWriteFile (tui/file_questions.h); the write
// itself is files.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zk::platform {

enum class WriteTargetKind {
  Absent,       // nothing there: written without a question
  Exists,       // a regular file: replaced only after "Datei ist bereits vorhanden. Überschreiben?"
  LinkOutside,  // a link leading out of the path's folder (and its subfolders): followed only after that question
  SourceFile,   // the file the data set was read from: never written, another name is asked for
  NotAFile,     // a folder, pipe, device or a loop of links: refused
};

struct WriteTarget {
  WriteTargetKind kind = WriteTargetKind::Absent;
  std::string path;    // as asked for (CP437)
  std::string target;  // where the write lands, links followed (CP437)
  // CP437. SourceFile and NotAFile: why the file is not written ("ist ein Verzeichnis", "aus
  // dieser Datei wurde der Datensatz gelesen"); LinkOutside: where the link leads; else "".
  std::string reason;
};

// What a write of `path` meets; sourceFiles are the paths the live data set was read from.
WriteTarget ClassifyWriteTarget(std::string_view path, const std::vector<std::string>& sourceFiles);

// A write that may go ahead without asking (Absent), one that needs the overwrite question
// (Exists, LinkOutside) and one that is refused (SourceFile, NotAFile).
inline bool NeedsOverwriteQuestion(WriteTargetKind k) {
  return k == WriteTargetKind::Exists || k == WriteTargetKind::LinkOutside;
}
inline bool IsRefused(WriteTargetKind k) { return k == WriteTargetKind::SourceFile || k == WriteTargetKind::NotAFile; }

}  // namespace zk::platform
