// What a table reader (csv_reader, readstat_reader) hands to the load: the variables with their
// names, labels and source columns, the sums of the complete cases (listwise deletion), the case
// counts, the notes for the user and, on failure, the reason. Also the rules the readers share:
// unique variable names and the note text. table_reader turns it into a loaded set.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/analysis_set.h"
#include "input/case_sums.h"
#include "input/pair_tables.h"

namespace zk::input {

struct TableRead {
  int varCount = 0;
  VarArray<VarName> varNames;
  VarArray<VarLabel> varLabels;
  std::vector<int> columnOfVar{0};     // [k]: the 1-based column (or file variable) of variable k
  std::vector<std::string> skipped;    // columns left out as text, CP437
  int extraVars = 0;                   // numeric columns beyond the 200th, not read
  CaseSums sums;
  TableChoices choices;                // the run's choices: codes, and what survey sums
  SurveySums survey;                   // the pair tables and pairwise sums the choices ask for
  int threads = 1;                     // for the pair tables
  bool surveyFailed = false;           // memory for the survey sums was exhausted
  bool keepSurveyBlock = false;        // a part of a threaded read: its tables' block is merged
  std::vector<double> surveyOrigins;   // [k − 1]: origin of variable k's pairwise sums (NaN: its first value)
  long long casesRead = 0, validCases = 0;
  long long shortRows = 0;             // rows with fewer fields than the header
  long long firstShortLine = 0;        // the line of the first of them (0: none yet)
  long long strayCount = 0;            // text cells in numeric columns, counted as missing
  std::vector<std::string> strayCells; // the first few of them, described
  // Variables left out for their values: one value only among the complete cases, or (in a
  // statistics file) no value at all; named in the notes.
  std::vector<std::string> constant, allMissing;
  // Columns with numbers left out as text because too many of their cells are text.
  struct TextShare {
    std::string name;
    long long numbers = 0, texts = 0;
  };
  std::vector<TextShare> mostlyText;
  std::string error;                   // why the read failed, CP437; empty on success
  char delimiter = 0;                  // of a CSV text table (decimal comma with ';'); 0 otherwise
};

// What the readers report while they work (any of the functions may be empty).
struct TableProgress {
  std::function<void(int k, std::string_view name, std::string_view label)> variable;
  // a column or variable left out: text, or (empty) without any cell
  std::function<void(std::string_view name, bool empty)> skipped;
  std::function<void(long long valid, long long read)> count;
  // the table is read once more with other columns: what was listed is void
  std::function<void()> restart;
};

// One case of the table read: counted, summed when complete (x[1..varCount]), and the running
// count reported every 4096 cases.
// `id` is the text of the row's identifying column ("" without one).
// x[1..varCount] holds NaN where a value is missing; the codes of out.choices make more values
// missing, and every case goes into the survey sums the choices ask for.
void TakeCase(TableRead& out, double* x, bool complete, const TableProgress& progress, std::string_view id = {});
// Starts the survey sums that out.choices ask for, the pairwise ones at out.surveyOrigins when
// these are given; false when memory runs out.
bool StartSurveySums(TableRead& out);
// After the last case: the sums flushed and the final count reported.
void FinishCases(TableRead& out, const TableProgress& progress);

// How many stray cells a note describes one by one.
constexpr std::size_t kStrayCellsShown = 4;

// Gives variable k of column `column` a name: `wanted` (CP437) cut to 8 characters, or "V" and
// the column number when that is empty or taken by an earlier variable; the label is the whole
// text cut to 40.
void NameVariable(VarArray<VarName>& names, VarArray<VarLabel>& labels, int k, int column, std::string_view wanted,
                  std::string_view label);

// The notes of a successful read for the closing box ("" when there are none): variables left
// out for their values, columns left out for their text cells, stray text cells, rows with
// missing fields, columns beyond the 200th.
std::string TableNotes(const TableRead& t);
// " Variable v3 hat keine Streuung: übersprungen. \" for each of up to three names; for more,
// " 12 Variablen haben keine Streuung, übersprungen: \" and the names in lines that fit the box
// (at most eight, then how many more).
std::string NoVarianceText(const std::vector<std::string>& names);
// The same for variables without any value: " Variable leer hat nur fehlende Werte: übersprungen. \".
std::string NoValuesText(const std::vector<std::string>& names);

}  // namespace zk::input
