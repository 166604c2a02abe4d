// A table of the user's own: a CSV/TSV text table, a correlation or covariance matrix given as
// CSV, or a statistics-package file read through ReadStat; which kind a file name stands for,
// and what a load of it found. csv_reader, correlation_csv and readstat_reader do the reading;
// the load with its screen is reader_screens/table_load.cpp.
#pragma once

#include <string_view>
#include <vector>

#include "dataset/analysis_set.h"

namespace zk::input {

enum class TableKind { None, CsvText, StatFile };

// The kind of file a name's extension says: ".csv", ".tsv", ".txt" text tables; ".sav", ".zsav",
// ".por", ".dta", ".sas7bdat", ".xpt" statistics files (any case); None for anything else.
TableKind TableKindOfPath(std::string_view path);

}  // namespace zk::input

namespace zk {

struct TableOutcome {
  bool correlationInput = false;  // the file held a correlation or covariance matrix
  long long cases = 0;            // complete cases, or the number the user gave for a matrix
  char delimiter = 0;             // a CSV text table: its delimiter (decimal comma with ';')
  std::vector<int> columns;       // and the 1-based file column of each variable
};

}  // namespace zk
