// Reading an SPSS/PC+ WRITE CASES pair: the listing fileBase + ".DEF" (parsed by def_listing)
// and the fixed-column records fileBase + ".RAW", case by case with listwise deletion, into
// the sums of case_sums and the correlations of raw_statistics. coordinates computes the
// loadings afterwards.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "input/case_sums.h"
#include "input/pair_tables.h"
#include "input/def_listing.h"
#include "input/reader_screen.h"
#include "input/text_lines.h"
#include "dataset/analysis_set.h"

namespace zk::input {
struct RawChoices;
}

namespace zk {

// The whole pair load into the live set: shows its progress, reads definitions and records,
// computes standard deviations and the correlation (or, with rawCovariance, covariance) matrix
// and moves them into the set (set.corrMatrix filled, fileBase := fileBase, not yet loaded).
// Every failure ends with a message and leaves the set as it was; true on success.
// `raw` gives the run's table choices (listwise Pearson when null).
bool ReadDefRaw(AnalysisSet& set, std::string_view fileBase, const input::RawChoices* raw = nullptr);

}  // namespace zk

namespace zk::input {

// The value of a field that cannot be read; a field holding exactly this number is missing too.
constexpr double kMissingValue = 268435455.0;

struct RawCounts {
  std::int64_t casesRead = 0, validCases = 0;
};

// Reads the records of every case, echoes them over the record map and adds each complete case
// to sums. With debug, each record stays 100 ms and a case with a missing field waits for a key.
// Values equal to one of `codes` are missing too; `survey`, when given, gets every case.
// False on a read error of the file.
bool ReadRawCases(TextLines& raw, const PairLayout& layout, CaseSums& sums, const RecordMap& map, bool debug,
                  RawCounts& counts, const std::vector<double>& codes = {}, SurveySums* survey = nullptr);

}  // namespace zk::input
