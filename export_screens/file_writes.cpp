// The exports' file writes with their questions and messages; see file_writes.h.
#include "export_screens/file_writes.h"

#include "dataset/data_source.h"
#include "output/export_text.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tui/messages.h"

namespace zk::exports {

void ShowWriteFailure(const std::string& path, const std::string& reason) { tui::ShowWriteFailure(path, reason); }

bool MayWrite(std::string& path, tui::WriteMode mode) { return tui::AskToWriteFile(path, SourceFiles(), mode); }

bool MayWriteSet(std::string& base, const std::vector<std::string>& suffixes) {
  return tui::AskToWriteSet(base, suffixes, SourceFiles());
}

bool WriteNewFile(const std::string& path, std::string_view bytes) {
  std::string reason;
  if (WriteExportFile(dataSource(), path, bytes, reason)) return true;
  ShowWriteFailure(path, reason);
  return false;
}

void ShowInfo(std::string_view before, std::string_view name, std::string_view after) {
  auto lines = [](std::string_view fixed) {
    std::string out(fixed);
    for (char& c : out)
      if (c == '/') c = '\\';
    return out;
  };
  tui::ShowNote(lines(cp("Info:/ / ")) + lines(before) + Verbatim(name) + lines(after));
}

void ShowFileCreated(const std::string& path) {
  // The name as it stands on disk: an existing file found under another case keeps its own.
  ShowInfo(cp("Datei: / \""), platform::resolveCase(path), cp("\" / / wurde erzeugt. "));
}

}  // namespace zk::exports
