// Fuzz target: a definition listing and its raw data (the two files joined by the separator of
// fuzz_support.h) read case by case into the sums and turned into standard deviations and the
// correlation matrix, as the pair load does. At most every case read is a valid case.
#include "fuzz/fuzz_support.h"
#include "input/case_sums.h"
#include "input/def_listing.h"
#include "input/raw_load.h"
#include "input/raw_pair.h"
#include "input/raw_statistics.h"
#include "input/text_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk::input;
  zk::fuzz::QuietPlatform();
  const auto [defText, rawText] = zk::fuzz::splitParts(zk::fuzz::bytesOf(data, size));
  PairLayout layout;
  if (!ParseDef(defText, layout).ok()) return 0;
  TextLines raw;
  raw.openBuffer(rawText);
  CaseSums sums;
  const int p = static_cast<int>(layout.vars.size());
  if (!sums.start(p)) return 0;
  RawCounts counts;
  ReadRawCases(raw, layout, sums, {}, counts);
  zk::fuzz::Check(counts.validCases <= counts.casesRead && counts.validCases == sums.count(), "case counts");
  RawLoad load;
  load.varCount = p;
  ComputeStatistics(sums, false, CellRule::Plain, load);
  return 0;
}
