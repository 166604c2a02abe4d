// Sums over the complete cases of a raw-data load: the count, Σx and Σxxᵀ, both taken about an
// origin (the first case) so that large means do not cancel away the digits of the variances.
// Cases are gathered in blocks and added as a symmetric rank-k update; raw_statistics turns the
// sums into standard deviations and correlations.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace zk::input {

class CaseSums {
 public:
  static constexpr int kDefaultBlockCases = 128;

  // Prepares empty sums for varCount variables. False when memory is exhausted (nothing is shown).
  bool start(int varCount, int blockCases = kDefaultBlockCases);

  // Takes c[0..varCount−1] as the origin instead of the first case (call after start, before
  // the first case): chunks of one file summed about the same origin merge exactly.
  void fixOrigin(const double* c);
  // Adds the sums of another chunk (both flushed, same variables and origin).
  void merge(const CaseSums& other);

  // Adds one complete case x[1..varCount].
  void accumulateCase(const double* x);
  // Adds the cases still waiting in the block; call before reading the sums.
  void flush();
  // Hands every added case (varCount values) to `sink` as well, so a source read again can be
  // streamed on case by case; the cases themselves are never kept. Stays through start().
  void setCaseSink(std::function<void(const double* values)> sink) { sink_ = std::move(sink); }

  std::int64_t count() const { return count_; }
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
  int vars_ = 0;
  int stride_ = 0;  // vars_ rounded up to the kernel width; the pad columns stay 0
  int blockCases_ = 0;
  int filled_ = 0;
  bool originFixed_ = false;
  std::int64_t count_ = 0;
  std::vector<double> origin_, sum1_;
  std::vector<double> sum2_;   // stride_ × stride_, upper triangle (j ≥ i) valid
  std::vector<double> block_;  // blockCases_ × stride_, one case per row, origin subtracted
  std::function<void(const double*)> sink_;
};

}  // namespace zk::input
