// Block-wise line reading; see text_lines.h.
#include "input/text_lines.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"

namespace zk::input {

namespace {
// Hands out the lines of a file, or of bytes in memory, as views into one buffer. The unread bytes
// lie between begin_ and end_; next searches them for a line end and calls fill when there is
// none. fill may move or reallocate these bytes, which is why a returned line lasts only until the
// next call.
constexpr std::size_t kBlockBytes = 1 << 20;
}

TextLines::~TextLines() {
  if (file_) std::fclose(file_);
}

bool TextLines::open(std::string_view path) {
  file_ = platform::openForReading(path);
  if (!file_) return false;
  buffer_.resize(kBlockBytes);
  begin_ = end_ = 0;
  eof_ = failed_ = false;
  open_ = true;
  return true;
}

void TextLines::openBuffer(std::string_view bytes) {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  // Without the mark find gives npos, the largest value, so min takes all the bytes.
  const std::size_t stop = std::min(bytes.find('\x1a'), bytes.size());
  buffer_.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(stop));
  begin_ = 0;
  end_ = buffer_.size();
  eof_ = true;
  failed_ = false;
  open_ = true;
}

// Moves the unread rest to the front and reads more behind it; grows the buffer for long lines.
bool TextLines::fill() {
  if (eof_ || !file_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // Full at this point means one unfinished line takes up the whole buffer. With no room left
  // fread would return 0, which counts as the end of the file.
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  const std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
  if (got == 0) {
    eof_ = true;
    failed_ = std::ferror(file_) != 0;
    return false;
  }
  const char* stop = static_cast<const char*>(std::memchr(buffer_.data() + end_, 0x1a, got));
  if (stop) {
    end_ = static_cast<std::size_t>(stop - buffer_.data());
    eof_ = true;
  } else {
    end_ += got;
  }
  return true;
}

bool TextLines::next(std::string_view& line) {
  if (!open_) return false;
  std::size_t scanFrom = begin_;
  for (;;) {
    const char* nl = nullptr;
    if (scanFrom < end_) nl = static_cast<const char*>(std::memchr(buffer_.data() + scanFrom, '\n', end_ - scanFrom));
    if (nl) {
      std::size_t len = static_cast<std::size_t>(nl - (buffer_.data() + begin_));
      line = std::string_view(buffer_.data() + begin_, len);
      begin_ += len + 1;
      break;
    }
    // Kept as a distance because fill moves begin_ to 0: with begin_ 100 and end_ 160, the search
    // resumes at 60.
    const std::size_t scanned = end_ - begin_;
    if (!fill()) {
      // A last line without a line end is still returned, once.
      if (begin_ == end_) return false;
      line = std::string_view(buffer_.data() + begin_, end_ - begin_);
      begin_ = end_;
      break;
    }
    scanFrom = begin_ + scanned;
  }
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

}  // namespace zk::input
