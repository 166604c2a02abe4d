// Bytes read in blocks from a file or from memory, for the readers that stream a whole file and
// may need to read it a second time (csv_reader). The memory source is what the fuzz targets and
// the unit tests feed the readers through.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace zk::input {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to n bytes into dst; 0 at the end of the data or after a read error.
  virtual std::size_t read(char* dst, std::size_t n) = 0;
  // Back to the first byte; false when that is not possible.
  virtual bool rewind() = 0;
  virtual bool failed() const = 0;
  // The most bytes the source can give (a file: unknown, the largest size_t).
  virtual std::size_t sizeLimit() const { return static_cast<std::size_t>(-1); }
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::size_t read(char* dst, std::size_t n) override;
  bool rewind() override {
    pos_ = 0;
    return true;
  }
  bool failed() const override { return false; }
  std::size_t sizeLimit() const override { return bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

class FileSource final : public ByteSource {
 public:
  FileSource() = default;
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  // Opens the file, found whatever the case of its name. False when it cannot be opened.
  bool open(std::string_view path);
  std::size_t read(char* dst, std::size_t n) override;
  bool rewind() override;
  bool failed() const override { return failed_; }

 private:
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

}  // namespace zk::input
