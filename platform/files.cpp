// Case-insensitive lookup, safe writes and path helpers; see files.h.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/cp437.h"
#include "platform/error_text.h"

namespace zk::platform {

static_assert(kMaxPathLength + 1 == PATH_MAX, "kMaxPathLength is the system's path limit");

namespace {

// Program names are code page 437; the file system holds UTF-8. Names go out through
// nativeName and come back through programName; nothing else in the program converts them. A
// name on disk that is no UTF-8 of code-page-437 characters (one written in code page 437 by
// an older program, say) comes back as its bytes, so the case-insensitive lookup still finds it.
std::string nativeName(std::string_view name) { return toUtf8(name); }

// Compares two CP437 names ignoring case, umlauts included.
bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (germanUpCase(a[i]) != germanUpCase(b[i])) return false;
  return true;
}

bool existsAsIs(const std::string& native) {
  struct stat st{};
  return ::lstat(native.c_str(), &st) == 0;
}

// The native name of the entry of `dir` (native) whose name equals `name` (CP437) ignoring case.
std::optional<std::string> findInDir(const std::string& dir, std::string_view name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* e = ::readdir(d)) {
    if (iequals(programName(e->d_name), name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

// The native path of an existing file matching `path` (CP437) ignoring the case of its
// components; the path as written when nothing matches.
std::string resolveNative(std::string_view path) {
  const std::string asWritten = nativeName(path);
  if (asWritten.empty() || existsAsIs(asWritten)) return asWritten;
  std::string result;
  std::size_t pos = 0;
  if (path[0] == '/') {
    result = "/";
    pos = 1;
  }
  while (pos <= path.size()) {
    std::size_t slash = path.find('/', pos);
    if (slash == std::string_view::npos) slash = path.size();
    const std::string_view comp = path.substr(pos, slash - pos);
    if (!comp.empty()) {
      std::string candidate = result + nativeName(comp);
      if (!existsAsIs(candidate)) {
        auto found = findInDir(result, comp);
        if (!found) return asWritten;
        candidate = result + *found;
      }
      result = candidate;
    }
    if (slash < path.size()) result += '/';
    pos = slash + 1;
  }
  return result;
}

std::string errnoText() { return systemErrorText(errno); }

std::string directoryOf(const std::string& native) {
  const std::size_t slash = native.rfind('/');
  return slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
}

// The file a write lands in: symbolic links are followed to their final target, which may
// not exist yet. Empty (errno set) on a loop of links.
std::string followLinks(std::string native) {
  constexpr int kMaxLinkHops = 40;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st{};
    if (::lstat(native.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return native;
    std::vector<char> buf(static_cast<std::size_t>(PATH_MAX) + 1);
    const ssize_t n = ::readlink(native.c_str(), buf.data(), buf.size() - 1);
    if (n <= 0) return native;
    std::string target(buf.data(), static_cast<std::size_t>(n));
    native = target.front() == '/' ? target : directoryOf(native) + target;
  }
  errno = ELOOP;
  return {};
}

// What stat tells of a file, as a stamp.
FileStamp stampFromStat(const struct stat& st) {
  FileStamp f;
  f.device = static_cast<std::uint64_t>(st.st_dev);
  f.inode = static_cast<std::uint64_t>(st.st_ino);
  f.size = static_cast<std::uint64_t>(st.st_size);
  f.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return f;
}

// Reads a whole native file; empty optional when it cannot be read, or when it changed while it
// was read (its size, modification time or inode, of the open file or under its name).
std::optional<std::string> readNative(const std::string& native) {
  std::FILE* f = std::fopen(native.c_str(), "rb");
  if (!f) return std::nullopt;
  struct stat before{}, after{}, named{};
  const bool stamped = ::fstat(::fileno(f), &before) == 0;
  std::string bytes;
  char block[65536];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, f)) > 0) bytes.append(block, got);
  const bool failed = std::ferror(f) != 0;
  const bool same = stamped && ::fstat(::fileno(f), &after) == 0 && ::stat(native.c_str(), &named) == 0 &&
                    stampFromStat(before) == stampFromStat(after) &&
                    stampFromStat(before) == stampFromStat(named);
  std::fclose(f);
  if (failed || !same) return std::nullopt;
  return bytes;
}

bool isRegularNative(const std::string& native) {
  struct stat st{};
  return ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The temporary files of the writes under way, in static buffers a signal handler may read:
// a slot is filled before its `used` flag is set and cleared after it is reset.
constexpr int kTempSlots = 8;
char g_tempPaths[kTempSlots][PATH_MAX];
volatile sig_atomic_t g_tempUsed[kTempSlots];

int registerTemp(const std::string& path) {
  if (path.size() >= static_cast<std::size_t>(PATH_MAX)) return -1;
  for (int i = 0; i < kTempSlots; ++i) {
    if (g_tempUsed[i]) continue;
    std::memcpy(g_tempPaths[i], path.c_str(), path.size() + 1);
    g_tempUsed[i] = 1;
    return i;
  }
  return -1;
}

void releaseTemp(int slot) {
  if (slot >= 0) g_tempUsed[slot] = 0;
}

void onFatalSignalRemovingTemps(int sig) {
  removePendingTemporaryFiles();
  // SA_RESETHAND put the default back: the signal ends the program when the handler returns.
  ::raise(sig);
}

// When no one else handles the fatal signals (a headless run, a test), the first write installs
// a handler that removes its temporary files; the terminal backend's own handlers do it too.
void ensureTempCleanupOnSignals() {
  static bool done = false;
  if (done) return;
  done = true;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
    struct sigaction sa {};
    sa.sa_handler = onFatalSignalRemovingTemps;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    ::sigaction(sig, &sa, nullptr);
  }
}

}  // namespace

void removePendingTemporaryFiles() {
  for (int i = 0; i < kTempSlots; ++i)
    if (g_tempUsed[i]) ::unlink(g_tempPaths[i]);
}

std::string nativeWriteTarget(std::string_view path) { return followLinks(resolveNative(path)); }
std::string nativePath(std::string_view path) { return resolveNative(path); }

std::string notAFileText(std::string_view path) {
  struct stat st{};
  if (::stat(resolveNative(path).c_str(), &st) != 0)
    return errno == ELOOP ? cp("ist eine Schleife symbolischer Verknüpfungen") : std::string();
  if (S_ISREG(st.st_mode)) return {};
  if (S_ISDIR(st.st_mode)) return cp("ist ein Verzeichnis");
  if (S_ISFIFO(st.st_mode)) return cp("ist eine benannte Pipe (FIFO)");
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return cp("ist ein Gerät");
  if (S_ISSOCK(st.st_mode)) return cp("ist ein Socket");
  return notARegularFileText();
}

std::string programName(std::string_view native) {
  std::string name = cp(native);
  return toUtf8(name) == native ? name : std::string(native);
}

std::string resolveCase(std::string_view path) { return programName(resolveNative(path)); }

bool fileExists(std::string_view path) { return isRegularNative(resolveNative(path)); }

bool removeFile(std::string_view path) { return ::unlink(resolveNative(path).c_str()) == 0; }

bool sameFile(std::string_view a, std::string_view b) {
  struct stat sa{}, sb{};
  return ::stat(resolveNative(a).c_str(), &sa) == 0 && ::stat(resolveNative(b).c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::optional<FileStamp> stampOf(std::FILE* file) {
  struct stat st{};
  if (!file || ::fstat(::fileno(file), &st) != 0) return std::nullopt;
  return stampFromStat(st);
}

std::optional<FileStamp> stampOfPath(std::string_view path) {
  struct stat st{};
  if (::stat(resolveNative(path).c_str(), &st) != 0) return std::nullopt;
  return stampFromStat(st);
}

bool changedSince(const FileStamp& before, std::FILE* file, std::string_view path) {
  return stampOf(file) != before || stampOfPath(path) != before;
}

std::string changedWhileReadText() {
  return cp("Die Datei hat sich während des Lesens geändert (Größe, Änderungszeit\\ oder Dateinummer): "
            "sie wird nicht übernommen. Bitte erneut laden.");
}

std::optional<std::string> readWholeFile(std::string_view path) { return readNative(resolveNative(path)); }

std::FILE* openForReading(std::string_view path) {
  const std::string native = resolveNative(path);
  return isRegularNative(native) ? std::fopen(native.c_str(), "rb") : nullptr;
}

AtomicFileWriter::AtomicFileWriter(std::string_view path) : target_(followLinks(resolveNative(path))) {
  if (target_.empty()) {
    error_ = errnoText();
    return;
  }
  struct stat st{};
  if (::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error_ = notAFileText(programName(target_));
    return;
  }
  // Beside the target, under a short name of its own, so a name near the length limit still
  // leaves room for it.
  temp_ = directoryOf(target_) + ".zktmpXXXXXX";
  ensureTempCleanupOnSignals();
  // mkstemp fills in the name in the slot the signal handlers read, so no moment leaves a
  // temporary file they do not know of.
  slot_ = registerTemp(temp_);
  std::vector<char> own(temp_.begin(), temp_.end());
  own.push_back('\0');
  char* name = slot_ >= 0 ? g_tempPaths[slot_] : own.data();
  fd_ = ::mkstemp(name);
  if (fd_ < 0) {
    error_ = errnoText();
    temp_.clear();
    releaseTemp(slot_);
    slot_ = -1;
    return;
  }
  temp_ = name;
  ok_ = true;
}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

void AtomicFileWriter::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  releaseTemp(slot_);
  slot_ = -1;
}

void AtomicFileWriter::write(std::string_view bytes) {
  while (ok_ && !bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = errnoText();
      ok_ = false;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool AtomicFileWriter::commit(std::string* error) { return prepare(error) && publish(error); }

bool AtomicFileWriter::prepare(std::string* error) {
  if (prepared_) return ok_;
  prepared_ = true;
  if (ok_ && ::fsync(fd_) != 0 && errno != EINVAL) {
    error_ = errnoText();
    ok_ = false;
  }
  if (fd_ >= 0 && ::close(fd_) != 0 && ok_) {
    error_ = errnoText();
    ok_ = false;
  }
  fd_ = -1;
  if (ok_) {
    // The target keeps its mode; new files get the usual permissions rather than mkstemp's 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st{};
    const mode_t mode = ::stat(target_.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask);
    ::chmod(temp_.c_str(), mode);
  }
  if (!ok_) {
    discard();
    if (error) *error = error_;
  }
  return ok_;
}

bool AtomicFileWriter::publish(std::string* error) {
  if (!prepare(error)) return false;
  if (temp_.empty()) return true;  // published before
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    error_ = errnoText();
    ok_ = false;
    discard();
    if (error) *error = error_;
    return false;
  }
  temp_.clear();
  releaseTemp(slot_);
  slot_ = -1;
  return true;
}

bool commitAll(const std::vector<AtomicFileWriter*>& writers, std::size_t* failed, std::string* error) {
  // Completing a temporary file is where a full disk or a refused name shows; the renames
  // after it replace names in folders already written to.
  for (std::size_t i = 0; i < writers.size(); ++i) {
    if (writers[i]->prepare(error)) continue;
    if (failed) *failed = i;
    return false;
  }
  for (std::size_t i = 0; i < writers.size(); ++i) {
    if (writers[i]->publish(error)) continue;
    if (failed) *failed = i;
    return false;
  }
  return true;
}

bool writeFileAtomic(std::string_view path, std::string_view bytes, std::string* error) {
  AtomicFileWriter w(path);
  w.write(bytes);
  return w.commit(error);
}

bool appendToFile(std::string_view path, std::string_view bytes, std::string* error) {
  // The old contents and the new bytes go to a temporary copy that replaces the file, so the
  // file is either appended to whole or left as it was.
  AtomicFileWriter w(path);
  if (w.ok() && fileExists(path)) {
    const std::optional<std::string> old = readWholeFile(path);
    if (!old) {
      if (error) *error = errnoText();
      return false;
    }
    w.write(*old);
  }
  w.write(bytes);
  return w.commit(error);
}

namespace {
std::string exePath() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./zelkoran";
  return std::string(buf, static_cast<std::size_t>(n));
}
}  // namespace

std::string programDir() {
  const std::string p = programName(exePath());
  return p.substr(0, p.rfind('/') + 1);
}

std::string programFileName() {
  const std::string p = programName(exePath());
  return p.substr(p.rfind('/') + 1);
}

std::string currentDir() {
  char buf[PATH_MAX];
  if (!::getcwd(buf, sizeof buf)) return "./";
  std::string d = programName(buf);
  if (d.empty() || d.back() != '/') d += '/';
  return d;
}

PathParts splitPath(std::string_view path) {
  PathParts parts;
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  parts.dir = std::string(path.substr(0, nameStart));
  std::string_view rest = path.substr(nameStart);
  const std::size_t dot = rest.rfind('.');
  if (dot == std::string_view::npos || dot == 0) {
    parts.name = std::string(rest);
  } else {
    parts.name = std::string(rest.substr(0, dot));
    parts.ext = std::string(rest.substr(dot));
  }
  return parts;
}

std::string stripExtension(std::string_view path) {
  const PathParts p = splitPath(path);
  return p.dir + p.name;
}

namespace {
// DOS mask match: "*" any run, "?" one character, case-insensitive.
bool maskMatch(std::string_view name, std::string_view mask) {
  if (mask.empty()) return name.empty();
  if (mask[0] == '*') {
    for (std::size_t i = 0; i <= name.size(); ++i)
      if (maskMatch(name.substr(i), mask.substr(1))) return true;
    return false;
  }
  if (name.empty()) return false;
  if (mask[0] != '?' && !iequals(name.substr(0, 1), mask.substr(0, 1))) return false;
  return maskMatch(name.substr(1), mask.substr(1));
}
}  // namespace

std::vector<std::string> listMatching(std::string_view dir, std::string_view mask) {
  std::vector<std::string> names;
  const std::string d = dir.empty() ? "." : resolveNative(dir);
  DIR* dd = ::opendir(d.c_str());
  if (!dd) return names;
  while (dirent* e = ::readdir(dd)) {
    if (e->d_name[0] == '.') continue;
    std::string name = programName(e->d_name);
    if (maskMatch(name, mask)) names.push_back(std::move(name));
  }
  ::closedir(dd);
  std::sort(names.begin(), names.end());
  return names;
}

MemoryFigures memoryFigures() {
  MemoryFigures m;
  struct sysinfo si{};
  if (::sysinfo(&si) == 0) m.availableBytes = static_cast<std::uint64_t>(si.freeram + si.bufferram) * si.mem_unit;
  struct rlimit rl{};
  if (::getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY)
    m.availableBytes = std::min<std::uint64_t>(m.availableBytes, rl.rlim_cur);
  m.largestBlockBytes = m.availableBytes;
  return m;
}

}  // namespace zk::platform
