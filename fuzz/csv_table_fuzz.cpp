// Fuzz target: a CSV or TSV table read as raw data, column types judged and the complete cases
// summed, as the table load does. A successful read has at most 200 variables, each with a
// source column, and no more valid cases than cases read.
#include "fuzz/fuzz_support.h"
#include "input/csv_reader.h"
#include "input/table_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk::input;
  zk::fuzz::QuietPlatform();
  TableRead table;
  if (!ReadCsvBuffer(zk::fuzz::bytesOf(data, size), table)) {
    zk::fuzz::Check(!table.error.empty(), "a failed read names its reason");
    return 0;
  }
  zk::fuzz::Check(table.varCount >= 0 && table.varCount <= zk::kMaxVars, "variable count");
  zk::fuzz::Check(static_cast<int>(table.columnOfVar.size()) == table.varCount + 1, "a column for every variable");
  zk::fuzz::Check(table.validCases <= table.casesRead, "more valid cases than cases");
  (void)TableNotes(table);
  return 0;
}
