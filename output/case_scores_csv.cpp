// The factor scores per case as CSV; see case_scores_csv.h.
#include "output/case_scores_csv.h"

#include "output/table_csv.h"
#include "platform/cp437.h"

namespace zk::exports {

// Builds the CSV as one string: a header line, then one line for each entry of table.rows, ended
// by CR LF. Scores come from a packed array that holds the scored rows only.
std::string CaseScoresPath(const AnalysisSet& s) { return s.fileBase.str() + "_faktorwerte.csv"; }

std::string CaseScoresCsvText(const CaseScoresTable& table) {
  const std::size_t k = table.headings.size();
  const bool ids = !table.ids.empty();
  std::string out = ids ? "zeile,id" : "zeile";
  for (const std::string& h : table.headings) out += "," + CsvField(h);
  out += "\r\n";
  std::size_t next = 0;  // the next scored row's scores
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    out += std::to_string(table.rows[r]);
    if (ids) out += "," + CsvField(table.ids[r]);
    const bool scored = table.scored[r];
    for (std::size_t j = 0; j < k; ++j) out += scored ? "," + CsvNumber(table.scores[next * k + j]) : std::string(",");
    // Moves on only past a scored row: with k = 2 and scored = {true, false, true} the third row
    // reads scores[2] and scores[3].
    if (scored) ++next;
    out += "\r\n";
  }
  return out;
}

}  // namespace zk::exports
