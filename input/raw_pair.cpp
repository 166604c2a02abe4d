// The SPSS/PC+ pair's case loop; see raw_pair.h.
#include "input/raw_pair.h"

#include <limits>
#include <string>
#include <vector>

#include "input/field_text.h"

namespace zk::input {

namespace {

constexpr std::size_t kPaddedLength = 80;  // shorter records are padded to this length

// The variables of one record in definition order: index into the case vector and columns.
struct FieldSlot {
  // var counts from 1, so element 0 of the case vector stays unused; start counts from 0, one less
  // than the startCol of the listing.
  int var;
  std::size_t start, width;
};

// The value of a field: its columns trimmed, a decimal comma read as a point. A line shorter
// than 80 characters is padded with ░, which is no number, so a field reaching past its end is
// missing; on a longer line a field is read as far as the line goes. A field that does not read
// as a number is missing.
double fieldValue(std::string_view line, const FieldSlot& f) {
  // A field of width 5 at start 77 needs 82 characters: on a line of 79 it is missing, on a line
  // of 80 its three remaining columns are read.
  if (line.size() < kPaddedLength && f.start + f.width > line.size()) return kMissingValue;
  // substr throws when the start lies past the end of the line, and ReadDefRaw catches only
  // bad_alloc.
  if (f.start >= line.size()) return kMissingValue;
  double v = 0;
  if (!parseRealWithComma(trimBlanks(line.substr(f.start, f.width)), v)) return kMissingValue;
  return v;
}

}  // namespace

bool ReadRawCases(TextLines& raw, const PairLayout& layout, CaseSums& sums, const RawProgress& progress,
                  RawCounts& counts, const std::vector<double>& codes, SurveySums* survey) {
  SurveySums none;
  SurveySums& pairs = survey ? *survey : none;
  const int records = layout.recordsPerCase;
  std::vector<std::vector<FieldSlot>> slots(static_cast<std::size_t>(records) + 1);
  for (std::size_t k = 0; k < layout.vars.size(); ++k) {
    const PairVariable& v = layout.vars[k];
    slots[static_cast<std::size_t>(v.record)].push_back(
        {static_cast<int>(k) + 1, static_cast<std::size_t>(v.startCol - 1), static_cast<std::size_t>(v.width())});
  }
  std::vector<double> x(layout.vars.size() + 1, 0.0);

  std::string_view line;
  bool more = raw.next(line);
  while (more) {
    bool missing = false;
    for (int r = 1; r <= records; ++r) {
      // Past the end of the file the records of a case read as empty lines.
      if (r > 1) more = raw.next(line);
      if (!more) line = {};
      if (progress.record) progress.record(r, line);
      for (const FieldSlot& f : slots[static_cast<std::size_t>(r)]) {
        const double v = fieldValue(line, f);
        x[static_cast<std::size_t>(f.var)] = v == kMissingValue ? std::numeric_limits<double>::quiet_NaN() : v;
        if (v == kMissingValue) {
          missing = true;
          if (progress.missingField) progress.missingField(r, static_cast<int>(f.start) + 1);
        }
      }
    }
    if (missing && progress.incompleteCase) progress.incompleteCase();
    if (TakeSurveyCase(x.data(), static_cast<int>(layout.vars.size()), codes, sums, pairs, !missing)) ++counts.validCases;
    ++counts.casesRead;
    if (progress.count) progress.count(counts.validCases, counts.casesRead);
    if (more) more = raw.next(line);
  }
  sums.flush();
  pairs.flush();
  return !raw.failed();
}

VaryingSums SumRawVaryingCases(TextLines& raw, const std::string& rawPath, PairLayout& layout, CaseSums& sums,
                               const RawProgress& progress, RawCounts& counts, bool& outOfMemory,
                               const std::function<void()>& restart, const TableChoices& choices,
                               SurveySums* survey, int threads) {
  bool first = true;
  outOfMemory = false;
  return SumLeavingOutConstants(
      sums,
      [&](CaseSums& s) {
        const int p = static_cast<int>(layout.vars.size());
        if (!s.start(p) || (survey && choices.needsPairSums() && !survey->start(p, choices, threads))) {
          outOfMemory = true;
          return false;
        }
        if (!first && !raw.open(rawPath)) return false;
        counts = RawCounts{};
        const bool ok =
            ReadRawCases(raw, layout, s, first ? progress : RawProgress{}, counts, choices.missingCodes, survey);
        first = false;
        return ok;
      },
      [&](int k) { return layout.vars[static_cast<std::size_t>(k - 1)].name.str(); },
      [&](int k) { layout.vars.erase(layout.vars.begin() + (k - 1)); }, restart);
}

}  // namespace zk::input
