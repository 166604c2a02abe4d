// The load's matrix under the table choices; see survey_load.h.
#include "input/survey_load.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/cp437.h"
#include "input/table_data.h"
#include "platform/text.h"

namespace zk::input {

namespace {

// k is the 1-based index that varNames uses, not a 0-based matrix position; matrix code has to go
// through var(i) first.
std::string nameOf(const RawLoad& load, int k) { return Verbatim(load.varNames[k].str()); }

// Names in a list "A, B, C" with at most `shown` of them, then ", ...".
std::string nameList(const RawLoad& load, const std::vector<int>& vars, std::size_t shown = 8) {
  // With nine names and the default limit the result is eight names and then ", ..."; an empty
  // list gives an empty string.
  std::string text;
  for (std::size_t n = 0; n < vars.size() && n < shown; ++n) text += (n ? ", " : "") + nameOf(load, vars[n]);
  if (vars.size() > shown) text += ", ...";
  return text;
}

// The pattern must hold exactly one conversion for a double. Output beyond 63 characters is cut,
// which "%.6g" never reaches.
std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

}  // namespace

std::string ClosingAccount(const RawLoad& load) {
  return load.matrixInfo.survey ? load.matrixInfo.summary + " \\ " : std::string();
}

// Reads only the cells above the diagonal. Example with p = 3 and pair counts 100, 50, 50: the
// reciprocals sum to 0.05 and 3 / 0.05 gives 60. A count of zero or less makes the whole result 0
// instead of dividing by it.
long long HarmonicPairMean(const std::vector<long long>& counts, int p) {
  if (p == 1) return counts.empty() ? 0 : counts[0];
  double sum = 0.0;
  long long pairs = 0;
  for (int i = 0; i < p; ++i)
    for (int j = i + 1; j < p; ++j) {
      const long long n = counts[static_cast<std::size_t>(i) * static_cast<std::size_t>(p) + static_cast<std::size_t>(j)];
      if (n <= 0) return 0;
      sum += 1.0 / static_cast<double>(n);
      ++pairs;
    }
  return pairs ? std::llround(static_cast<double>(pairs) / sum) : 0;
}

bool FormLoadStatistics(const CaseSums& sums, const SurveySums& survey, const RawChoices& raw, bool covariance,
                        CellRule rule, RawLoad& load, SurveyOutcome& out) {
  bool ok = false;
  if (raw.table.needsPairSums()) {
    ok = FormSurveyMatrix(sums, survey, raw.table, covariance, raw.estimators, load, out);
    // Has to follow FormSurveyMatrix, which on success replaces load with a newly built RawLoad; a
    // fingerprint set before the call would be lost.
    load.caseFingerprint = sums.fingerprint();
  } else {
    // FormSurveyMatrix clears out itself, so only this branch needs to do it.
    out = SurveyOutcome();
    const StatsStatus status = ComputeStatistics(sums, covariance, rule, load);
    ok = status == StatsStatus::Ok;
    if (!ok) out.error = StatsFailureText(status, load);
    for (int k = 1; k <= load.varCount; ++k) out.kept.push_back(k);
  }
  // Also set after both branches, because the replaced load would otherwise lose the codes.
  load.matrixInfo.missingCodes = raw.table.missingCodes;
  return ok;
}

std::string SurveySummary(const TableChoices& choices, int ordinalVars, long long pearsonPairs, long long smallestPair,
                          long long cases) {
  std::string text = "Korrelationen: ";
  if (choices.correlation == CorrelationKind::Polychoric)
    text += "polychorisch (" + std::to_string(ordinalVars) + " ordinale Variablen, " + std::to_string(pearsonPairs) +
            " Pearson-Paare)";
  else
    text += "Pearson";
  text += "; \\ fehlende Werte: ";
  if (choices.missing == MissingHandling::Pairwise) {
    // Each line keeps a blank before the frame of an 80-column box; large counts break the line.
    const std::string counts = "(kleinste Paarzahl " + std::to_string(smallestPair) + ",";
    const std::string mean = "harmonisches Mittel " + std::to_string(cases) + ")";
    // Columns of the line if it stays whole, with its leading and trailing blank. With counts 2739
    // and 2761 this is 27 + 24 + 1 + 25 + 1 = 78, which still fits; one more digit moves the
    // harmonic mean to the next line. These pieces are plain ASCII, so bytes equal columns.
    const std::size_t width = std::string(" fehlende Werte: paarweise ").size() + counts.size() + 1 + mean.size() + 1;
    text += "paarweise " + counts + (width > 78 ? " \\ " : " ") + mean;
  } else {
    text += "listenweise (" + std::to_string(cases) + " vollständige Fälle)";
  }
  // The text is converted once, as a whole; the pieces above must stay unconverted or their
  // umlauts would go through cp twice.
  return cp(text);
}

// Works in 0-based positions over the kept variables, with var(i) leading back to the 1-based
// index in load and the sums. Pearson values fill r first, polychoric ones overwrite their pairs,
// smoothing changes r in place, and the result is staged. load is only read until the last
// assignment, so every refusal leaves it as it was.
bool FormSurveyMatrix(const CaseSums& listwise, const SurveySums& survey, const TableChoices& choices,
                      bool covariance, const SurveyEstimators& estimators, RawLoad& load, SurveyOutcome& out) {
  const int all = load.varCount;
  const bool pairwise = choices.missing == MissingHandling::Pairwise;
  const bool poly = choices.correlation == CorrelationKind::Polychoric;
  out = SurveyOutcome();
  // Listwise results divide by the case count minus 1, so two cases are the minimum. Pairwise
  // loads are checked pair by pair further down, once the constant variables are out.
  if (!pairwise && listwise.count() < 2) {
    out.error = StatsFailureText(listwise.count() == 0 ? StatsStatus::NoCase : StatsStatus::OneCase, load);
    return false;
  }

  // The variables with more than one value.
  std::vector<int> dropped;
  for (int k = 1; k <= all; ++k) {
    bool single = false;
    // The polychoric choice comes first: its test uses the category tables whether missing values
    // are handled pairwise or listwise.
    if (poly) single = survey.tables.categories(k).constant();
    else if (pairwise) single = survey.pairwise.standardDeviation(k) == 0.0;
    else single = listwise.coDeviation(k, k) <= 0.0;
    (single ? dropped : out.kept).push_back(k);
  }
  std::vector<std::string> droppedNames;
  for (int k : dropped) droppedNames.push_back(load.varNames[k].str());
  out.notes += NoVarianceText(droppedNames);
  const int p = static_cast<int>(out.kept.size());
  if (p == 0) {
    out.error = cp("Keine Variable hat mehr als einen Wert. ");
    return false;
  }
  const auto n = static_cast<std::size_t>(p);
  auto var = [&](std::size_t i) { return out.kept[i]; };

  // Pair counts; a pair without two cases complete on both has no correlation.
  std::vector<long long> counts(n * n, listwise.count());
  // -1 means no pair seen yet. With a single kept variable it stays so, and the variable's own
  // count is used instead.
  long long smallest = -1;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) {
      if (pairwise) counts[i * n + j] = survey.pairwise.pairCount(var(i), var(j));
      if (i != j && (smallest < 0 || counts[i * n + j] < smallest)) smallest = counts[i * n + j];
    }
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      if (counts[i * n + j] < 2) {
        out.error = cp("Die Variablen ") + nameOf(load, var(i)) + " und " + nameOf(load, var(j)) +
                    (counts[i * n + j] == 0 ? cp(" haben keinen Fall, \\ der für beide gültig ist. ")
                                            : cp(" haben nur einen Fall, \\ der für beide gültig ist. "));
        return false;
      }
  if (smallest < 0) smallest = counts[0];

