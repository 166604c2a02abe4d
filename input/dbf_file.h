// A small read layer for dBase III tables: opens a file, parses the header and the field
// descriptors, reads records by number and converts a field to a number. Every operation returns
// an error code and leaves its German text in the file object; dbase_reader turns a table into
// raw data with it.
//
// Layout read (little-endian):
//   0      version: 3 without memo, 0x83 with memo (other values are reported and read anyway)
//   1..3   date of the last update: years since 1900, month, day
//   4      number of records (32 bits)    8   header length H (16 bits)
//   10     record length incl. the deletion flag (16 bits)
//   32     field descriptors of 32 bytes up to a 0x0D byte: name (bytes 0-10, NUL-ended),
//          type (11), length (16), decimals (17)
//   H      the records: a deletion flag (" " or "*"), then the fields in descriptor order.
// Example: one numeric field "X" of width 5 gives the descriptor 58 00 ... 4E ... 05 00 ...,
// H = 32 + 32 + 1 = 65, record length 6, and the record " 12.5" reads as 12.5.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fixed_string.h"

namespace zk::input {

constexpr int kDbfMaxFields = 128;

enum DbfCode : int {
  kDbfOk = 0,
  kDbfNotFound = 1,
  kDbfCloseFailed = 2,
  kDbfBadHeader = 3,
  kDbfBadRecordNumber = 7,
  kDbfRecordShort = 8,
  kDbfBadNumber = 9,
  kDbfMissing = 10,
};

struct DbfField {
  FixedString<10> name;
  char type = ' ';
  int length = 0;
  int decimals = 0;
  int offset = 0;  // within the record; the first field starts at 1, after the deletion flag
};

struct DbfFile {
  FixedString<64> name;
  bool hasMemo = false;
  FixedString<8> dateText;
  std::uint32_t recordCount = 0;
  int headerLength = 0;
  int recordLength = 0;
  int fieldCount = 0;
  DbfField fields[kDbfMaxFields + 1];  // 1..fieldCount
  std::uint8_t headerCopy[33] = {};
  std::vector<std::uint8_t> record;
  int errorCode = 0;
  std::string errorText;
  std::FILE* handle = nullptr;
  std::string memory;  // the table's bytes when it was opened from memory
  bool inMemory = false;

  DbfFile() = default;
  DbfFile(const DbfFile&) = delete;
  DbfFile& operator=(const DbfFile&) = delete;
  ~DbfFile();
  // The deletion flag of the current record ("*" marks a deleted record).
  bool recordDeleted() const { return !record.empty() && record[0] == '*'; }
};

int DbfOpen(DbfFile& file, std::string_view name);
// Opens a table held in memory (tests, the fuzzer); the bytes are copied.
int DbfOpenBuffer(DbfFile& file, std::string_view bytes);
int DbfReadHeader(DbfFile& file);
int DbfReadRecord(DbfFile& file, std::uint32_t recNo);
// The field's text, blanks trimmed, as a decimal number at the precision of the 6-byte real.
int DbfGetNumber(DbfFile& file, int fieldNo, double& value);
int DbfClose(DbfFile& file);

// Receives the header complaints ("Not a valid dBASE III File.", "Invalid Type in Field X");
// by default they are discarded and reading goes on.
using DbfDiagnosticHook = std::function<void(std::string_view text)>;
void setDbfDiagnosticHook(DbfDiagnosticHook hook);

}  // namespace zk::input
