// The write guard's classification of a target path; see write_target.h.
#include "platform/write_target.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/error_text.h"
#include "platform/files.h"

namespace zk::platform {

namespace {

std::string folderOf(const std::string& native) {
  const std::size_t slash = native.rfind('/');
  return slash == std::string::npos ? std::string(".") : native.substr(0, slash + 1);
}

// The canonical folder of a native path; empty when it cannot be found.
std::string canonicalFolder(const std::string& native) {
  char buf[PATH_MAX];
  if (!::realpath(folderOf(native).c_str(), buf)) return {};
  std::string dir = buf;
  if (dir.back() != '/') dir += '/';
  return dir;
}

// Whether a link at `native` that lands on `landing` leads out of its folder (a subfolder is
// still inside).
bool leadsOutside(const std::string& native, const std::string& landing) {
  const std::string from = canonicalFolder(native), to = canonicalFolder(landing);
  return from.empty() || to.compare(0, from.size(), from) != 0;
}

bool sameIdentity(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

WriteTarget ClassifyWriteTarget(std::string_view path, const std::vector<std::string>& sourceFiles) {
  WriteTarget t;
  t.path = std::string(path);
  const std::string native = nativePath(path);
  const std::string landing = nativeWriteTarget(path);
  if (landing.empty()) {  // a loop of links
    t.kind = WriteTargetKind::NotAFile;
    t.target = t.path;
    t.reason = systemErrorText(ELOOP);
    return t;
  }
  t.target = programName(landing);
  struct stat st{};
  if (::stat(landing.c_str(), &st) != 0) {
    // Nothing there yet; a link that leads out of the folder still asks before it is followed.
    struct stat link{};
    if (::lstat(native.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && leadsOutside(native, landing)) {
      t.kind = WriteTargetKind::LinkOutside;
      t.reason = t.target;
    }
    return t;
  }
  for (const std::string& source : sourceFiles) {
    struct stat ss{};
    if (::stat(nativeWriteTarget(source).c_str(), &ss) == 0 && sameIdentity(st, ss)) {
      t.kind = WriteTargetKind::SourceFile;
      t.reason = cp("aus dieser Datei wurde der Datensatz gelesen");
      return t;
    }
  }
  if (!S_ISREG(st.st_mode)) {
    t.kind = WriteTargetKind::NotAFile;
    t.reason = notAFileText(path);
    return t;
  }
  struct stat link{};
  const bool isLink = ::lstat(native.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
  if (isLink && leadsOutside(native, landing)) {
    t.kind = WriteTargetKind::LinkOutside;
    t.reason = t.target;
    return t;
  }
  t.kind = WriteTargetKind::Exists;
  return t;
}

}  // namespace zk::platform
