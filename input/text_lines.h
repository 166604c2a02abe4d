// A text file read line by line in large blocks, for raw data files of any size: LF or CR LF
// lines of any length, ending at the end of the file or at a 0x1A byte (the DOS end-of-file
// mark). raw_pair reads the .RAW records with it.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace zk::input {

class TextLines {
 public:
  TextLines() = default;
  ~TextLines();
  TextLines(const TextLines&) = delete;
  TextLines& operator=(const TextLines&) = delete;

  // Opens the file (found whatever the case of its name). False when it cannot be opened.
  bool open(std::string_view path);
  // Reads the lines of bytes in memory instead (tests, the fuzzer); the bytes are copied.
  void openBuffer(std::string_view bytes);
  // The next line without its line end; false at the end. The view is valid until the next call.
  bool next(std::string_view& line);
  // A read error happened (the lines so far are still valid).
  bool failed() const { return failed_; }

 private:
  bool fill();

  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  std::size_t begin_ = 0, end_ = 0;
  bool eof_ = false, failed_ = false;
  bool open_ = false;
};

}  // namespace zk::input
