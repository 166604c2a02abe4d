// Loading a table of the user's own: a CSV/TSV text table, a correlation or covariance matrix
// given as CSV, or a statistics-package file read through ReadStat. Shows the load like the other
// raw-data readers (title "Lies Tabelle:", the variables found, the running count of valid cases,
// the closing message box) and stages the result, so a failed load keeps the previous data set.
// csv_reader, correlation_csv and readstat_reader do the reading; coordinates follows.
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

namespace zk::input {
struct RawChoices;
}

namespace zk {

struct TableOutcome {
  bool correlationInput = false;  // the file held a correlation or covariance matrix
  long long cases = 0;            // complete cases, or the number the user gave for a matrix
  char delimiter = 0;             // a CSV text table: its delimiter (decimal comma with ';')
  std::vector<int> columns;       // and the 1-based file column of each variable
};

// The whole load of the file `path` (extension included) into the live set (set.corrMatrix
// filled, fileBase := path without extension, not yet loaded). With rawCovariance a covariance
// matrix is formed (or, for a matrix file of covariances, kept); rawDebug shows the Kennwerte.
// Every failure ends with a message naming the file and leaves the set as it was.
// `raw` gives the run's table choices (listwise Pearson when null).
bool ReadTable(AnalysisSet& set, std::string_view path, TableOutcome* outcome = nullptr,
               const input::RawChoices* raw = nullptr);

}  // namespace zk