  // Pearson (or covariance) first, for every pair.
  const bool cov = covariance && !poly;
  std::vector<double> r(n * n, 0.0);
  const double nl = static_cast<double>(listwise.count());
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) {
      const int a = var(i), b = var(j);
      if (pairwise) {
        r[i * n + j] = cov ? survey.pairwise.covariance(a, b) : survey.pairwise.correlation(a, b);
      } else {
        // Example: a co-deviation of 6 with diagonals 9 and 16 gives the correlation 6 / 12 = 0.5;
        // with 5 cases the covariance is 6 / 4 = 1.5.
        const double c = listwise.coDeviation(a, b);
        r[i * n + j] = cov ? c / (nl - 1) : c / std::sqrt(listwise.coDeviation(a, a) * listwise.coDeviation(b, b));
      }
      // Sets the diagonal to exactly 1, free of rounding from the division.
      if (i == j && !cov) r[i * n + j] = 1.0;
    }

  // Polychoric for the pairs of ordinal variables.
  int ordinalVars = 0;
  long long pearsonPairs = 0;
  std::vector<int> nonOrdinal;
  if (poly) {
    OrdinalProblem problem;
    // One entry per kept variable, ordinal or not, so the positions in pairs index it directly. An
    // entry left empty marks a variable that is not ordinal.
    problem.counts.resize(n);
    std::vector<double> values;
    for (std::size_t i = 0; i < n; ++i) {
      if (!survey.tables.categories(var(i)).ordinal()) {
        nonOrdinal.push_back(var(i));
        continue;
      }
      ++ordinalVars;
      survey.tables.sortedCategories(var(i), values, problem.counts[i]);
    }
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = i + 1; j < n; ++j) {
        // Example: of three kept variables the second is not ordinal. Pairs (0,1) and (1,2) keep
        // Pearson and are counted, and only (0,2) gets a table.
        if (problem.counts[i].empty() || problem.counts[j].empty()) {
          ++pearsonPairs;
          continue;
        }
        problem.pairs.emplace_back(static_cast<int>(i), static_cast<int>(j));
        problem.tables.emplace_back();
        survey.tables.table(var(i), var(j), problem.tables.back());
      }
    OrdinalSolution solution;
    // Without an ordinal pair the estimator is not needed, so its absence is an error only here.
    if (!problem.pairs.empty()) {
      if (!estimators.polychoric) {
        out.error = cp("Polychorische Korrelationen sind hier nicht verfügbar. ");
        return false;
      }
      estimators.polychoric(problem, solution);
    }
    std::vector<std::string> limits;
    // rho and atLimit are read by pair number, so the estimator must fill both for every pair, in
    // the order of problem.pairs.
    for (std::size_t t = 0; t < problem.pairs.size(); ++t) {
      const auto i = static_cast<std::size_t>(problem.pairs[t].first), j = static_cast<std::size_t>(problem.pairs[t].second);
      // Both triangles are written to keep r symmetric.
      r[i * n + j] = r[j * n + i] = solution.rho[t];
      if (solution.atLimit[t]) limits.push_back(nameOf(load, var(i)) + "/" + nameOf(load, var(j)));
    }
    if (!nonOrdinal.empty())
      out.notes += cp(" Nicht ordinal (Pearson-Korrelationen in ") + std::to_string(pearsonPairs) + " Paaren): \\   " +
                   nameList(load, nonOrdinal) + " \\";
    if (!limits.empty()) {
      out.notes += cp(" Maximum bei ±1, auf ±0.9999 gesetzt: \\");
      for (std::size_t k = 0; k < limits.size() && k < 6; ++k) out.notes += "   " + limits[k] + " \\";
      if (limits.size() > 6) out.notes += "   ...\\";
    }
    if (covariance) out.notes += cp(" Polychorische Korrelationen: die Kovarianz-Option gilt nicht. \\");
  }

  bool smoothed = false;
  // Covariances are never smoothed, and an unset smooth function skips the step. Entries estimated
  // pair by pair need not form a positive definite matrix together.
  if (!cov && p > 1 && estimators.smooth) {
    double smallestEigen = 0.0, change = 0.0;
    smoothed = estimators.smooth(r, p, smallestEigen, change);
    if (smoothed)
      out.notes += cp(" Die Matrix war nicht positiv definit und wurde geglättet: \\   kleinster Eigenwert ") +
                   format("%.6g", smallestEigen) + cp(", größte Änderung ") + format("%.6g", change) + " \\";
  }

  // Into the staged load, compacted to the kept variables.
  const long long cases = pairwise ? HarmonicPairMean(counts, p) : listwise.count();
  // Built aside so that a failed allocation leaves load intact. Fields not set here keep their
  // defaults.
  RawLoad staged;
  staged.description = load.description;
  staged.varCount = p;
  for (std::size_t i = 0; i < n; ++i) {
    const int k = var(i);
    const int to = static_cast<int>(i) + 1;
    staged.varNames[to] = load.varNames[k];
    staged.varLabels[to] = load.varLabels[k];
    // Standard deviations come from the raw values even when the correlations are polychoric or
    // smoothed.
    staged.stdDevs[to] = pairwise ? survey.pairwise.standardDeviation(k)
                                  : std::sqrt(std::max(0.0, listwise.coDeviation(k, k)) / (nl - 1));
  }
  ClearMatrix(staged.corrMatrix);
  for (int k = 1; k <= p; ++k)
    if (!staged.corrMatrix.allocSlot(k, p)) {
      out.error = StatsFailureText(StatsStatus::OutOfMemory, load);
      return false;
    }
  for (int i = 1; i <= p; ++i)
    for (int j = 1; j <= p; ++j)
      staged.corrMatrix[i][j] = r[static_cast<std::size_t>(i - 1) * n + static_cast<std::size_t>(j - 1)];
  staged.validCases = cases;
  SourceMatrixInfo& info = staged.matrixInfo;
  info.survey = true;
  info.correlation = choices.correlation;
  info.missing = choices.missing;
  // Stays p × p and row-major over the kept variables, matching the compacted matrix.
  info.pairCounts = std::move(counts);
  info.smallestPairCount = smallest;
  info.smoothed = smoothed;
  info.summary = SurveySummary(choices, ordinalVars, pearsonPairs, smallest, cases);
  load = std::move(staged);
  return true;
}

}  // namespace zk::input
