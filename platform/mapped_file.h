// A file's bytes mapped read-only into memory, so readers that go over a large file once parse
// them where they lie instead of copying them into buffers. Pages read can be given back behind
// the reader (resident memory stays at what is being parsed). A mapped file cut shorter by
// another program while it is read would kill the process (SIGBUS); here the missing pages read
// as zero bytes instead and the mapping reports that it was cut.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace zk::platform {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile() { unmap(); }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps the whole of the open file as it is now. False (nothing mapped) for an empty file, a
  // file that is no regular file, or when the system refuses; the caller then reads it instead.
  bool map(std::FILE* file);
  void unmap();

  bool mapped() const { return data_ != nullptr; }
  std::string_view bytes() const { return {data_, size_}; }
  // Gives the pages wholly inside [offset, offset + length) back to the system; they are read
  // again from the file if touched later. Memory only, the bytes stay what they were.
  void release(std::size_t offset, std::size_t length) const;
  // Whether pages beyond the file's end were touched (the file was cut while mapped); what was
  // read from them was zeros.
  bool cut() const;

 private:
  const char* data_ = nullptr;
  std::size_t size_ = 0, mappedLength_ = 0;
  int slot_ = -1;
};

}  // namespace zk::platform
