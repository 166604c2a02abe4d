// The system file ".ZKS" read, written and loaded with the messages and the question the user
// sees; the byte image itself is input/system_file.*.
#pragma once

#include <string_view>

#include "dataset/analysis_set.h"

namespace zk {

// Reads path (fileBase + ".ZKS") into the live set. On any failure a message is shown, the set
// is left as it was and the result is false.
bool ReadSystemFile(std::string_view path, LoadingMatrix& loadings);
// Writes the live set to path. A set without variables or axes is refused with a message. Asks
// for the description first when it is empty (a cancelled prompt writes nothing). The file is
// replaced only when the whole write succeeded; a failure shows a message and keeps the old
// file. Returns whether a file was written.
bool WriteSystemFile(std::string_view path, const LoadingMatrix& loadings);

// The start-up and menu step: read fileBase + ".ZKS"; on success the set holds it (correlations
// freed, `fileBase` and `loaded` set), on failure the previous set stays as it was.
bool LoadSystemFile(std::string_view fileBase);

}  // namespace zk
