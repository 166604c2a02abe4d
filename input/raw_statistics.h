// From case sums to what the analysis starts from: the sample standard deviations and the
// correlation matrix (or, on request, the covariance matrix). The sums come from case_sums; the
// readers (raw_pair, dbase_reader) call this after their last case, coordinates factors the result.
#pragma once

#include <string>

#include "input/case_sums.h"
#include "input/raw_load.h"

namespace zk::input {

// How a correlation cell is formed. Plain: co-deviation / √|devSq_i · devSq_j|, the pair reader's
// rule. Noted: NotedDivide(co-deviation, NotedSqrt(devSq_i · devSq_j)), the dBase reader's rule,
// which notes a "+++" message in load.cellNotes for each cell with a negative radicand or a zero
// divisor.
enum class CellRule { Plain, Noted };

enum class StatsStatus { Ok, NoCase, OneCase, OutOfMemory, NotFinite };

// Fills load.stdDevs[1..p], load.validCases and load.corrMatrix (allocated here) from the sums.
// Fewer than two complete cases give NoCase or OneCase and leave the matrix empty. Sums or
// statistics that overflowed (values of about 1e154 and more) give NotFinite with the first
// such variable in load.nonFiniteVar, and the matrix empty.
StatsStatus ComputeStatistics(const CaseSums& sums, bool covariance, CellRule rule, RawLoad& load);

// The square root and the division of the dBase rule: a problem is noted in `note` (the first
// one of a cell is kept, so a negative radicand is not reported as the division it causes) and
// the result is 0 (√0 for a negative radicand).
double NotedSqrt(double x, std::string& note);
double NotedDivide(double a, double b, std::string& note);

// The message for a failed statistics step ("" for Ok); NotFinite names load's variable.
std::string StatsFailureText(StatsStatus status, const RawLoad& load);

}  // namespace zk::input
