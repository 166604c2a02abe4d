// Case sums in blocks; see case_sums.h. The block update C += BᵀB (B: cases × variables) runs as
// 4 × 8 register tiles over the upper triangle of C, so the sums cost matrix-multiply time.
#include "input/case_sums.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace zk::input {

namespace {

// The fingerprint is the polynomial Σ wᵢ·Bⁿ⁻ⁱ (mod 2⁶⁴) over the words w of the rows in order,
// so the fingerprints of the parts of a file combine in file order: h(AB) = h(A)·Bⁿᴮ + h(B).
constexpr std::uint64_t kFingerprintBase = 0x9E3779B97F4A7C15ULL;

constexpr int kTileRows = 4;
constexpr int kTileCols = 8;

using Vec4 = double __attribute__((vector_size(32)));

// Where the processor offers it, a second copy of the update is built for AVX2 with FMA and
// chosen at load time; the results differ only by rounding.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define ZK_SUMS_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define ZK_SUMS_CLONES
#endif

// sum2[i][j] += Σ_k block[k][i] · block[k][j] for the tiles on and above the diagonal. The eight
// accumulators of a tile are named so that they stay in registers.
ZK_SUMS_CLONES
void addBlockProducts(const double* block, int rows, int stride, double* sum2) {
  const auto s = static_cast<std::size_t>(stride);
  for (int i0 = 0; i0 < stride; i0 += kTileRows) {
    for (int j0 = i0 - i0 % kTileCols; j0 < stride; j0 += kTileCols) {
      Vec4 a0 = {}, a1 = {}, b0 = {}, b1 = {}, c0 = {}, c1 = {}, d0 = {}, d1 = {};
      const double* row = block;
      for (int k = 0; k < rows; ++k, row += s) {
        Vec4 lo, hi;
        std::memcpy(&lo, row + j0, sizeof lo);
        std::memcpy(&hi, row + j0 + 4, sizeof hi);
        const double* x = row + i0;
        a0 += x[0] * lo;
        a1 += x[0] * hi;
        b0 += x[1] * lo;
        b1 += x[1] * hi;
        c0 += x[2] * lo;
        c1 += x[2] * hi;
        d0 += x[3] * lo;
        d1 += x[3] * hi;
      }
      const Vec4 acc[kTileRows][2] = {{a0, a1}, {b0, b1}, {c0, c1}, {d0, d1}};
      for (int a = 0; a < kTileRows; ++a) {
        double* c = sum2 + static_cast<std::size_t>(i0 + a) * s + static_cast<std::size_t>(j0);
        for (int h = 0; h < 2; ++h) {
          Vec4 old;
          std::memcpy(&old, c + 4 * h, sizeof old);
          old += acc[a][h];
          std::memcpy(c + 4 * h, &old, sizeof old);
        }
      }
    }
  }
}

}  // namespace

bool CaseSums::start(int varCount, int blockCases) {
  vars_ = varCount;
  stride_ = std::max(kTileCols, (varCount + kTileCols - 1) / kTileCols * kTileCols);
  blockCases_ = std::max(1, blockCases);
  filled_ = 0;
  count_ = 0;
  rows_ = 0;
  fingerprint_ = 0;
  fingerprintScale_ = 1;
  originFixed_ = false;
  try {
    const auto s = static_cast<std::size_t>(stride_);
    origin_.assign(static_cast<std::size_t>(varCount), 0.0);
    sum1_.assign(static_cast<std::size_t>(varCount), 0.0);
    sum2_.assign(s * s, 0.0);
    block_.assign(static_cast<std::size_t>(blockCases_) * s, 0.0);
  } catch (const std::bad_alloc&) {
    origin_.clear();
    sum1_.clear();
    sum2_.clear();
    block_.clear();
    vars_ = 0;
    return false;
  }
  return true;
}

void CaseSums::fixOrigin(const double* c) {
  for (int i = 0; i < vars_; ++i) origin_[static_cast<std::size_t>(i)] = c[i];
  originFixed_ = true;
}

void CaseSums::accumulateCase(const double* x) {
  if (count_ == 0 && filled_ == 0 && !originFixed_)
    for (int i = 0; i < vars_; ++i) origin_[static_cast<std::size_t>(i)] = x[i + 1];
  double* row = block_.data() + static_cast<std::size_t>(filled_) * static_cast<std::size_t>(stride_);
  for (int i = 0; i < vars_; ++i) row[i] = x[i + 1] - origin_[static_cast<std::size_t>(i)];
  if (sink_) sink_(x + 1);
  if (++filled_ == blockCases_) flush();
}

