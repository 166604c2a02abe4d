// Sums over the complete cases of a raw-data load: the count, Σx and Σxxᵀ, both taken about an
// origin (the first case) so that large means do not cancel away the digits of the variances.
// Cases are gathered in blocks and added as a symmetric rank-k update; raw_statistics turns the
// sums into standard deviations and correlations.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace zk::input {

class CaseSums {
 public:
  static constexpr int kDefaultBlockCases = 128;

  // Prepares empty sums for varCount variables. False when memory is exhausted (nothing is shown).
  bool start(int varCount, int blockCases = kDefaultBlockCases);

  // Takes c[0..varCount−1] as the origin instead of the first case (call after start, before
  // the first case).
  void fixOrigin(const double* c);

  // Adds one complete case x[1..varCount].
  void accumulateCase(const double* x);
  // One case of the file in its order: added when complete, counted as a row either way and
  // mixed into the fingerprint; `id` is the row's identifying text ("" without one).
  void takeCase(const double* x, bool complete, std::string_view id = {});
  // The same with only Σx and the diagonal of Σxxᵀ summed (so count, sumDev and the variances
  // hold, the co-deviations of two variables do not): for a load whose matrix comes from other
  // sums (pairwise deletion), which need not pay for the whole product.
  void countCase(const double* x, bool complete, std::string_view id = {});
  // Hands every case taken (its varCount values as read — a table reader's missing values NaN —,
  // whether it is complete, and its id) to `sink` in file order, so a re-read can number them by
  // row. Stays through start().
  using RowSink = std::function<void(const double* values, bool complete, std::string_view id)>;
  void setRowSink(RowSink sink) { rowSink_ = std::move(sink); }
  // Adds the cases still waiting in the block; call before reading the sums.
  void flush();
  // Hands every added case (varCount values) to `sink` as well, so a source read again can be
  // streamed on case by case; the cases themselves are never kept. Stays through start().
  void setCaseSink(std::function<void(const double* values)> sink) { sink_ = std::move(sink); }
  const std::function<void(const double*)>& caseSink() const { return sink_; }

  // Adds the sums of `other` (the same variables, both flushed, its own origin; its rows and
  // fingerprint too) as if its cases had been added here after ours: the deviations are shifted to our origin exactly as algebra
  // says, so the sums of the parts of a file, merged in file order, are those of the whole file
  // up to rounding, and the same bits whichever thread made each part.
  void merge(const CaseSums& other);

  std::int64_t count() const { return count_; }
  // The cases taken, complete or not, and a hash of their order, completeness and values: the
  // same file read again gives the same fingerprint, one with rows reordered another.
  std::int64_t rows() const { return rows_; }
  bool handsOnRows() const { return static_cast<bool>(rowSink_); }
  const RowSink& rowSink() const { return rowSink_; }
  std::uint64_t fingerprint() const { return fingerprint_; }
  int varCount() const { return vars_; }

  // After flush, for variables i, j in 1..varCount and the origin c (the first case):
  double origin(int i) const { return origin_[static_cast<std::size_t>(i - 1)]; }
  // Σ (x_i − c_i)
  double sumDev(int i) const { return sum1_[static_cast<std::size_t>(i - 1)]; }
  // Σ (x_i − c_i)(x_j − c_j)
  double sumDevProduct(int i, int j) const;
  // Σ (x_i − x̄_i)(x_j − x̄_j), the co-deviation; the same for every origin.
  double coDeviation(int i, int j) const;
  // Σ x_i and Σ x_i x_j about zero, as the debug display shows them.
  double sumX(int i) const;
  double sumXY(int i, int j) const;

 private:
  void takeRow(const double* x, bool complete, std::string_view id, bool sum);
  void addDiagonal(const double* x);

  int vars_ = 0;
  int stride_ = 0;  // vars_ rounded up to the kernel width; the pad columns stay 0
  int blockCases_ = 0;
  int filled_ = 0;
  bool originFixed_ = false;
  std::int64_t count_ = 0;
  std::int64_t rows_ = 0;
  std::uint64_t fingerprint_ = 0, fingerprintScale_ = 1;
  std::vector<double> origin_, sum1_;
  std::vector<double> sum2_;   // stride_ × stride_, upper triangle (j ≥ i) valid
  std::vector<double> block_;  // blockCases_ × stride_, one case per row, origin subtracted
  std::function<void(const double*)> sink_;
  RowSink rowSink_;
};

}  // namespace zk::input
