// The system file ".ZKS": the program's own save format of an analysis set (variables, marks,
// standard deviations, case count, description and the loading matrix). The byte layout is
// documented in system_file.cpp where it is parsed and written.
#pragma once

#include <string>
#include <string_view>

#include "dataset/analysis_set.h"

namespace zk {

// Reads path (fileBase + ".ZKS") into the live set. On any failure a message is shown, the set
// is left as it was and the result is false.
bool ReadSystemFile(std::string_view path, LoadingMatrix& loadings);
// Writes the live set to path. A set without variables or axes is refused with a message. Asks
// for the description first when it is empty (a cancelled prompt writes nothing). The file is replaced only when the whole write succeeded; a failure
// shows a message and keeps the old file. Returns whether a file was written.
bool WriteSystemFile(std::string_view path, const LoadingMatrix& loadings);

// The two byte images behind the functions above, for tests and tools.
std::string EncodeSystemFile(const AnalysisSet& set, const LoadingMatrix& loadings);
// Decodes bytes into set and loadings; on an error the set is untouched.
enum class SystemFileError { None, NotSystemFile, Truncated, TooLarge, Empty, OutOfMemory };
SystemFileError DecodeSystemFile(std::string_view bytes, AnalysisSet& set, LoadingMatrix& loadings);

// The start-up and menu step: read fileBase + ".ZKS"; on success the set holds it (correlations
// freed, `fileBase` and `loaded` set), on failure the previous set stays as it was.
bool LoadSystemFile(std::string_view fileBase);

}  // namespace zk
