// Statistics-package files through ReadStat; see readstat_reader.h.
//
// ReadStat calls back once per variable, then once per value, case by case and in variable
// order. A case is complete when none of its numeric values is missing; it is summed when the
// first value of the next case (or the end of the file) arrives.
#include "input/readstat_reader.h"

#include <readstat.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/files.h"
#include "input/csv_table.h"

namespace zk::input {

namespace {

constexpr long long kCountEvery = 4096;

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
  if (c.currentCase < 0) return;
  ++c.out.casesRead;
  if (c.complete) {
    c.out.sums.accumulateCase(c.x.data());
    ++c.out.validCases;
  }
  if (c.progress.count && c.out.casesRead % kCountEvery == 0) c.progress.count(c.out.validCases, c.out.casesRead);
}

int takeVariable(int index, readstat_variable_t* variable, ReadContext& c) {
  const char* rawName = readstat_variable_get_name(variable);
  const std::string name = TextToCp437(rawName ? rawName : "");
  if (index >= static_cast<int>(c.varOfIndex.size())) c.varOfIndex.resize(static_cast<std::size_t>(index) + 1, 0);
  if (readstat_variable_get_type_class(variable) == READSTAT_TYPE_CLASS_STRING) {
    c.out.skipped.push_back(name);
    if (c.progress.skipped) c.progress.skipped(name);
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
  }
  const int index = readstat_variable_get_index(variable);
  if (index < 0 || index >= static_cast<int>(c.varOfIndex.size())) return READSTAT_HANDLER_OK;
  const int k = c.varOfIndex[static_cast<std::size_t>(index)];
  if (k == 0) return READSTAT_HANDLER_OK;
  if (readstat_value_type_class(value) != READSTAT_TYPE_CLASS_NUMERIC || readstat_value_is_missing(value, variable)) {
    c.complete = false;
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

// Bytes in memory as ReadStat's file.
struct MemoryFile {
  std::string_view bytes;
  readstat_off_t pos = 0;
};

int memoryOpen(const char*, void*) { return 0; }
int memoryClose(void*) { return 0; }
readstat_off_t memorySeek(readstat_off_t offset, readstat_io_flags_t whence, void* io) {
  auto& m = *static_cast<MemoryFile*>(io);
  readstat_off_t base = 0;
  if (whence == READSTAT_SEEK_CUR) base = m.pos;
  else if (whence == READSTAT_SEEK_END) base = static_cast<readstat_off_t>(m.bytes.size());
  const readstat_off_t to = base + offset;
  if (to < 0 || to > static_cast<readstat_off_t>(m.bytes.size())) return -1;
  m.pos = to;
  return to;
}
ssize_t memoryRead(void* buf, size_t nbyte, void* io) {
  auto& m = *static_cast<MemoryFile*>(io);
  const std::size_t left = m.bytes.size() - static_cast<std::size_t>(m.pos);
  const std::size_t got = nbyte < left ? nbyte : left;
  if (got > 0) std::memcpy(buf, m.bytes.data() + m.pos, got);
  m.pos += static_cast<readstat_off_t>(got);
  return static_cast<ssize_t>(got);
}
readstat_error_t memoryUpdate(long, readstat_progress_handler, void*, void*) { return READSTAT_OK; }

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

bool readWith(const std::string& path, StatFileFormat format, MemoryFile* memory, TableRead& out,
              const TableProgress& progress) {
  ReadContext c{out, progress, {}, {}, -1, true, false, {}};
  readstat_parser_t* parser = readstat_parser_init();
  if (!parser) {
    out.error = cp("Nicht genügend Speicher für den Leser!");
    return false;
  }
  readstat_set_variable_handler(parser, onVariable);
  readstat_set_value_handler(parser, onValue);
  readstat_set_error_handler(parser, onError);
  if (memory) {
    readstat_set_open_handler(parser, memoryOpen);
    readstat_set_close_handler(parser, memoryClose);
    readstat_set_seek_handler(parser, memorySeek);
    readstat_set_read_handler(parser, memoryRead);
    readstat_set_update_handler(parser, memoryUpdate);
    readstat_set_io_ctx(parser, memory);
  }
  const readstat_error_t result = parse(parser, format, path.c_str(), &c);
  readstat_parser_free(parser);
  if (result == READSTAT_OK && c.sumsReady) {
    finishCase(c);
    out.sums.flush();
    if (progress.count) progress.count(out.validCases, out.casesRead);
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
  return readWith(platform::resolveCase(path), format, nullptr, out, progress);
}

bool ReadStatBuffer(std::string_view bytes, StatFileFormat format, TableRead& out) {
  MemoryFile memory{bytes, 0};
  return readWith("memory", format, &memory, out, {});
}

}  // namespace zk::input