void CaseSums::takeCase(const double* x, bool complete, std::string_view id) { takeRow(x, complete, id, true); }

void CaseSums::countCase(const double* x, bool complete, std::string_view id) { takeRow(x, complete, id, false); }

void CaseSums::takeRow(const double* x, bool complete, std::string_view id, bool sum) {
  ++rows_;
  fingerprint_ = fingerprint_ * kFingerprintBase + (complete ? 1U : 2U);
  fingerprintScale_ *= kFingerprintBase;
  if (complete) {
    for (int i = 1; i <= vars_; ++i) {
      std::uint64_t bits = 0;
      std::memcpy(&bits, x + i, sizeof bits);
      fingerprint_ = fingerprint_ * kFingerprintBase + bits;
      fingerprintScale_ *= kFingerprintBase;
    }
    if (sum) {
      accumulateCase(x);
    } else {
      addDiagonal(x);
    }
  }
  if (rowSink_) rowSink_(x + 1, complete, id);
}

void CaseSums::addDiagonal(const double* x) {
  if (count_ == 0 && filled_ == 0 && !originFixed_)
    for (int i = 0; i < vars_; ++i) origin_[static_cast<std::size_t>(i)] = x[i + 1];
  const auto s = static_cast<std::size_t>(stride_);
  for (int i = 0; i < vars_; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const double d = x[i + 1] - origin_[u];
    sum1_[u] += d;
    sum2_[u * s + u] += d * d;
  }
  ++count_;
  if (sink_) sink_(x + 1);
}

void CaseSums::flush() {
  if (filled_ == 0) return;
  const auto s = static_cast<std::size_t>(stride_);
  for (int k = 0; k < filled_; ++k) {
    const double* row = block_.data() + static_cast<std::size_t>(k) * s;
    for (int i = 0; i < vars_; ++i) sum1_[static_cast<std::size_t>(i)] += row[i];
  }
  addBlockProducts(block_.data(), filled_, stride_, sum2_.data());
  count_ += filled_;
  filled_ = 0;
}

void CaseSums::merge(const CaseSums& other) {
  rows_ += other.rows_;
  fingerprint_ = fingerprint_ * other.fingerprintScale_ + other.fingerprint_;
  fingerprintScale_ *= other.fingerprintScale_;
  if (other.count_ == 0) return;
  if (count_ == 0) {
    origin_ = other.origin_;
    sum1_ = other.sum1_;
    sum2_ = other.sum2_;
    count_ = other.count_;
    return;
  }
  // Σ(x − c)(x − c)ᵀ = Σ(x − c')(x − c')ᵀ + d Σ(x − c')ᵀ + Σ(x − c') dᵀ + n d dᵀ with d = c' − c.
  const auto s = static_cast<std::size_t>(stride_);
  const double n = static_cast<double>(other.count_);
  for (int i = 0; i < vars_; ++i) {
    const auto ui = static_cast<std::size_t>(i);
    const double di = other.origin_[ui] - origin_[ui];
    for (int j = i; j < vars_; ++j) {
      const auto uj = static_cast<std::size_t>(j);
      const double dj = other.origin_[uj] - origin_[uj];
      sum2_[ui * s + uj] += other.sum2_[ui * s + uj] + di * other.sum1_[uj] + other.sum1_[ui] * dj + n * di * dj;
    }
  }
  for (int i = 0; i < vars_; ++i) {
    const auto ui = static_cast<std::size_t>(i);
    sum1_[ui] += other.sum1_[ui] + n * (other.origin_[ui] - origin_[ui]);
  }
  count_ += other.count_;
}

double CaseSums::sumDevProduct(int i, int j) const {
  if (j < i) std::swap(i, j);
  return sum2_[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(stride_) +
               static_cast<std::size_t>(j - 1)];
}

double CaseSums::coDeviation(int i, int j) const {
  if (count_ == 0) return 0.0;
  return sumDevProduct(i, j) - sumDev(i) * sumDev(j) / static_cast<double>(count_);
}

double CaseSums::sumX(int i) const { return sumDev(i) + static_cast<double>(count_) * origin(i); }

double CaseSums::sumXY(int i, int j) const {
  const double n = static_cast<double>(count_);
  return sumDevProduct(i, j) + origin(i) * sumDev(j) + origin(j) * sumDev(i) + n * origin(i) * origin(j);
}

}  // namespace zk::input
