// Reading, writing and loading the system file with the messages and the question they need;
// see system_file_io.h. The byte image is input/system_file.*.
#include "reader_screens/system_file_io.h"

#include <string>

#include "input/system_file.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tui/messages.h"

namespace zk {

bool ReadSystemFile(std::string_view path, LoadingMatrix& loadings) {
  AnalysisSet& set = analysisSet();
  const auto bytes = platform::readWholeFile(path);
  if (!bytes) {
    tui::ShowText(cp("Datei:") + Verbatim(path) + cp(" kann nicht gelesen werden!"));
    return false;
  }
  const SystemFileError error = DecodeSystemFile(*bytes, set, loadings);
  if (error == SystemFileError::None) return true;
  tui::ShowText(SystemFileFailureText(error, path));
  return false;
}

bool WriteSystemFile(std::string_view path, const LoadingMatrix& loadings) {
  AnalysisSet& set = analysisSet();
  // A file without variables or axes could not be read back; the old file is kept.
  if (set.varCount < 1 || set.axisCount < 1) {
    tui::ShowText(cp("Kein Datensatz geladen - Datei:") + Verbatim(path) + cp(" wird nicht geschrieben!"));
    return false;
  }
  if (set.description.empty()) {
    std::string text;
    if (!tui::InputValue(text, cp("Datenbasis der Datei?"), 74, 2, 10)) return false;
    set.description = text;
  }
  std::string error;
  if (!platform::writeFileAtomic(path, EncodeSystemFile(set, loadings), &error)) {
    tui::ShowText(cp("Datei:") + Verbatim(path) + cp(" konnte nicht geschrieben werden: \\ ") + Verbatim(error));
    return false;
  }
  return true;
}

bool LoadSystemFile(std::string_view fileBase) {
  AnalysisSet& set = analysisSet();
  const std::string base = platform::stripExtension(fileBase);
  // The decoder changes the set only once the whole file is read, so a failure keeps it.
  if (!ReadSystemFile(base + ".ZKS", set.loadings)) return false;
  FreeMatrix(set.corrMatrix, set.varCount);
  set.fileBase = base;
  set.loaded = true;
  set.resetPending = true;
  return true;
}

}  // namespace zk
