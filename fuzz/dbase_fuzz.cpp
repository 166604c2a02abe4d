// Fuzz target: a dBase III table's bytes: the header and field descriptors, then every record
// summed over the numeric fields, as the dBase load does, and the statistics of the sums.
#include "fuzz/fuzz_support.h"
#include "input/case_sums.h"
#include "input/dbase_reader.h"
#include "input/dbf_file.h"
#include "input/raw_load.h"
#include "input/raw_statistics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk::input;
  zk::fuzz::QuietPlatform();
  DbfFile file;
  if (DbfOpenBuffer(file, zk::fuzz::bytesOf(data, size)) != kDbfOk) return 0;
  zk::fuzz::Check(file.fieldCount >= 0 && file.fieldCount <= kDbfMaxFields, "field count");
  const std::vector<int> fieldOfVar = NumericFields(file);
  const int p = static_cast<int>(fieldOfVar.size()) - 1;
  if (p == 0) return 0;
  CaseSums sums;
  if (!sums.start(p)) return 0;
  SumDbfRecords(file, fieldOfVar, sums);
  zk::fuzz::Check(sums.count() <= static_cast<std::int64_t>(file.recordCount), "more cases than records");
  RawLoad load;
  load.varCount = p;
  ComputeStatistics(sums, false, CellRule::Noted, load);
  DbfClose(file);
  return 0;
}
