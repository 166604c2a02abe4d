// dBase III file access; see dbf_file.h for the layout.
#include "input/dbf_file.h"

#include <algorithm>

#include "input/field_text.h"
#include "input/real48.h"
#include "platform/files.h"

namespace zk::input {

namespace {

// Reads dBase III tables from a disk file or a memory buffer through one positioned read, readAt.
// DbfOpen and DbfOpenBuffer drop the earlier source and hand over to DbfReadHeader, which works
// out the field offsets and the record size that later calls rely on. DbfReadRecord then fills the
// single record buffer in the DbfFile, and DbfGetNumber parses fields out of that buffer, so a
// record has to be read before its numbers are taken. These operations return through setCode,
// which keeps the returned code and the stored text in step.
constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kDescriptorBytes = 32;
constexpr std::size_t kHeaderBufferBytes = kHeaderBytes + kDbfMaxFields * kDescriptorBytes + 1;  // 4129

// A function-local static is built on first use, so the hook can be set even before main starts.
DbfDiagnosticHook& diagnosticHook() {
  static DbfDiagnosticHook hook;
  return hook;
}

void diagnose(std::string_view text) {
  if (diagnosticHook()) diagnosticHook()(text);
}

const char* codeText(int code) {
  switch (code) {
    case kDbfNotFound: return "Datei nicht gefunden";
    case kDbfCloseFailed: return "Datei konnte nicht geschlossen werden";
    case kDbfBadHeader: return "Fehler im DBase-Header.";
    case kDbfBadRecordNumber: return "falsche Satznummer";
    case kDbfRecordShort: return "Datensatz in Datei zu kurz";
    case kDbfBadNumber: return "Falsche Zahldarstellung";
    case kDbfMissing: return "Missing value";
    default: return "";
  }
}

int setCode(DbfFile& f, int code) {
  f.errorCode = code;
  f.errorText = codeText(code);
  return code;
}

unsigned le16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t le32(const std::uint8_t* p) {
  // Each byte is widened to unsigned before its shift: a byte of 0x80 or more moved up 24 bits
  // would not fit a signed int.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::string twoWide(int v) { return (v < 10 ? " " : "") + std::to_string(v); }

bool acceptedType(char t) { return t == 'C' || t == 'D' || t == 'L' || t == 'M' || t == 'N'; }

// Reads up to `bytes` bytes at `offset` from the open file or the bytes in memory.
bool readAt(const DbfFile& file, long offset, std::uint8_t* into, std::size_t bytes, std::size_t& got) {
  // A read that runs past the end still returns true, so callers must compare got with what they
  // asked for. With 70 bytes in memory, offset 65 and 6 bytes wanted, got is 5.
  got = 0;
  if (offset < 0) return false;
  if (file.inMemory) {
    const auto at = static_cast<std::size_t>(offset);
    if (at < file.memory.size()) got = std::min(bytes, file.memory.size() - at);
    std::copy_n(file.memory.data() + std::min(at, file.memory.size()), got, into);
    return true;
  }
  if (!file.handle || std::fseek(file.handle, offset, SEEK_SET) != 0) return false;
  got = std::fread(into, 1, bytes, file.handle);
  return true;
}

void closeHandle(DbfFile& file) {
  if (file.handle) std::fclose(file.handle);
  file.handle = nullptr;
  file.memory.clear();
  file.inMemory = false;
}

}  // namespace

DbfFile::~DbfFile() {
  if (handle) std::fclose(handle);
}

void setDbfDiagnosticHook(DbfDiagnosticHook hook) { diagnosticHook() = std::move(hook); }

int DbfOpen(DbfFile& file, std::string_view name) {
  file.name = name;
  closeHandle(file);
  file.handle = platform::openForReading(name);
  if (!file.handle) return setCode(file, kDbfNotFound);
  return DbfReadHeader(file);
}

int DbfOpenBuffer(DbfFile& file, std::string_view bytes) {
  closeHandle(file);
  file.memory.assign(bytes);
  file.inMemory = true;
  return DbfReadHeader(file);
}

int DbfReadHeader(DbfFile& file) {
  std::uint8_t buf[kHeaderBufferBytes];
  std::size_t got = 0;
  if (!readAt(file, 0, buf, sizeof buf, got) || got < kHeaderBytes)
    return setCode(file, kDbfBadHeader);

  file.hasMemo = buf[0] == 0x83;
  if (buf[0] != 0x03 && buf[0] != 0x83) diagnose("Not a valid dBASE III File.");
  // The year byte counts from 1900; two digits of it keep the text within its 8 characters.
  file.dateText = twoWide(buf[2]) + "/" + twoWide(buf[3]) + "/" + twoWide(buf[1] % 100);
  file.recordCount = le32(buf + 4);
  file.headerLength = static_cast<int>(le16(buf + 8));
  file.recordLength = static_cast<int>(le16(buf + 10));
  std::fill(std::begin(file.headerCopy), std::end(file.headerCopy), 0);
  // At least 32 bytes have arrived by now, so only the 33rd can be missing; it then keeps the zero
  // from the fill.
  std::copy_n(buf, std::min<std::size_t>(got, sizeof file.headerCopy), file.headerCopy);

  file.fieldCount = 0;
  // Offsets are the running sum of the lengths, starting after the flag byte: widths 5 and 8 give
  // offsets 1 and 6, and running ends at 14, the smallest record length accepted below.
  int running = 1;
  std::size_t at = kHeaderBytes;
  while (file.fieldCount < kDbfMaxFields) {
    // A header that ends before its terminator is cut off: its fields cannot be trusted.
    if (at >= got) return setCode(file, kDbfBadHeader);
    if (buf[at] == 0x0D) break;
    if (at + kDescriptorBytes > got) return setCode(file, kDbfBadHeader);
    const std::uint8_t* d = buf + at;
    DbfField& f = file.fields[++file.fieldCount];
    const auto* nameBytes = reinterpret_cast<const char*>(d);
    f.name = std::string_view(nameBytes, static_cast<std::size_t>(std::find(nameBytes, nameBytes + 11, '\0') - nameBytes));
    f.type = static_cast<char>(d[11]);
    f.length = d[16];
    f.decimals = d[17];
    f.offset = running;
    running += f.length;
    // An unknown type is only reported. The field stays in the list because the offsets of the
    // fields after it include its length.
    if (!acceptedType(f.type)) diagnose("Invalid Type in Field " + f.name.str());
    at += kDescriptorBytes;
  }
  // Fields reaching past the record length would be read from outside the record.
  if (running > file.recordLength) return setCode(file, kDbfBadHeader);

  // Some writers put a NUL after the terminator without counting it in the header length: the
  // first record's deletion flag then reads as NUL, and the records start one byte later.
  std::uint8_t flag = 1;
  std::size_t flagGot = 0;
  if (readAt(file, file.headerLength, &flag, 1, flagGot) && flagGot == 1 && flag == 0) ++file.headerLength;

  // DbfGetNumber trims zero bytes like blanks, so until a record is read the fields come out as
  // missing.
  file.record.assign(static_cast<std::size_t>(file.recordLength), 0);
  return setCode(file, kDbfOk);
}

int DbfReadRecord(DbfFile& file, std::uint32_t recNo) {
  if (recNo < 1 || recNo > file.recordCount) return setCode(file, kDbfBadRecordNumber);
  // Records count from 1: with a header of 65 bytes and records of 6, record 3 starts at 65 + 2 *
  // 6 = 77.
  const long offset = static_cast<long>(file.headerLength) + static_cast<long>(recNo - 1) * file.recordLength;
  std::size_t got = 0;
  file.record.resize(static_cast<std::size_t>(file.recordLength));
  // After a short read the buffer can hold new bytes followed by those of the previous record, so
  // its fields must not be used.
  if (!readAt(file, offset, file.record.data(), file.record.size(), got) ||
      got < file.record.size())
    return setCode(file, kDbfRecordShort);
  return setCode(file, kDbfOk);
}

// value is written only on success; with any error code the caller's number stays as it was.
int DbfGetNumber(DbfFile& file, int fieldNo, double& value) {
  if (fieldNo < 1 || fieldNo > file.fieldCount) return setCode(file, kDbfBadNumber);
  const DbfField& f = file.fields[fieldNo];
  if (static_cast<std::size_t>(f.offset + f.length) > file.record.size()) return setCode(file, kDbfRecordShort);
  std::string_view text(reinterpret_cast<const char*>(file.record.data()) + f.offset, static_cast<std::size_t>(f.length));
  // Blanks and NUL bytes (which some writers leave in empty fields) are no part of a number.
  while (!text.empty() && (text.front() == ' ' || text.front() == '\0')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  if (text.empty()) return setCode(file, kDbfMissing);
  double v = 0;
  if (!parseReal(text, v)) return setCode(file, kDbfBadNumber);
  value = fromReal48(toReal48(v));
  return setCode(file, kDbfOk);
}

int DbfClose(DbfFile& file) {
  if (!file.handle) {
    closeHandle(file);
    return setCode(file, kDbfOk);
  }
  const int rc = std::fclose(file.handle);
  // The stream is gone even when fclose reports an error, so the pointer is cleared in both cases;
  // otherwise the destructor would close it again.
  file.handle = nullptr;
  return setCode(file, rc == 0 ? kDbfOk : kDbfCloseFailed);
}

}  // namespace zk::input
