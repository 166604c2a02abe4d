// File and memory byte sources; see byte_source.h.
#include "input/byte_source.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/files.h"

namespace zk::input {

std::size_t MemorySource::read(char* dst, std::size_t n) {
  // pos_ never passes the size, so the subtraction cannot wrap; at the end got is 0 and nothing is
  // copied.
  const std::size_t got = std::min(n, bytes_.size() - pos_);
  if (got > 0) std::memcpy(dst, bytes_.data() + pos_, got);
  pos_ += got;
  return got;
}

FileSource::~FileSource() {
  if (file_) std::fclose(file_);
}

bool FileSource::open(std::string_view path) {
  file_ = platform::openForReading(path);
  failed_ = false;
  path_ = std::string(path);
  // The stamp is what changedSinceOpen() later compares the file with.
  if (file_) opened_ = platform::stampOf(file_).value_or(platform::FileStamp{});
  if (file_) mapping_.map(file_);  // without a mapping the file is read
  return file_ != nullptr;
}

bool FileSource::changedSinceOpen() const {
  return file_ && (cutBefore_ || mapping_.cut() || platform::changedSince(opened_, file_, path_));
}

bool FileSource::dropMapping() {
  if (!mapping_.mapped()) return false;
  // The cut must be noted before unmap(), so that changedSinceOpen() still reports it once the
  // bytes are read instead.
  cutBefore_ = cutBefore_ || mapping_.cut();
  mapping_.unmap();
  return true;
}

std::size_t FileSource::read(char* dst, std::size_t n) {
  if (!file_ || failed_) return 0;
  const std::size_t got = std::fread(dst, 1, n, file_);
  // A short read alone is the end of the file; only a stream error sets failed_, and read() then
  // gives 0 until rewind() clears it.
  if (got < n && std::ferror(file_)) failed_ = true;
  return got;
}

bool FileSource::rewind() {
  if (!file_) return false;
  std::clearerr(file_);
  failed_ = false;
  return std::fseek(file_, 0, SEEK_SET) == 0;
}

}  // namespace zk::input
