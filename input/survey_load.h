// The matrix of a raw-data load under the run's table choices: from the listwise case sums and
// the pair tables and pairwise sums of pair_tables, the Pearson or polychoric correlations
// (pairs with a variable that is not ordinal keep Pearson), smoothed when not positive definite;
// the standard deviations, the pair counts and their harmonic mean as the N of the load; the
// variables with a single value dropped. The estimation steps come in as functions (the
// program hands in the numerics), so this file computes no statistic of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dataset/table_choices.h"
#include "input/case_sums.h"
#include "input/pair_tables.h"
#include "input/raw_load.h"
#include "input/raw_statistics.h"

namespace zk::input {

// The ordinal part of a load: per variable its category counts in ascending order (empty when
// not ordinal), per pair of ordinal variables (i < j, 0-based) its table.
struct OrdinalProblem {
  std::vector<std::vector<std::int64_t>> counts;
  std::vector<std::pair<int, int>> pairs;
  std::vector<std::vector<std::int64_t>> tables;
};
struct OrdinalSolution {
  std::vector<double> rho;    // per pair
  std::vector<char> atLimit;  // per pair: the maximum lay at ±1
};

struct SurveyEstimators {
  std::function<void(const OrdinalProblem&, OrdinalSolution&)> polychoric;
  // Smooths r (p × p) when it is not positive definite: true when it did, with the smallest
  // eigenvalue before and the largest change of any element.
  std::function<bool(std::vector<double>& r, int p, double& smallest, double& change)> smooth;
};

struct SurveyOutcome {
  std::string error;        // why the load is refused (CP437); empty on success
  std::vector<int> kept;    // the variables kept (1-based, of those read)
  std::string notes;        // dropped variables, Pearson pairs, pairs at ±1, smoothing (CP437)
};

// Forms load's matrix, standard deviations and case count from the sums (after their flush)
// for the variables load names (varCount, names and labels of all read; compacted to those
// kept). With `covariance` the Pearson part gives covariances (polychoric loads ignore it).
// False with out.error when the load must be refused: no variable with two values, a pair with
// no case complete on both, fewer than two cases.
bool FormSurveyMatrix(const CaseSums& listwise, const SurveySums& survey, const TableChoices& choices,
                      bool covariance, const SurveyEstimators& estimators, RawLoad& load, SurveyOutcome& out);

// What a raw reader is given besides its file: the run's choices, the estimation steps, and
// the threads the pair tables and estimates may use. The default is listwise Pearson.
struct RawChoices {
  TableChoices table;
  SurveyEstimators estimators;
  int threads = 1;
};

// The statistics step every raw reader ends with: listwise Pearson (ComputeStatistics with
// `rule`) when the choices ask for nothing more, FormSurveyMatrix otherwise. False with
// out.error (CP437) on failure; the codes used are recorded in load.matrixInfo either way.
bool FormLoadStatistics(const CaseSums& sums, const SurveySums& survey, const RawChoices& raw, bool covariance,
                        CellRule rule, RawLoad& load, SurveyOutcome& out);

// "Korrelationen: polychorisch (25 ordinale Variablen, 0 Pearson-Paare);\ fehlende Werte: paarweise
// (kleinste Paarzahl 2739, harmonisches Mittel 2761)" — the closing message's account (CP437).
std::string SurveySummary(const TableChoices& choices, int ordinalVars, long long pearsonPairs, long long smallestPair,
                          long long cases);

// The closing message's account of a formed load: its summary line and a line break, or ""
// when the load was listwise Pearson.
std::string ClosingAccount(const RawLoad& load);

// The harmonic mean of the counts of the pairs i < j (p × p, row-major), rounded; the single
// count when p = 1.
long long HarmonicPairMean(const std::vector<long long>& counts, int p);

}  // namespace zk::input
