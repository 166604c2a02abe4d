// Case-insensitive lookup, safe writes and path helpers; see files.h.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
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

namespace zk::platform {

namespace {

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

bool existsAsIs(const std::string& p) {
  struct stat st{};
  return ::stat(p.c_str(), &st) == 0;
}

// Finds the entry of `dir` whose name equals `name` ignoring case.
std::optional<std::string> findInDir(const std::string& dir, std::string_view name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* e = ::readdir(d)) {
    if (iequals(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

std::string errnoText() { return std::strerror(errno); }

}  // namespace

std::string resolveCase(std::string_view path) {
  std::string p(path);
  if (p.empty() || existsAsIs(p)) return p;
  // Walk the components, fixing the case of each one that does not exist as written.
  std::string result;
  std::size_t pos = 0;
  if (p[0] == '/') {
    result = "/";
    pos = 1;
  }
  while (pos <= p.size()) {
    std::size_t slash = p.find('/', pos);
    if (slash == std::string::npos) slash = p.size();
    std::string comp = p.substr(pos, slash - pos);
    if (!comp.empty()) {
      std::string candidate = result + comp;
      if (!existsAsIs(candidate)) {
        auto found = findInDir(result, comp);
        if (!found) return p;
        candidate = result + *found;
      }
      result = candidate;
    }
    if (slash < p.size()) result += '/';
    pos = slash + 1;
  }
  return result;
}

bool fileExists(std::string_view path) {
  struct stat st{};
  const std::string p = resolveCase(path);
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool removeFile(std::string_view path) { return ::unlink(resolveCase(path).c_str()) == 0; }

std::optional<std::string> readWholeFile(std::string_view path) {
  std::ifstream in(resolveCase(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

AtomicFileWriter::AtomicFileWriter(std::string_view path) : target_(resolveCase(path)) {
  temp_ = target_ + ".zktmpXXXXXX";
  std::vector<char> buf(temp_.begin(), temp_.end());
  buf.push_back('\0');
  fd_ = ::mkstemp(buf.data());
  if (fd_ < 0) {
    error_ = errnoText();
    return;
  }
  temp_ = buf.data();
  ok_ = true;
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(temp_.c_str());
  }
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

bool AtomicFileWriter::commit(std::string* error) {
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
    // New files get the usual permissions rather than mkstemp's 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st{};
    const mode_t mode = ::stat(target_.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask);
    ::chmod(temp_.c_str(), mode);
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
      error_ = errnoText();
      ok_ = false;
    }
  }
  if (!ok_) {
    ::unlink(temp_.c_str());
    if (error) *error = error_;
  }
  return ok_;
}

bool writeFileAtomic(std::string_view path, std::string_view bytes, std::string* error) {
  AtomicFileWriter w(path);
  w.write(bytes);
  return w.commit(error);
}

bool appendToFile(std::string_view path, std::string_view bytes, std::string* error) {
  const std::string p = resolveCase(path);
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
  if (fd < 0) {
    if (error) *error = errnoText();
    return false;
  }
  bool ok = true;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (!ok && error) *error = errnoText();
  if (::close(fd) != 0 && ok) {
    ok = false;
    if (error) *error = errnoText();
  }
  return ok;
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
  const std::string p = exePath();
  return p.substr(0, p.rfind('/') + 1);
}

std::string programFileName() {
  const std::string p = exePath();
  return p.substr(p.rfind('/') + 1);
}

std::string currentDir() {
  char buf[PATH_MAX];
  if (!::getcwd(buf, sizeof buf)) return "./";
  std::string d = buf;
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
  const std::string d = dir.empty() ? "." : resolveCase(dir);
  DIR* dd = ::opendir(d.c_str());
  if (!dd) return names;
  while (dirent* e = ::readdir(dd)) {
    if (e->d_name[0] == '.') continue;
    if (maskMatch(e->d_name, mask)) names.emplace_back(e->d_name);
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
