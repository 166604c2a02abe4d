// What the live data set was read from: the kind of source, the file's path, and — after a raw
// data or table load — the correlation matrix the reader computed (its cases are the set's
// count, AnalysisSet::caseCount), kept for the
// statistical tests, the factor models and the reproduction script. Set by the loading steps
// when a load succeeds, cleared when the set is closed or replaced.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/table_choices.h"

namespace zk {

// How a raw-data load formed its matrix, for the messages of the tests and models, the pair
// counts of Tests → "Paarzahlen" and the reproduction script.
struct SourceMatrixInfo {
  bool survey = false;  // formed by other than listwise Pearson: the fields below say how
  CorrelationKind correlation = CorrelationKind::Pearson;
  MissingHandling missing = MissingHandling::Listwise;
  std::vector<long long> pairCounts;  // varCount × varCount, row-major: cases complete on both
  long long smallestPairCount = 0;
  bool smoothed = false;
  std::vector<double> missingCodes;  // the codes the load counted as missing
  std::string summary;  // the closing message's line (CP437)
};

enum class SourceKind {
  None,              // nothing loaded
  SystemFile,        // a .ZKS system file: loadings as stored, no raw data
  RawPair,           // SPSS definition listing with its raw data
  DbaseTable,        // dBase III table
  Table,             // CSV/TSV or a statistics-package file
  CorrelationTable,  // a correlation or covariance matrix read as input
};

struct DataSource {
  SourceKind kind = SourceKind::None;
  std::string path;                // the file read, CP437 as the program names it
  int varCount = 0;                // order of `correlation`
  std::vector<double> correlation; // varCount × varCount, row-major; empty when none
  bool covariance = false;         // the reader built covariances instead of correlations
  // A CSV text table: its delimiter and the file column (1-based) of each variable; 0 and empty
  // for every other source.
  char csvDelimiter = 0;
  std::vector<int> csvColumns;
  std::vector<std::string> varNames; // the variables' names (CP437) in the order of `correlation`
  std::vector<double> stdDevs;       // their standard deviations (n − 1) over the complete cases
  // A hash of the cases in file order (which rows were complete, their values): a file read
  // again with the rows reordered gives another. 0 when the reader kept none.
  std::uint64_t caseFingerprint = 0;
  SourceMatrixInfo matrixInfo;
};

// How the matrix was formed, as the messages of the tests and models name it after their count
// of cases: "" for listwise Pearson, else e.g. " (harmonisches Mittel); polychorisch,
// paarweise" (CP437).
std::string MatrixKindText(const SourceMatrixInfo& info);
// Whether the source has case values that can be read again (a definition/raw-data pair, a dBase
// table, a CSV or statistics-package table); a system file and a correlation matrix have none.
bool SourceHasCases(const DataSource& source);

// Receives the complete cases of the source read again, one at a time in file order (varCount
// values each, as the load summed them); `restart` when the reader starts over, so that the
// cases handed on so far are void.
struct CaseSink {
  std::function<void(const double* values)> take;
  std::function<void()> restart;
  // When set: every case of the file in its order, complete or not (a table's missing values
  // NaN), with its identifying text (a CSV table's first text column, UTF-8; "" otherwise).
  std::function<void(const double* values, bool complete, std::string_view id)> row;
};
// Reads the live set's source again and hands its complete cases to the sink; false with
// `problem` (CP437) when the file is gone or no longer gives the variables and the case count
// of the load. The input layer provides it; see input/source_cases.h.
using SourceCaseReader = std::function<bool(const CaseSink& sink, std::string& problem)>;

// The files a set was read from (path as the program names it; one for a table, both of a
// definition/raw-data pair), and whether `path` names one of them — under any case or another
// spelling of the same file.
std::vector<std::string> SourceFiles(const DataSource& source);
bool IsSourceFile(const DataSource& source, const std::string& path);

// Keeps a copy of a reader's correlation matrix (slots 1..p, each holding elements 1..p).
class Matrix;
void KeepSourceCorrelation(DataSource& source, const Matrix& corr, int p);

// The run's source and the same on it, for the screens and the shell (live_run.cpp).
DataSource& dataSource();
void ClearDataSource();
std::vector<std::string> SourceFiles();
bool IsSourceFile(const std::string& path);
void KeepSourceCorrelation(const Matrix& corr, int p);

}  // namespace zk
