// Reading the live set's source again for the reproduction script: the same reader with the
// choices the load made (the file, its kind, a CSV table's delimiter and columns, listwise
// deletion), the complete cases handed on one at a time, so memory stays that of the sums.
// A file that no longer gives the load's variables, case count, correlations and order of the
// cases is reported as changed.
#pragma once

#include <cstdint>
#include <string>

#include "dataset/data_source.h"

namespace zk::input {

// Reads the file(s) of `source` (a pair, a dBase table, a CSV or statistics-package table) and
// hands each complete case to the sink, without showing anything. False with `problem` (CP437,
// the file's name verbatim) when the file is gone or unreadable, or gives other variables, other
// CSV columns, another number of complete cases than the load's `loadCases`, other
// correlations or the cases in another order than the load did. With sink.row set, every case
// (complete or not) goes there as well.
bool ReadSourceCases(const DataSource& source, std::int64_t loadCases, const CaseSink& sink, std::string& problem);

}  // namespace zk::input
