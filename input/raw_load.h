// The staged result of a raw-data load (SPSS pair or dBase table): names, labels, description,
// standard deviations and the correlation matrix are collected here and moved into the live set
// only when the whole load succeeded, so a failed load leaves the set as it was. The readers
// (raw_pair, dbase_reader) fill it; coordinates turns its matrix into loadings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/analysis_set.h"
#include "dataset/data_source.h"

namespace zk::input {

struct RawLoad {
  Description description;
  int varCount = 0;
  VarArray<VarName> varNames;
  VarArray<VarLabel> varLabels;
  VarArray<double> stdDevs{};
  std::int64_t validCases = 0;
  std::uint64_t caseFingerprint = 0;  // CaseSums::fingerprint of the cases read
  Matrix corrMatrix;  // varCount vectors of varCount reals
  int nonFiniteVar = 0;  // the variable whose sums overflowed, when the statistics failed so
  std::vector<std::string> cellNotes;  // the "+++" notes of CellRule::Noted, to be shown in order
  SourceMatrixInfo matrixInfo;  // how the matrix was formed (survey_load)
};

// Frees the set's matrices, fills it from load (fileBase, counts, names, labels, description,
// standard deviations, correlation matrix; axisCount := varCount) and leaves it not loaded until
// the coordinates are computed. The case count is taken whole; how the matrix was formed
// (matrixInfo) goes with the set until the load's finish keeps it in the source record.
void CommitRawLoad(AnalysisSet& set, std::string_view fileBase, RawLoad& load);

}  // namespace zk::input
