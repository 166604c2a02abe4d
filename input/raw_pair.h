// Reading an SPSS/PC+ WRITE CASES pair: the listing fileBase + ".DEF" (parsed by def_listing)
// and the fixed-column records fileBase + ".RAW", case by case with listwise deletion, into
// the sums of case_sums and the correlations of raw_statistics. The load with its screen is
// reader_screens/pair_load.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "input/case_sums.h"
#include "input/pair_tables.h"
#include "input/varying_variables.h"
#include "input/def_listing.h"
#include "input/text_lines.h"
#include "dataset/analysis_set.h"

namespace zk::input {

// The value of a field that cannot be read; a field holding exactly this number is missing too.
constexpr double kMissingValue = 268435455.0;

struct RawCounts {
  std::int64_t casesRead = 0, validCases = 0;
};

// What the case loop reports while it reads; every function may be empty.
struct RawProgress {
  std::function<void(int record, std::string_view line)> record;  // each record of a case as read
  std::function<void(int record, int column)> missingField;       // a field that is missing
  std::function<void()> incompleteCase;                           // after a case with a missing field
  std::function<void(long long valid, long long read)> count;     // after every case
};

// Reads the records of every case, reports them to progress and adds each complete case to
// sums. Values equal to one of `codes` are missing too; `survey`, when given, gets every case.
// False on a read error of the file.
bool ReadRawCases(TextLines& raw, const PairLayout& layout, CaseSums& sums, const RawProgress& progress,
                  RawCounts& counts, const std::vector<double>& codes = {}, SurveySums* survey = nullptr);
// ReadRawCases for the variables of the layout that vary: a variable with one value only among
// the complete cases is taken out of layout.vars and the raw data (rawPath, opened again) read
// once more without it (varying_variables.h); progress reports the first reading only. sums is
// started here, and `survey` (when given) for the run's choices each time. Not ok on a read
// error, or (outOfMemory) when the sums get no memory.
VaryingSums SumRawVaryingCases(TextLines& raw, const std::string& rawPath, PairLayout& layout, CaseSums& sums,
                               const RawProgress& progress, RawCounts& counts, bool& outOfMemory,
                               const std::function<void()>& restart = {}, const TableChoices& choices = {},
                               SurveySums* survey = nullptr, int threads = 1);

}  // namespace zk::input
