// German texts for the common errno values; see error_text.h.
#include "platform/error_text.h"

#include <cerrno>
#include <cstring>

#include "platform/cp437.h"

namespace zk::platform {

std::string systemErrorText(int errnum) {
  switch (errnum) {
    case ENOENT: return cp("Datei oder Verzeichnis nicht gefunden");
    case EACCES:
    case EPERM: return cp("keine Zugriffsberechtigung");
    // A used-up quota reads as a full disk, even when the disk itself still has room.
    case ENOSPC:
    case EDQUOT: return cp("Datenträger voll");
    case EROFS: return cp("Datenträger ist schreibgeschützt");
    case EISDIR: return cp("ist ein Verzeichnis");
    case ENAMETOOLONG: return cp("Name zu lang");
    // Also reached without a failed call: followLinks sets ELOOP itself after 40 links.
    case ELOOP: return cp("Schleife symbolischer Verknüpfungen");
    case ENOTDIR: return cp("ein Teil des Pfades ist kein Verzeichnis");
    // strerror's buffer may be overwritten by a later call; cp returns a string of its own.
    default: return cp(std::strerror(errnum));
  }
}

// Needs no errno: notAFileText falls back on it when stat succeeded but no known type matched.
std::string notARegularFileText() { return cp("keine normale Datei (ein Gerät?)"); }

}  // namespace zk::platform
