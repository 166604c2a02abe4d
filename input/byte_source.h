// Bytes read in blocks from a file or from memory, for the readers that stream a whole file and
// may need to read it a second time (csv_reader). The memory source is what the fuzz targets and
// the unit tests feed the readers through; a file source maps its file when it can, so both can
// also be parsed where they lie.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/mapped_file.h"

namespace zk::input {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to n bytes into dst; 0 at the end of the data or after a read error.
  virtual std::size_t read(char* dst, std::size_t n) = 0;
  // Back to the first byte; false when that is not possible.
  virtual bool rewind() = 0;
  virtual bool failed() const = 0;
  // How many bytes a reader's buffer needs at most to hold everything (unknown: very many).
  virtual std::size_t sizeHint() const { return static_cast<std::size_t>(-1); }
  // Whether the data changed since the source was opened (a file truncated, grown, rewritten or
  // replaced under its name while it was read); memory never does.
  virtual bool changedSinceOpen() const { return false; }
  // All of the data when it lies in memory (bytes given, a mapped file), for a reader that parses
  // it in place; empty when it can only be read. Independent of read() and rewind().
  virtual std::string_view inMemory() const { return {}; }
  // The reader is done with inMemory()[offset, offset + length): its memory may be given back.
  virtual void release(std::size_t /*offset*/, std::size_t /*length*/) {}
  // Stops handing the bytes out in memory: from then on they are read. True when they were
  // handed out before (a mapped file); a read that ran out of address space with the mapping
  // is made again that way.
  virtual bool dropMapping() { return false; }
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
  std::size_t sizeHint() const override { return bytes_.size() + 1; }
  std::string_view inMemory() const override { return bytes_; }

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
  bool changedSinceOpen() const override;
  std::string_view inMemory() const override { return mapping_.bytes(); }
  void release(std::size_t offset, std::size_t length) override { mapping_.release(offset, length); }
  bool dropMapping() override;

 private:
  std::FILE* file_ = nullptr;
  platform::MappedFile mapping_;
  bool failed_ = false;
  bool cutBefore_ = false;  // the mapping dropped had been cut
  std::string path_;
  platform::FileStamp opened_;
};

}  // namespace zk::input
