// Reading a dBase III table as raw data: every numeric field a variable, every record a case
// (listwise deletion), summed by case_sums and turned into standard deviations and correlations
// by raw_statistics. The file layer is dbf_file; the load with its screen is
// reader_screens/dbase_load.cpp.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "dataset/analysis_set.h"
#include "input/case_sums.h"
#include "input/pair_tables.h"
#include "input/dbf_file.h"
#include "input/varying_variables.h"

namespace zk::input {

// The value given to an empty or malformed numeric field; a field holding exactly this number
// is missing too.
constexpr double kDbfMissingValue = -99999.0;

// The numeric fields of the table in field order, at most kMaxVars: element k is the field
// number of variable k (element 0 is unused).
std::vector<int> NumericFields(const DbfFile& file);

// Reads every record and adds each complete one to sums, started for the variables of
// fieldOfVar. Deleted records are left out; a record cut off by the end of the file ends the
// table.
// Values equal to one of `codes` are missing too; `survey`, when given, gets every record.
void SumDbfRecords(DbfFile& file, const std::vector<int>& fieldOfVar, CaseSums& sums,
                   const std::vector<double>& codes = {}, SurveySums* survey = nullptr);
// SumDbfRecords for the variables of fieldOfVar that vary: a variable with one value only among
// the complete cases is taken out of fieldOfVar and the table summed again (varying_variables.h);
// sums is started here, and `survey` (when given) for the run's choices each time. Not ok when
// memory is exhausted.
VaryingSums SumDbfVaryingRecords(DbfFile& file, std::vector<int>& fieldOfVar, CaseSums& sums,
                                 const std::function<void()>& restart = {}, const TableChoices& choices = {},
                                 SurveySums* survey = nullptr, int threads = 1);

}  // namespace zk::input
