// Fuzz target: a CSV table read under the survey choices (the first byte picks polychoric or
// Pearson, pairwise or listwise, and the code -99) and its matrix formed as the load does. A
// formed matrix is symmetric with a unit diagonal and correlations in [−1, 1]; a refusal names
// its reason.
#include <cmath>

#include "fuzz/fuzz_support.h"
#include "input/csv_reader.h"
#include "input/survey_load.h"
#include "input/table_data.h"
#include "shell/survey_estimators.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk::input;
  zk::fuzz::QuietPlatform();
  if (size == 0) return 0;
  zk::TableChoices choices;
  choices.correlation = (data[0] & 1) ? zk::CorrelationKind::Polychoric : zk::CorrelationKind::Pearson;
  choices.missing = (data[0] & 2) ? zk::MissingHandling::Pairwise : zk::MissingHandling::Listwise;
  if (data[0] & 4) choices.missingCodes = {-99};
  TableRead table;
  table.choices = choices;
  if (!ReadCsvBuffer(zk::fuzz::bytesOf(data + 1, size - 1), table)) {
    zk::fuzz::Check(!table.error.empty(), "a failed read names its reason");
    return 0;
  }
  RawLoad load;
  load.varCount = table.varCount;
  for (int k = 1; k <= table.varCount; ++k) load.varNames[k] = table.varNames[k];
  RawChoices raw = zk::RunRawChoices(choices);
  raw.threads = 2;
  SurveyOutcome out;
  if (!FormLoadStatistics(table.sums, table.survey, raw, false, CellRule::Plain, load, out)) {
    zk::fuzz::Check(!out.error.empty(), "a refused matrix names its reason");
    return 0;
  }
  for (int i = 1; i <= load.varCount; ++i)
    for (int j = 1; j <= load.varCount; ++j) {
      const double r = load.corrMatrix[i][j];
      zk::fuzz::Check(std::isfinite(r) && std::fabs(r) <= 1.0 + 1e-12, "a correlation in [-1, 1]");
      zk::fuzz::Check(i != j || r == 1.0, "a unit diagonal");
      zk::fuzz::Check(std::fabs(r - load.corrMatrix[j][i]) <= 1e-12, "a symmetric matrix");
    }
  return 0;
}
