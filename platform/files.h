// Files as the program sees them: names are code page 437 inside the program and UTF-8 on disk
// (converted here, in both directions); DOS names are case-insensitive (umlauts too), so an
// existing file asked for under any case is found; new files get the case the program writes.
// Whole-file writes and appends go to a temporary file beside the target that is renamed over
// it, so a failed write never destroys the old file. Failures carry the texts of error_text.h.
// The separator is "/"; directories end with "/".
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk::platform {

// The longest path the system takes (PATH_MAX less its terminating zero); the program holds
// file names up to this length.
inline constexpr std::size_t kMaxPathLength = 4095;

// A name from the system (UTF-8: a directory entry, a command-line argument) in code page 437;
// one that is no UTF-8 of code-page-437 characters stays as its bytes.
std::string programName(std::string_view native);

// The path as it exists on disk (in code page 437) when some file matches `path` ignoring the
// case of its components; the path itself when nothing matches.
std::string resolveCase(std::string_view path);
bool fileExists(std::string_view path);  // a regular file, found case-insensitively
bool removeFile(std::string_view path);
// Both names (found case-insensitively, links followed) are one existing file.
bool sameFile(std::string_view a, std::string_view b);

// The German words for what a name is when it exists but is no regular file ("ist ein
// Verzeichnis", "ist eine benannte Pipe (FIFO)", "ist ein Gerät", "ist ein Socket", "ist eine
// Schleife symbolischer Verknüpfungen"); "" for a regular file or a name that is not there.
// Links are followed.
std::string notAFileText(std::string_view path);

// What tells a file that changed while it was read: its device and inode (another file put in
// its place), its size and its modification time. stampOf takes an open file, stampOfPath the
// file a name leads to now (found case-insensitively, links followed); empty when unknown.
struct FileStamp {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
std::optional<FileStamp> stampOf(std::FILE* file);
std::optional<FileStamp> stampOfPath(std::string_view path);
// Whether the file read from `file` (stamped `before` when it was opened) is no longer what was
// read: the open file or the file under `path` differs from the stamp.
bool changedSince(const FileStamp& before, std::FILE* file, std::string_view path);
// The message of a reader that refuses such a file.
std::string changedWhileReadText();

// Reads a whole file (found case-insensitively). Empty optional when it cannot be read, or when
// it changed while it was read.
std::optional<std::string> readWholeFile(std::string_view path);
// Opens a regular file (found case-insensitively) for reading bytes; nullptr when it cannot.
std::FILE* openForReading(std::string_view path);

// Writes through a temporary file and a rename. An existing file found under another case is
// replaced under its own name; a symbolic link is followed and its target replaced (keeping
// the target's mode), the link stays. A name that exists but is no regular file is refused.
// False (with the error text in *error) when anything failed; the old file is then untouched.
bool writeFileAtomic(std::string_view path, std::string_view bytes, std::string* error = nullptr);
// Appends through a temporary copy of the old contents, so the file gets the bytes whole or
// stays as it was; creates the file when missing.
bool appendToFile(std::string_view path, std::string_view bytes, std::string* error = nullptr);

// A file written piece by piece and committed at the end (temporary file + rename), with the
// same handling of links and special files as writeFileAtomic.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::string_view path);
  ~AtomicFileWriter();  // discards the temporary file unless committed
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  bool ok() const { return ok_; }
  void write(std::string_view bytes);
  bool commit(std::string* error = nullptr);  // prepare() and publish()
  // The two halves of commit, for a set of files written as one unit (commitAll): prepare
  // flushes and closes the temporary file, publish renames it over the target.
  bool prepare(std::string* error = nullptr);
  bool publish(std::string* error = nullptr);
  const std::string& target() const { return target_; }  // the native path written

 private:
  void discard();
  std::string target_, temp_, error_;
  int fd_ = -1, slot_ = -1;
  bool ok_ = false, prepared_ = false;
};

// Commits the writers as one unit: every temporary file is completed first, and only when all
// are complete are they renamed over their targets; otherwise none is and every old file stays.
// On failure *failed is the index of the writer that failed and *error its reason.
bool commitAll(const std::vector<AtomicFileWriter*>& writers, std::size_t* failed = nullptr,
               std::string* error = nullptr);

// The temporary files of writes under way are removed when a fatal signal ends the program:
// the signal handlers call this (it only unlinks paths kept in static buffers, so it is
// async-signal-safe). Installed by the first write when no other handler is set; the terminal
// backend's handlers call it themselves.
void removePendingTemporaryFiles();

// Where a write of `path` lands (native, case resolved, links followed); empty on a loop of
// links. For the write guard (write_target.h), which also needs the facts below.
std::string nativeWriteTarget(std::string_view path);
std::string nativePath(std::string_view path);  // case resolved, links not followed

// Directory of the running program, ending in "/", and its file name.
std::string programDir();
std::string programFileName();
std::string currentDir();  // ends in "/"

// Splits "dir/NAME.EXT" into "dir/", "NAME", ".EXT" (dir and ext may be empty).
struct PathParts {
  std::string dir, name, ext;
};
PathParts splitPath(std::string_view path);
// The path without its extension (directory and name kept).
std::string stripExtension(std::string_view path);

// Names in a directory matching a DOS mask such as "*.ZKS" (case-insensitive), sorted.
std::vector<std::string> listMatching(std::string_view dir, std::string_view mask);

// Free-memory figures: memory available to the program and the largest block it could get.
struct MemoryFigures {
  std::uint64_t availableBytes = 0, largestBlockBytes = 0;
};
MemoryFigures memoryFigures();

}  // namespace zk::platform
