// The factor scores of every case as a CSV file beside the data: NAME_faktorwerte.csv, UTF-8,
// comma-separated, a header "zeile[,id],<axis headings>", one row per row of the data file in
// its order (a case left out for a missing value keeps its row with empty score cells, so the
// file merges back into the data by row), 17 significant digits. The scores are computed by
// numerics/factor_scores_per_case.*; the command that asks and writes is the shell's.
#pragma once

#include <string>
#include <vector>

#include "dataset/analysis_set.h"

namespace zk::exports {

struct CaseScoresTable {
  std::vector<std::string> headings;  // one per factor, UTF-8
  std::vector<long long> rows;        // each data row's number in the file (1 = the first data row)
  std::vector<std::string> ids;       // UTF-8, one per row; empty when the file has no text column
  std::vector<bool> scored;           // per row: whether the case was used (complete)
  std::vector<double> scores;         // the scored rows' scores, rows in order, k each
};

std::string CaseScoresPath(const AnalysisSet& s);
std::string CaseScoresCsvText(const CaseScoresTable& table);

}  // namespace zk::exports
