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
#include <optional>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/text.h"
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
  long long rowBytes = 0;  // the stored width of one case, every variable counted (SAS transport)
  std::vector<bool> excluded;     // file variable index → left out for its values (an earlier parse)
  std::vector<long long> values;  // [k]: how many values variable k has (not missing)
};

void finishCase(ReadContext& c) {
  if (c.currentCase >= 0) TakeCase(c.out, c.x.data(), c.complete, c.progress);
}

int takeVariable(int index, readstat_variable_t* variable, ReadContext& c) {
  const char* rawName = readstat_variable_get_name(variable);
  const std::string name = TextToCp437(rawName ? rawName : "");
  c.rowBytes += static_cast<long long>(readstat_variable_get_storage_width(variable));
  if (index >= static_cast<int>(c.varOfIndex.size())) c.varOfIndex.resize(static_cast<std::size_t>(index) + 1, 0);
  if (static_cast<std::size_t>(index) < c.excluded.size() && c.excluded[static_cast<std::size_t>(index)])
    return READSTAT_HANDLER_SKIP_VARIABLE;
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
    c.values.assign(static_cast<std::size_t>(c.out.varCount) + 1, 0);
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
  else ++c.values[static_cast<std::size_t>(k)];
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

// A SAS transport file (.xpt) is a sequence of 80-byte records. After the headers of a member
// and its variables' descriptions, the record
//   HEADER RECORD*******OBS     HEADER RECORD!!!!!!!000000000000000000000000000000
// ("OBSV8   " in version 8, which may hold the number of cases in its columns 49-63) starts the
// cases: each is its variables' fields one after the other (8 bytes for a number), running on
// across record boundaries, and the last record is filled up with blanks. Three numbers give
// 24-byte cases: ten of them fill three records exactly, eleven take 264 bytes and 16 blanks.
// ReadStat stops at the first case that is not whole, so a file cut inside its cases would load
// with fewer of them. In a sound file what follows the last whole case is blanks up to the end
// of its record, then the end of the file or the next member's header; the bytes of a cut case
// are data, not blanks.
constexpr std::size_t kXportRecord = 80;
constexpr std::string_view kXportObsHeader = "HEADER RECORD*******OBS";
constexpr std::string_view kXportMemberHeader = "HEADER RECORD*******MEMB";

bool readAt(SourceFile& f, readstat_off_t at, std::size_t n, std::string& bytes) {
  bytes.assign(n, '\0');
  if (sourceSeek(at, READSTAT_SEEK_SET, &f) < 0) return false;
  const ssize_t got = sourceRead(bytes.data(), n, &f);
  if (got < 0) return false;
  bytes.resize(static_cast<std::size_t>(got));
  return true;
}

// "" when the cases of the first member end as a sound transport file ends; else why not.
std::string xportTailProblem(SourceFile& f, long long cases, long long rowBytes) {
  std::string record;
  readstat_off_t at = 0;
  for (; at + static_cast<readstat_off_t>(kXportRecord) <= f.size; at += static_cast<readstat_off_t>(kXportRecord)) {
    if (!readAt(f, at, kXportRecord, record)) return {};
    if (record.compare(0, kXportObsHeader.size(), kXportObsHeader) == 0) break;
  }
  if (at + static_cast<readstat_off_t>(kXportRecord) > f.size || rowBytes <= 0) return {};
  const std::string counted = record.substr(48, 15);
  const long long stated = counted.find_first_not_of("0123456789") == std::string::npos ? std::stoll(counted) : 0;
  const std::string cut = cp("Die Datei ist abgeschnitten: ");
  if (stated > 0 && stated != cases)
    return cut + "der Kopf nennt " + std::to_string(stated) + cp(" Fälle, gelesen sind ") + std::to_string(cases) + ".";
  const readstat_off_t end = at + static_cast<readstat_off_t>(kXportRecord) + static_cast<readstat_off_t>(cases * rowBytes);
  const readstat_off_t recordEnd = (end + static_cast<readstat_off_t>(kXportRecord) - 1) / static_cast<readstat_off_t>(kXportRecord) *
                                   static_cast<readstat_off_t>(kXportRecord);
  std::string rest;
  const bool blanks = recordEnd <= f.size && readAt(f, end, static_cast<std::size_t>(recordEnd - end), rest) &&
                      rest.find_first_not_of(' ') == std::string::npos;
  std::string next;
  const bool ends = recordEnd == f.size || (readAt(f, recordEnd, kXportMemberHeader.size(), next) && next == kXportMemberHeader);
  if (blanks && ends) return {};
  return cut + cp("nach ") + std::to_string(cases) + cp(" Fällen folgt ein unvollständiger Fall.");
}

// The German sentences for a ReadStat failure, ReadStat's own text after them.
std::string ReadStatFailureText(readstat_error_t error, const std::string& readstatText) {
  if (error == READSTAT_ERROR_MALLOC) return cp("Nicht genügend Speicher für den Leser!");
  std::string detail;
  switch (error) {
    case READSTAT_ERROR_OPEN:
    case READSTAT_ERROR_READ:
    case READSTAT_ERROR_SEEK: detail = "Sie lässt sich nicht zu Ende lesen."; break;
    case READSTAT_ERROR_UNSUPPORTED_COMPRESSION: detail = "Sie ist auf eine Art komprimiert, die das Programm nicht liest."; break;
    case READSTAT_ERROR_UNSUPPORTED_CHARSET: detail = "Ihr Zeichensatz wird nicht unterstützt."; break;
    case READSTAT_ERROR_UNSUPPORTED_FILE_FORMAT_VERSION: detail = "Diese Version des Dateiformats wird nicht unterstützt."; break;
    case READSTAT_ERROR_ROW_COUNT_MISMATCH: detail = "Sie enthält nicht so viele Fälle, wie ihr Kopf angibt (abgeschnitten?)."; break;
    case READSTAT_ERROR_CONVERT:
    case READSTAT_ERROR_CONVERT_BAD_STRING:
    case READSTAT_ERROR_CONVERT_SHORT_STRING:
    case READSTAT_ERROR_CONVERT_LONG_STRING: detail = "Ein Text in ihr lässt sich nicht umwandeln."; break;
    default: break;
  }
  std::string text = cp("Die Datei ist beschädigt oder hat nicht das erwartete Format.\\ ");
  if (!detail.empty()) text += cp(detail) + cp("\\ ");
  return text + "(ReadStat: " + readstatText + ")";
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

// One parse of the source with the handlers of this file; false when no parser could be made.
bool parseOnce(SourceFile& source, StatFileFormat format, ReadContext& c, readstat_error_t& result) {
  readstat_parser_t* parser = readstat_parser_init();
  if (!parser) return false;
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
  result = parse(parser, format, "zelkoran", &c);
  readstat_parser_free(parser);
  return true;
}

bool readWith(const std::string* path, std::string_view bytes, StatFileFormat format, TableRead& out,
              const TableProgress& progress) {
  SourceFile source;
  source.bytes = bytes;
  const bool opened = openSource(source, path, format);
  const platform::FileStamp stamp = opened && source.file ? platform::stampOf(source.file).value_or(platform::FileStamp{})
                                                          : platform::FileStamp{};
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
  // A variable without any value, or with one value only among the complete cases, is left out
  // and the file parsed again without it (leaving one out may complete more cases).
  std::vector<bool> excluded;
  std::vector<std::string> allMissing, constant;
  readstat_error_t result = READSTAT_OK;
  std::optional<ReadContext> context;
  for (int attempt = 0;; ++attempt) {
    ReadContext& c = context.emplace(ReadContext{out, progress, {}, {}, -1, true, false, {}, 0, excluded, {}});
    out.varCount = 0;
    out.columnOfVar.assign(1, 0);
    out.skipped.clear();
    out.extraVars = 0;
    out.casesRead = out.validCases = 0;
    source.pos = 0;
    if (!parseOnce(source, format, c, result)) {
      out.error = cp("Nicht genügend Speicher für den Leser!");
      return false;
    }
    if (result == READSTAT_OK && c.sumsReady) {
      finishCase(c);
      FinishCases(out, progress);
    }
    if (result != READSTAT_OK || !c.sumsReady || attempt == 3) break;
    bool dropped = false;
    for (int k = 1; k <= out.varCount; ++k) {
      const bool none = c.values[static_cast<std::size_t>(k)] == 0;
      if (!none && !(out.sums.count() >= 2 && out.sums.coDeviation(k, k) == 0)) continue;
      const auto index = static_cast<std::size_t>(out.columnOfVar[static_cast<std::size_t>(k)] - 1);
      if (excluded.size() <= index) excluded.resize(index + 1, false);
      excluded[index] = true;
      (none ? allMissing : constant).push_back(out.varNames[k].str());
      dropped = true;
    }
    if (!dropped) break;
    if (progress.restart) progress.restart();
  }
  out.allMissing = allMissing;
  out.constant = constant;
  const ReadContext& c = *context;
  // A file cut, grown or replaced while it was read gives no partial data set.
  if (source.file && platform::changedSince(stamp, source.file, *path)) {
    out.error = platform::changedWhileReadText();
    return false;
  }
  if (result == READSTAT_OK && format == StatFileFormat::Xport) {
    const std::string problem = xportTailProblem(source, out.casesRead, c.rowBytes);
    if (!problem.empty()) {
      out.error = problem;
      return false;
    }
  }
  if (out.varCount == 0 && (result == READSTAT_OK || result == READSTAT_ERROR_USER_ABORT)) {
    out.error = NoVarianceText(constant) + NoValuesText(allMissing);
    out.error += allMissing.empty() && constant.empty() ? cp("Die Datei enthält keine numerische Variable.")
                                                        : cp("Keine Variable bleibt übrig.");
    return false;
  }
  if (result != READSTAT_OK) {
    // ReadStat's own text is English: a German sentence first, its text after.
    out.error = ReadStatFailureText(result, c.problem.empty() ? TextToCp437(readstat_error_message(result)) : c.problem);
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
