// What a raw-data load keeps of its cases besides the listwise sums, when the run asks for
// pairwise deletion or polychoric correlations: per variable the counts of its distinct values
// (whole numbers with at most ten of them make it ordinal), per pair of ordinal variables the
// contingency table, and per pair the Pearson sums over the cases complete on both. Memory is
// flat in the number of cases. Every part merges exactly with the same part of another chunk of
// the same file (counts add; sums add when both chunks share the origins). survey_load turns
// them into the load's matrix.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "dataset/table_choices.h"
#include "input/case_sums.h"

namespace zk::input {

constexpr int kMaxCategories = 10;

// The distinct values of one variable in the order they first came, with their counts; more
// than kMaxCategories of them, or a value that is not a whole number, make it not ordinal.
struct CategoryCounts {
  int count = 0;             // distinct values kept (at most kMaxCategories)
  bool overflow = false;     // a further distinct value came
  bool whole = true;         // every value was a whole number
  std::int64_t valid = 0;    // non-missing values
  double value[kMaxCategories] = {};
  std::int64_t n[kMaxCategories] = {};

  bool ordinal() const { return whole && !overflow && count >= 2; }
  bool constant() const { return !overflow && count <= 1; }
  // The index of v among the kept values, added when new; −1 when there is no room.
  int indexOf(double v);
};

// Per variable its categories, per pair of variables (i < j) a table of the categories'
// joint counts. Cases are collected in blocks of 4096 as one bit mask per variable and category;
// a table cell grows by the population count of the AND of two masks.
class PairTables {
 public:
  static constexpr int kBlockCases = 4096;

  bool start(int varCount, int threads = 1);  // false when memory is exhausted
  void addCase(const double* x);                 // x[1..varCount], NaN for a missing value
  // The waiting block into the tables (allocated at the first flush, so a chunk of fewer than
  // kBlockCases cases that is merged unflushed never holds tables of its own).
  bool flush();
  // Adds another chunk's counts, tables and waiting block; categories are matched by value, so
  // chunks merged in any order give the same counts. False when memory is exhausted.
  bool merge(const PairTables& other);

  int varCount() const { return vars_; }
  const CategoryCounts& categories(int i) const { return cats_[static_cast<std::size_t>(i - 1)]; }
  // The category values of variable i in ascending order and their counts.
  void sortedCategories(int i, std::vector<double>& values, std::vector<std::int64_t>& counts) const;
  // The table of i and j (i ≠ j) in ascending category order: rows the categories of i.
  void table(int i, int j, std::vector<std::int64_t>& out) const;

 private:
  std::int64_t* cells(int i, int j) {
    return &tables_[pairIndex(i, j) * static_cast<std::size_t>(kMaxCategories * kMaxCategories)];
  }
  const std::int64_t* cells(int i, int j) const {
    return &tables_[pairIndex(i, j) * static_cast<std::size_t>(kMaxCategories * kMaxCategories)];
  }
  std::size_t pairIndex(int i, int j) const;  // i < j, 1-based
  std::vector<int> ascendingOrder(int i) const;
  bool ensureTables();
  // Adds the popcounts of `from`'s waiting block to these tables, its categories mapped by map.
  void addBlock(const PairTables& from, const std::vector<std::array<int, kMaxCategories>>& map);

  int vars_ = 0, threads_ = 1, filled_ = 0;
  std::vector<CategoryCounts> cats_;
  std::vector<std::int64_t> tables_;    // pairs × 10 × 10, by order of first appearance
  std::vector<std::uint64_t> masks_;    // vars × 10 × 64 words of the waiting block
};

// Pearson sums over the cases complete on each pair, and each variable's own sums. Values are
// taken about an origin per variable (its first value, or one fixed beforehand), so that a
// missing value is a deviation of 0. Σ dᵢdⱼ is one block product over all cases; the sums of
// dᵢ and dᵢ² over the cases where j is missing, and the counts of cases missing both, are
// added case by case for the missing values only.
class PairwiseSums {
 public:
  bool start(int varCount);  // false when memory is exhausted
  // Fixes the origins (c[0..varCount−1]; a NaN leaves that one to the first value) before the
  // first case: chunks with the same origins merge by plain addition.
  void fixOrigins(const double* c);
  void addCase(const double* x);  // x[1..varCount], NaN for a missing value
  void flush();
  // Adds another chunk's sums (both flushed), shifted to these origins as algebra says.
  void merge(const PairwiseSums& other);

  int varCount() const { return vars_; }
  std::int64_t cases() const { return cases_; }
  // After flush, for i, j in 1..varCount:
  std::int64_t pairCount(int i, int j) const;
  // The Pearson correlation (covariance) over the cases complete on both; 0 when either has
  // no spread there or fewer than two cases are complete on both.
  double correlation(int i, int j) const;
  double covariance(int i, int j) const;
  // Count, Σ d and Σ d² of variable i's own values (d about its origin).
  std::int64_t validCount(int i) const { return valid_[static_cast<std::size_t>(i - 1)]; }
  double standardDeviation(int i) const;  // of its own values, n − 1; 0 below two values

 private:
  struct PairMoments {
    double n, sx, sy, sxx, syy, sxy;
  };
  PairMoments moments(int i, int j) const;
  std::size_t at(int i, int j) const {
    return static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(vars_) + static_cast<std::size_t>(j - 1);
  }

  int vars_ = 0;
  std::int64_t cases_ = 0;
  bool missingSeen_ = false;  // the correction sums below are not all zero
  std::vector<double> origin_;
  std::vector<char> hasOrigin_;
  std::vector<std::int64_t> valid_;
  std::vector<double> sum1_, sum2_;
  std::vector<double> devWhereMissing_, dev2WhereMissing_;  // [i][j]: over cases with j missing
  std::vector<std::int64_t> bothMissing_;                   // [i][j]
  CaseSums products_;                                       // Σ dᵢdⱼ, about the origin 0
  std::vector<double> productShift_;                        // [i][j]: added by merges of other origins
  std::vector<double> dev_;
  std::vector<int> missingList_;
};

// The parts a load feeds, by the run's choices: the tables for polychoric correlations (of the
// complete cases under listwise deletion, of every case under pairwise), the pairwise sums
// under pairwise deletion.
class SurveySums {
 public:
  bool start(int varCount, const TableChoices& choices, int threads = 1);
  void addCase(const double* x, bool complete);
  void flush();
  // The sums flushed, the tables' waiting block kept for the merge (a chunk of a threaded read).
  void flushKeepingBlock();
  bool merge(const SurveySums& other);  // false when memory is exhausted
  bool active() const { return tablesOn_ || pairwiseOn_; }
  bool tablesOn() const { return tablesOn_; }
  bool pairwiseOn() const { return pairwiseOn_; }
  std::int64_t casesAdded() const { return cases_; }

  PairTables tables;
  PairwiseSums pairwise;

 private:
  bool tablesOn_ = false, pairwiseOn_ = false;
  std::int64_t cases_ = 0;
};

// One case of a raw reader (x[1..varCount], NaN for a missing value): values equal to a code,
// and infinities, become missing; the case is complete when the reader says so (`complete`) and
// no value is missing. Complete cases go into `sums`, and every case into `survey` when it is
// active. Returns whether the case is complete.
bool TakeSurveyCase(double* x, int varCount, const std::vector<double>& codes, CaseSums& sums, SurveySums& survey,
                    bool complete = true, std::string_view id = {});

}  // namespace zk::input
