// The numeric fields of a dBase III table summed record by record; see dbase_reader.h.
#include "input/dbase_reader.h"

#include <limits>

#include <vector>

#include "input/case_sums.h"
#include "input/dbf_file.h"

namespace zk::input {

// Maps each variable to its field number: fields of type C, N, N give {0, 2, 3}. The placeholder
// counts in size(), so the <= admits exactly kMaxVars variables; later numeric fields are left out
// without a message.
std::vector<int> NumericFields(const DbfFile& file) {
  std::vector<int> fieldOfVar(1, 0);
  for (int i = 1; i <= file.fieldCount && static_cast<int>(fieldOfVar.size()) <= kMaxVars; ++i)
    if (file.fields[i].type == 'N') fieldOfVar.push_back(i);
  return fieldOfVar;
}

void SumDbfRecords(DbfFile& file, const std::vector<int>& fieldOfVar, CaseSums& sums,
                   const std::vector<double>& codes, SurveySums* survey) {
  SurveySums none;
  SurveySums& pairs = survey ? *survey : none;
  const std::size_t vars = fieldOfVar.size() - 1;
  std::vector<double> x(vars + 1, 0.0);
  for (std::uint32_t r = 1; r <= file.recordCount; ++r) {
    const int code = DbfReadRecord(file, r);
    // Records are in file order: once one is cut off by the end of the file, so are the rest.
    if (code == kDbfRecordShort) break;
    if (code != kDbfOk || file.recordDeleted()) continue;
    // Every field is read, so that the pairwise sums see the values of an incomplete record.
    for (std::size_t k = 1; k <= vars; ++k) {
      double v = kDbfMissingValue;
      if (DbfGetNumber(file, fieldOfVar[k], v) != kDbfOk) v = kDbfMissingValue;
      x[k] = v == kDbfMissingValue ? std::numeric_limits<double>::quiet_NaN() : v;
    }
    TakeSurveyCase(x.data(), static_cast<int>(vars), codes, sums, pairs);
  }
  sums.flush();
  pairs.flush();
}

VaryingSums SumDbfVaryingRecords(DbfFile& file, std::vector<int>& fieldOfVar, CaseSums& sums,
                                 const std::function<void()>& restart, const TableChoices& choices,
                                 SurveySums* survey, int threads) {
  return SumLeavingOutConstants(
      sums,
      [&](CaseSums& s) {
        const int p = static_cast<int>(fieldOfVar.size()) - 1;
        if (!s.start(p)) return false;
        if (survey && choices.needsPairSums() && !survey->start(p, choices, threads)) return false;
        SumDbfRecords(file, fieldOfVar, s, choices.missingCodes, survey);
        return true;
      },
      [&](int k) { return file.fields[fieldOfVar[static_cast<std::size_t>(k)]].name.str(); },
      [&](int k) { fieldOfVar.erase(fieldOfVar.begin() + k); }, restart);
}

}  // namespace zk::input
