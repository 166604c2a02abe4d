// The numeric fields of a dBase III table summed record by record; see dbase_reader.h.
#include "input/dbase_reader.h"

#include <vector>

#include "input/case_sums.h"
#include "input/dbf_file.h"

namespace zk::input {

std::vector<int> NumericFields(const DbfFile& file) {
  std::vector<int> fieldOfVar(1, 0);
  for (int i = 1; i <= file.fieldCount && static_cast<int>(fieldOfVar.size()) <= kMaxVars; ++i)
    if (file.fields[i].type == 'N') fieldOfVar.push_back(i);
  return fieldOfVar;
}

void SumDbfRecords(DbfFile& file, const std::vector<int>& fieldOfVar, CaseSums& sums) {
  const std::size_t vars = fieldOfVar.size() - 1;
  std::vector<double> x(vars + 1, 0.0);
  for (std::uint32_t r = 1; r <= file.recordCount; ++r) {
    const int code = DbfReadRecord(file, r);
    // Records are in file order: once one is cut off by the end of the file, so are the rest.
    if (code == kDbfRecordShort) break;
    if (code != kDbfOk || file.recordDeleted()) continue;
    bool missing = false;
    for (std::size_t k = 1; k <= vars && !missing; ++k) {
      double v = kDbfMissingValue;
      if (DbfGetNumber(file, fieldOfVar[k], v) != kDbfOk) v = kDbfMissingValue;
      if (v == kDbfMissingValue) missing = true;
      x[k] = v;
    }
    sums.takeCase(x.data(), !missing);
  }
  sums.flush();
}

VaryingSums SumDbfVaryingRecords(DbfFile& file, std::vector<int>& fieldOfVar, CaseSums& sums,
                                 const std::function<void()>& restart) {
  return SumLeavingOutConstants(
      sums,
      [&](CaseSums& s) {
        if (!s.start(static_cast<int>(fieldOfVar.size()) - 1)) return false;
        SumDbfRecords(file, fieldOfVar, s);
        return true;
      },
      [&](int k) { return file.fields[fieldOfVar[static_cast<std::size_t>(k)]].name.str(); },
      [&](int k) { fieldOfVar.erase(fieldOfVar.begin() + k); }, restart);
}

}  // namespace zk::input
