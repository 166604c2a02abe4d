// Reading a CSV table (.csv, .tsv, .txt) as raw data: a header row with the variable names, one
// case per row, streamed block by block into the case sums, so memory does not grow with the
// number of cases. Columns whose cells are numbers or missing become variables; text columns are
// left out. csv_table splits the records; table_reader shows the load and stages the result.
#pragma once

#include <cstddef>
#include <string_view>

#include "input/byte_source.h"
#include "input/table_data.h"

namespace zk::input {

// A column is a variable when it holds at least one number and its text cells are at most a
// tenth of its non-missing cells; those text cells ("stray" cells, a typo or a note) count as
// missing and are named in the notes. Column types are first judged on the first rows; when the
// whole file judges a column otherwise, the file is read a second time.
bool NumericColumn(long long numbers, long long texts);

// Reads the whole table from src into out. Rows with fewer fields than the header get missing
// values for the rest; a row with more non-empty fields than the header is an error. Blank lines
// are skipped. False with out.error set (naming the line where it helps) on failure.
// How the full pass spreads its work: threads (0: every core), and the parts the rows are cut into.
// The parts (and so the last bits of the sums) depend on partBytes and windowBytes, never on the
// number of threads; tests make them small to exercise the merge.
struct CsvSplit {
  int threads = 0;
  std::size_t partBytes = std::size_t{1} << 20;
  std::size_t windowBytes = std::size_t{16} << 20;
};

bool ReadCsvTable(ByteSource& src, TableRead& out, const TableProgress& progress = {}, const CsvSplit& split = {});

// The same on bytes in memory (what the fuzz target calls).
bool ReadCsvBuffer(std::string_view bytes, TableRead& out);

}  // namespace zk::input
