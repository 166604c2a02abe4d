// Reading a dBase III table as raw data: every numeric field a variable, every record a case
// (listwise deletion), summed by case_sums and turned into standard deviations and correlations
// by raw_statistics. The file layer is dbf_file; coordinates computes the loadings afterwards.
#pragma once

#include <string_view>

#include "dataset/analysis_set.h"

namespace zk::input {

// The value given to an empty or malformed numeric field; a field holding exactly this number
// is missing too.
constexpr double kDbfMissingValue = -99999.0;

}  // namespace zk::input

namespace zk {

// The whole load of fileBase + ".dbf" into the live set: shows its progress, selects the numeric
// fields, reads every record and moves names, labels, standard deviations and the correlation
// (or, with rawCovariance, covariance) matrix into the set (not yet loaded). Records marked as
// deleted are left out. Every failure ends with a message and leaves the set as it was.
bool ReadDbase(AnalysisSet& set, std::string_view fileBase);

}  // namespace zk
