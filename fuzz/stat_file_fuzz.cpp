// Fuzz target: a statistics-package file read through ReadStat into the case sums, as the table
// load does. The first byte chooses the format (0 .sav, 1 .por, 2 .dta, 3 .sas7bdat, 4 .xpt,
// counted modulo 5); the rest is the file. A successful read has at most 200 variables and no
// more valid cases than cases read.
#include "fuzz/fuzz_support.h"
#include "input/readstat_reader.h"
#include "input/table_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk::input;
  if (size == 0) return 0;
  zk::fuzz::QuietPlatform();
  constexpr StatFileFormat kFormats[] = {StatFileFormat::Sav, StatFileFormat::Por, StatFileFormat::Dta,
                                         StatFileFormat::Sas7bdat, StatFileFormat::Xport};
  TableRead table;
  if (!ReadStatBuffer(zk::fuzz::bytesOf(data + 1, size - 1), kFormats[data[0] % 5], table)) return 0;
  zk::fuzz::Check(table.varCount >= 0 && table.varCount <= zk::kMaxVars, "variable count");
  zk::fuzz::Check(table.validCases <= table.casesRead, "more valid cases than cases");
  return 0;
}
