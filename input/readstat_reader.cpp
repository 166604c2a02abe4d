// Statistics-package files through ReadStat; see readstat_reader.h.
//
// ReadStat calls back once per variable, then once per value, case by case and in variable
// order. A case is complete when none of its numeric values is missing; it is summed when the
// first value of the next case (or the end of the file) arrives.
#include "input/readstat_reader.h"

#include <readstat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/files.h"
#include "input/csv_table.h"

namespace zk::input {

namespace {

struct ReadContext {
  TableRead& out;
  const TableProgress& progress;
  std::vector<int> varOfIndex;  // file variable index → variable (0: left out)
  std::vector<double> x;
  int currentCase = -1;
  bool complete = true;
  bool sumsReady = false;
  std::string problem;  // ReadStat's error text, or ours
};

void finishCase(ReadContext& c) {
  if (c.currentCase >= 0) TakeCase(c.out, c.x.data(), c.complete, c.progress);
}

int takeVariable(int index, readstat_variable_t* variable, ReadContext& c) {
  const char* rawName = readstat_variable_get_name(variable);
  const std::string name = TextToCp437(rawName ? rawName : "");
  if (index >= static_cast<int>(c.varOfIndex.size())) c.varOfIndex.resize(static_cast<std::size_t>(index) + 1, 0);
  if (readstat_variable_get_type_class(variable) == READSTAT_TYPE_CLASS_STRING) {
    c.out.skipped.push_back(name);
    if (c.progress.skipped) c.progress.skipped(name, false);
    return READSTAT_HANDLER_SKIP_VARIABLE;
  }
  if (c.out.varCount >= kMaxVars) {
    ++c.out.extraVars;
    return READSTAT_HANDLER_SKIP_VARIABLE;
  }
  const int k = ++c.out.varCount;
  c.varOfIndex[static_cast<std::size_t>(index)] = k;
  c.out.columnOfVar.push_back(index + 1);
  const char* rawLabel = readstat_variable_get_label(variable);
  const std::string label = rawLabel && *rawLabel ? TextToCp437(rawLabel) : name;
  NameVariable(c.out.varNames, c.out.varLabels, k, index + 1, name, label);
  if (c.progress.variable) c.progress.variable(k, c.out.varNames[k].view(), c.out.varLabels[k].view());
  return READSTAT_HANDLER_OK;
}

int takeValue(int obsIndex, readstat_variable_t* variable, readstat_value_t value, ReadContext& c) {
  if (!c.sumsReady) {
    if (c.out.varCount == 0) return READSTAT_HANDLER_ABORT;
    if (!c.out.sums.start(c.out.varCount)) {
      c.problem = cp("Nicht genügend Speicher für die Summen!");
      return READSTAT_HANDLER_ABORT;
    }
    c.x.assign(static_cast<std::size_t>(c.out.varCount) + 1, 0.0);
    c.sumsReady = true;
  }
  if (obsIndex != c.currentCase) {
    finishCase(c);
    c.currentCase = obsIndex;
    c.complete = true;
    std::fill(c.x.begin(), c.x.end(), std::numeric_limits<double>::quiet_NaN());
  }
  const int index = readstat_variable_get_index(variable);
  if (index < 0 || index >= static_cast<int>(c.varOfIndex.size())) return READSTAT_HANDLER_OK;
  const int k = c.varOfIndex[static_cast<std::size_t>(index)];
  if (k == 0) return READSTAT_HANDLER_OK;
  if (readstat_value_type_class(value) != READSTAT_TYPE_CLASS_NUMERIC || readstat_value_is_missing(value, variable)) {
    c.complete = false;
    c.x[static_cast<std::size_t>(k)] = std::numeric_limits<double>::quiet_NaN();
    return READSTAT_HANDLER_OK;
  }
  const double v = readstat_double_value(value);
  if (!(v - v == 0)) c.complete = false;  // an infinity or NaN the file did not mark as missing
  c.x[static_cast<std::size_t>(k)] = v;
  return READSTAT_HANDLER_OK;
}

// No exception may pass through ReadStat's C frames: exhausted memory aborts the parse.
int onVariable(int index, readstat_variable_t* variable, const char* /*valueLabels*/, void* ctx) {
  auto& c = *static_cast<ReadContext*>(ctx);
  try {
    return takeVariable(index, variable, c);
  } catch (const std::bad_alloc&) {
    c.problem = cp("Nicht genügend Speicher!");
    return READSTAT_HANDLER_ABORT;
  }
}

int onValue(int obsIndex, readstat_variable_t* variable, readstat_value_t value, void* ctx) {
  auto& c = *static_cast<ReadContext*>(ctx);
  try {
    return takeValue(obsIndex, variable, value, c);
  } catch (const std::bad_alloc&) {
    c.problem = cp("Nicht genügend Speicher!");
    return READSTAT_HANDLER_ABORT;
  }
}

void onError(const char* message, void* ctx) {
  auto& c = *static_cast<ReadContext*>(ctx);
  if (c.problem.empty() && message) {
    std::string text = TextToCp437(message);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    c.problem = text.substr(0, 200);
  }
}

// ReadStat's file: bytes in memory or a file on disk, seen through a patched copy of its first
// bytes. An SPSS portable file starts with a 256-byte character table; PSPP writes the digits in
// it twice (also at the places of the superscript digits), and ReadStat, which maps each byte to
// the last place it takes, then reads every digit as a superscript and refuses the file. The copy
// keeps each byte only at its first place from 64 on (the places of the printable characters)
// and gives the other places a byte the data never holds.
struct SourceFile {
  std::string_view bytes;  // when reading from memory
  std::FILE* file = nullptr;
  std::string head;
  readstat_off_t pos = 0, size = 0, filePos = 0;
  bool failed = false;
};

constexpr std::size_t kPorHeadBytes = 1024;
constexpr std::size_t kPorTableStart = 200, kPorTableSize = 256, kPorPrintable = 64;

void patchPortableTable(std::string& head) {
  std::vector<std::size_t> at;  // offsets of the first characters, line ends left out
  for (std::size_t i = 0; i < head.size() && at.size() < kPorTableStart + kPorTableSize; ++i)
    if (head[i] != '\r' && head[i] != '\n') at.push_back(i);
  if (at.size() < kPorTableStart + kPorTableSize) return;
  std::array<int, 256> first;
  first.fill(-1);
  for (std::size_t k = kPorPrintable; k < kPorTableSize; ++k) {
    const auto b = static_cast<unsigned char>(head[at[kPorTableStart + k]]);
    if (first[b] < 0) first[b] = static_cast<int>(k);
  }
  for (std::size_t k = 0; k < kPorTableSize; ++k) {
    char& c = head[at[kPorTableStart + k]];
    if (first[static_cast<unsigned char>(c)] != static_cast<int>(k)) c = '\x01';
  }
}

int sourceOpen(const char*, void*) { return 0; }
int sourceClose(void*) { return 0; }
readstat_off_t sourceSeek(readstat_off_t offset, readstat_io_flags_t whence, void* io) {
  auto& f = *static_cast<SourceFile*>(io);
  readstat_off_t base = 0;
  if (whence == READSTAT_SEEK_CUR) base = f.pos;
  else if (whence == READSTAT_SEEK_END) base = f.size;
  const readstat_off_t to = base + offset;
  if (to < 0 || to > f.size) return -1;
  f.pos = to;
  return to;
}
ssize_t sourceRead(void* buf, size_t nbyte, void* io) {
  auto& f = *static_cast<SourceFile*>(io);
  auto* out = static_cast<char*>(buf);
  std::size_t done = 0;
  while (done < nbyte && f.pos < f.size) {
    const auto at = static_cast<std::size_t>(f.pos);
    std::size_t got = 0;
    if (at < f.head.size()) {
      got = std::min(nbyte - done, f.head.size() - at);
      std::memcpy(out + done, f.head.data() + at, got);
    } else if (!f.file) {
      got = std::min(nbyte - done, f.bytes.size() - at);
      std::memcpy(out + done, f.bytes.data() + at, got);
    } else {
      if (f.filePos != f.pos && std::fseek(f.file, static_cast<long>(f.pos), SEEK_SET) != 0) return -1;
      got = std::fread(out + done, 1, nbyte - done, f.file);
      f.filePos = f.pos + static_cast<readstat_off_t>(got);
      if (got == 0) return std::ferror(f.file) ? -1 : static_cast<ssize_t>(done);
    }
    done += got;
    f.pos += static_cast<readstat_off_t>(got);
  }
  return static_cast<ssize_t>(done);
}
readstat_error_t sourceUpdate(long, readstat_progress_handler, void*, void*) { return READSTAT_OK; }

// Opens the source and copies its head (patched for a portable file). False when unreadable.
bool openSource(SourceFile& f, const std::string* path, StatFileFormat format) {
  if (path) {
    f.file = platform::openForReading(*path);
    if (!f.file || std::fseek(f.file, 0, SEEK_END) != 0) return false;
    f.size = static_cast<readstat_off_t>(std::ftell(f.file));
    std::rewind(f.file);
    f.head.resize(static_cast<std::size_t>(std::min<readstat_off_t>(f.size, kPorHeadBytes)));
    if (std::fread(f.head.data(), 1, f.head.size(), f.file) != f.head.size()) return false;
    f.filePos = static_cast<readstat_off_t>(f.head.size());
  } else {
    f.size = static_cast<readstat_off_t>(f.bytes.size());
    f.head = std::string(f.bytes.substr(0, kPorHeadBytes));
  }
  if (format == StatFileFormat::Por) patchPortableTable(f.head);
  return true;
}

readstat_error_t parse(readstat_parser_t* parser, StatFileFormat format, const char* path, void* ctx) {
  switch (format) {
    case StatFileFormat::Sav: return readstat_parse_sav(parser, path, ctx);
    case StatFileFormat::Por: return readstat_parse_por(parser, path, ctx);
    case StatFileFormat::Dta: return readstat_parse_dta(parser, path, ctx);
    case StatFileFormat::Sas7bdat: return readstat_parse_sas7bdat(parser, path, ctx);
    case StatFileFormat::Xport: return readstat_parse_xport(parser, path, ctx);
  }
  return READSTAT_ERROR_PARSE;
}

bool readWith(const std::string* path, std::string_view bytes, StatFileFormat format, TableRead& out,
              const TableProgress& progress) {
  ReadContext c{out, progress, {}, {}, -1, true, false, {}};
  SourceFile source;
  source.bytes = bytes;
  const bool opened = openSource(source, path, format);
  struct Closer {
    SourceFile& f;
    ~Closer() {
      if (f.file) std::fclose(f.file);
    }
  } closer{source};
  if (!opened) {
    out.error = cp("Die Datei ist nicht lesbar.");
    return false;
  }
  readstat_parser_t* parser = readstat_parser_init();
  if (!parser) {
    out.error = cp("Nicht genügend Speicher für den Leser!");
    return false;
  }
  readstat_set_variable_handler(parser, onVariable);
  readstat_set_value_handler(parser, onValue);
  readstat_set_error_handler(parser, onError);
  readstat_set_open_handler(parser, sourceOpen);
  readstat_set_close_handler(parser, sourceClose);
  readstat_set_seek_handler(parser, sourceSeek);
  readstat_set_read_handler(parser, sourceRead);
  readstat_set_update_handler(parser, sourceUpdate);
  readstat_set_io_ctx(parser, &source);
  // A Stata file before version 14 has no stated encoding: ReadStat would take Windows-1252,
  // but R's write.dta writes UTF-8. Its texts come through as bytes, and TextToCp437 reads
  // them as UTF-8 when they are valid UTF-8 and as Windows-1252 otherwise.
  if (format == StatFileFormat::Dta) readstat_set_handler_character_encoding(parser, nullptr);
  const readstat_error_t result = parse(parser, format, "zelkoran", &c);
  readstat_parser_free(parser);
  if (result == READSTAT_OK && c.sumsReady) {
    finishCase(c);
    FinishCases(out, progress);
  }
  if (out.varCount == 0 && (result == READSTAT_OK || result == READSTAT_ERROR_USER_ABORT)) {
    out.error = cp("Die Datei enthält keine numerische Variable.");
    return false;
  }
  if (result != READSTAT_OK) {
    out.error = cp("Die Datei ist beschädigt oder hat nicht das erwartete Format:\\ ");
    out.error += c.problem.empty() ? TextToCp437(readstat_error_message(result)) : c.problem;
    return false;
  }
  if (!c.sumsReady) {
    // A file with variables and no case.
    if (!out.sums.start(out.varCount)) {
      out.error = cp("Nicht genügend Speicher für die Summen!");
      return false;
    }
  }
  return true;
}

}  // namespace

bool StatFormatForExtension(std::string_view ext, StatFileFormat& format) {
  const std::string e = germanUpCase(ext);
  if (e == ".SAV" || e == ".ZSAV") format = StatFileFormat::Sav;
  else if (e == ".POR") format = StatFileFormat::Por;
  else if (e == ".DTA") format = StatFileFormat::Dta;
  else if (e == ".SAS7BDAT") format = StatFileFormat::Sas7bdat;
  else if (e == ".XPT") format = StatFileFormat::Xport;
  else return false;
  return true;
}

bool ReadStatFile(std::string_view path, StatFileFormat format, TableRead& out, const TableProgress& progress) {
  if (!platform::fileExists(path)) {
    out.error = cp("Die Datei ist nicht lesbar.");
    return false;
  }
  const std::string name(path);
  return readWith(&name, {}, format, out, progress);
}

bool ReadStatBuffer(std::string_view bytes, StatFileFormat format, TableRead& out) {
  return readWith(nullptr, bytes, format, out, {});
}

}  // namespace zk::input
