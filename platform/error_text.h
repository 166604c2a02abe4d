// Texts for failed system calls as the user reads them: German (code page 437) for the causes
// a user meets every day, the system's own English text for the rare rest. files.* and the
// other platform pieces hand these texts up with their failures.
#pragma once

#include <string>

namespace zk::platform {

// The text for an errno value.
std::string systemErrorText(int errnum);
// The text for a name that exists but is no regular file (a device, a pipe, a socket).
std::string notARegularFileText();

}  // namespace zk::platform
