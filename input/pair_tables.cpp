// The per-variable counts, pair tables and pairwise sums of a load; see pair_tables.h.
#include "input/pair_tables.h"

#include <algorithm>
#include <array>
#include <limits>
#include <bit>
#include <cmath>
#include <new>
#include <numeric>

#include "platform/parallel.h"

namespace zk::input {

namespace {

// Accumulates case by case the joint category counts and the origin-centred sums from which
// pairwise correlations are formed, in chunks that can be merged. A case enters through
// TakeSurveyCase, which turns codes and infinities into NaN before SurveySums passes it to the
// tables and the pairwise sums. Both parts hold work back until flush, so results are read after
// it. Merging first reconciles what differs between chunks, category numbering in the tables and
// origins in the sums, and then adds.
constexpr int kWords = PairTables::kBlockCases / 64;
constexpr std::size_t kCells = static_cast<std::size_t>(kMaxCategories) * kMaxCategories;

// Weaker than ordinal(): a variable with one category so far still gets its table cells filled,
// because a later block or a merged chunk may bring the second category.
bool usable(const CategoryCounts& c) { return c.whole && !c.overflow; }

}  // namespace

// Kept values stay at their index for good, since masks and table cells are addressed by it. A new
// value starts with n = 0 and the caller does the counting. NaN must be filtered out beforehand:
// it equals nothing, so each one would take a new slot.
int CategoryCounts::indexOf(double v) {
  for (int a = 0; a < count; ++a)
    if (value[a] == v) return a;
  // Values already kept are still found after an overflow; only a further distinct one gets −1,
  // and the flag then keeps the variable out of the tables.
  if (count == kMaxCategories) {
    overflow = true;
    return -1;
  }
  value[count] = v;
  n[count] = 0;
  return count++;
}

bool PairTables::start(int varCount, int threads) {
  vars_ = varCount;
  threads_ = std::max(1, threads);
  filled_ = 0;
  try {
    const auto p = static_cast<std::size_t>(varCount);
    cats_.assign(p, CategoryCounts());
    tables_.clear();
    masks_.assign(p * kMaxCategories * kWords, 0);
  } catch (const std::bad_alloc&) {
    cats_.clear();
    tables_.clear();
    masks_.clear();
    vars_ = 0;
    return false;
  }
  return true;
}

bool PairTables::ensureTables() {
  if (!tables_.empty() || vars_ < 2) return true;
  const auto p = static_cast<std::size_t>(vars_);
  try {
    // One square of kCells counts for each pair i < j: 4 variables give 4 · 3 / 2 = 6 pairs and so
    // 600 cells.
    tables_.assign(p * (p - 1) / 2 * kCells, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Numbers the pairs row by row through the upper triangle. With 4 variables, (1,2), (1,3), (1,4)
// get 0, 1, 2; for (2,3) a = 1 and b = 2 give 1 · (8 − 1 − 1) / 2 + 0 = 3, and (3,4) gets 5. With
// i ≥ j the result would be wrong, so callers order the pair first.
std::size_t PairTables::pairIndex(int i, int j) const {
  const auto a = static_cast<std::size_t>(i - 1), b = static_cast<std::size_t>(j - 1);
  const auto p = static_cast<std::size_t>(vars_);
  return a * (2 * p - a - 1) / 2 + (b - a - 1);
}

void PairTables::addCase(const double* x) {
  // The case's position in the block picks one bit, the same in the masks of all variables, which
  // is what lets an AND of two masks find the cases sharing two categories. Case 130 of a block
  // (from 0) is bit 2 of word 2.
  const std::size_t word = static_cast<std::size_t>(filled_ / 64);
  const std::uint64_t bit = std::uint64_t{1} << (filled_ % 64);
  for (int i = 1; i <= vars_; ++i) {
    const double v = x[i];
    if (std::isnan(v)) continue;
    CategoryCounts& c = cats_[static_cast<std::size_t>(i - 1)];
    ++c.valid;
    if (v != std::floor(v)) c.whole = false;
    const int a = c.indexOf(v);
    // A value without a slot leaves no bit, yet it has been counted in valid, so after an overflow
    // the n no longer add up to valid.
    if (a < 0) continue;
    ++c.n[a];
    masks_[(static_cast<std::size_t>(i - 1) * kMaxCategories + static_cast<std::size_t>(a)) * kWords + word] |= bit;
  }
  // The position advances even when values are missing; a missing value simply has its bit set in
  // none of the variable's masks.
  if (++filled_ == kBlockCases) flush();
}

void PairTables::addBlock(const PairTables& from, const std::vector<std::array<int, kMaxCategories>>& map) {
  // Rounded up so that a partly filled last word is included: 100 cases need (100 + 63) / 64 = 2
  // words.
  const int words = (from.filled_ + 63) / 64;
  auto mask = [&](int i, int a) {
    return &from.masks_[(static_cast<std::size_t>(i - 1) * kMaxCategories + static_cast<std::size_t>(a)) * kWords];
  };
  // Rows 1 … vars_ − 1 on up to threads_ threads; each row writes only its own tables.
  platform::ParallelFor(vars_ - 1, threads_, [&](int row) {
    const int i = row + 1;
    const CategoryCounts& ci = cats_[static_cast<std::size_t>(i - 1)];
    const int ki = from.cats_[static_cast<std::size_t>(i - 1)].count;
    // Tested on the receiving side, whose flags already include those of the other chunk when
    // merge calls. This also keeps a −1 in map from being used as a cell index, since a category
    // without room sets overflow.
    if (!usable(ci)) return;
    const auto& mi = map[static_cast<std::size_t>(i - 1)];
    for (int j = i + 1; j <= vars_; ++j) {
      const CategoryCounts& cj = cats_[static_cast<std::size_t>(j - 1)];
      if (!usable(cj)) continue;
      const int kj = from.cats_[static_cast<std::size_t>(j - 1)].count;
      const auto& mj = map[static_cast<std::size_t>(j - 1)];
      std::int64_t* t = cells(i, j);
      for (int a = 0; a < ki; ++a) {
        const std::uint64_t* ma = mask(i, a);
        for (int b = 0; b < kj; ++b) {
          const std::uint64_t* mb = mask(j, b);
          std::int64_t n = 0;
          for (int w = 0; w < words; ++w) n += std::popcount(ma[w] & mb[w]);
          // The masks are numbered as in `from`, the cells as here, so both indices go through the
          // map before the count is added.
          t[mi[static_cast<std::size_t>(a)] * kMaxCategories + mj[static_cast<std::size_t>(b)]] += n;
        }
      }
    }
  });
}

bool PairTables::flush() {
  if (filled_ == 0) return true;
  if (!ensureTables()) return false;
  // The block and the tables of one object share their category numbering, so each category maps
  // to itself.
  std::vector<std::array<int, kMaxCategories>> identity(static_cast<std::size_t>(vars_));
  for (auto& m : identity)
    for (int a = 0; a < kMaxCategories; ++a) m[static_cast<std::size_t>(a)] = a;
  addBlock(*this, identity);
  const int words = (filled_ + 63) / 64;
  // addCase only ever sets bits, so the words used must be zero before the next block; words
  // beyond them were never touched.
  for (int i = 1; i <= vars_; ++i)
    for (int a = 0; a < kMaxCategories; ++a)
      std::fill_n(&masks_[(static_cast<std::size_t>(i - 1) * kMaxCategories + static_cast<std::size_t>(a)) * kWords],
                  words, 0);
  filled_ = 0;
  return true;
}

// Works in two stages: the categories of all variables are matched first, extending these lists
// where needed, and only then are cells added, because a cell needs the final map and flags of
// both its variables. This object's own waiting block stays valid, as existing indices do not
// move.
bool PairTables::merge(const PairTables& other) {
  if (!ensureTables()) return false;
  std::vector<std::array<int, kMaxCategories>> map(static_cast<std::size_t>(vars_));
  for (int i = 1; i <= vars_; ++i) {
    CategoryCounts& mine = cats_[static_cast<std::size_t>(i - 1)];
    const CategoryCounts& theirs = other.cats_[static_cast<std::size_t>(i - 1)];
    mine.valid += theirs.valid;
    mine.whole = mine.whole && theirs.whole;
    mine.overflow = mine.overflow || theirs.overflow;
    for (int a = 0; a < theirs.count; ++a) {
      // With values 1, 3 here and 3, 2 there, their index 0 maps to 1, and their 2 is appended and
      // maps to 2.
      const int to = mine.indexOf(theirs.value[a]);
      map[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(a)] = to;
      if (to >= 0) mine.n[to] += theirs.n[a];
    }
  }
  if (other.filled_ > 0) addBlock(other, map);
  // A chunk that was never flushed has its cases in the waiting block alone, which has just been
  // added.
  if (other.tables_.empty()) return true;
  for (int i = 1; i < vars_; ++i)
    for (int j = i + 1; j <= vars_; ++j) {
      const CategoryCounts& ci = cats_[static_cast<std::size_t>(i - 1)];
      const CategoryCounts& cj = cats_[static_cast<std::size_t>(j - 1)];
      if (!usable(ci) || !usable(cj)) continue;
      std::int64_t* t = cells(i, j);
      const std::int64_t* u = other.cells(i, j);
      for (int a = 0; a < other.cats_[static_cast<std::size_t>(i - 1)].count; ++a)
        for (int b = 0; b < other.cats_[static_cast<std::size_t>(j - 1)].count; ++b)
          t[map[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(a)] * kMaxCategories +
            map[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(b)]] += u[a * kMaxCategories + b];
    }
  return true;
}

// Sorts indices, not values, so the result can address both the counts and the table cells: values
// 3, 1, 2 give the order 1, 2, 0.
std::vector<int> PairTables::ascendingOrder(int i) const {
  const CategoryCounts& c = categories(i);
  std::vector<int> order(static_cast<std::size_t>(c.count));
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int a, int b) { return c.value[a] < c.value[b]; });
  return order;
}

void PairTables::sortedCategories(int i, std::vector<double>& values, std::vector<std::int64_t>& counts) const {
  const CategoryCounts& c = categories(i);
  values.clear();
  counts.clear();
  for (int a : ascendingOrder(i)) {
    values.push_back(c.value[a]);
    counts.push_back(c.n[a]);
  }
}

// Cases still in the waiting block are not included. Without tables the result is all zeros but
// has its full size.
void PairTables::table(int i, int j, std::vector<std::int64_t>& out) const {
  const std::vector<int> oi = ascendingOrder(i), oj = ascendingOrder(j);
  const std::size_t ki = oi.size(), kj = oj.size();
  out.assign(ki * kj, 0);
  if (tables_.empty()) return;
  // Only pairs with i < j are stored, so for i > j the stored table is read transposed.
  const bool swapped = i > j;
  const std::int64_t* t = swapped ? cells(j, i) : cells(i, j);
  for (std::size_t a = 0; a < ki; ++a)
    for (std::size_t b = 0; b < kj; ++b)
      out[a * kj + b] = swapped ? t[oj[b] * kMaxCategories + oi[a]] : t[oi[a] * kMaxCategories + oj[b]];
}

bool PairwiseSums::start(int varCount) {
  vars_ = varCount;
  cases_ = 0;
  missingSeen_ = false;
  try {
    const auto p = static_cast<std::size_t>(varCount);
    origin_.assign(p, 0.0);
    hasOrigin_.assign(p, 0);
    valid_.assign(p, 0);
    sum1_.assign(p, 0.0);
    sum2_.assign(p, 0.0);
    devWhereMissing_.assign(p * p, 0.0);
    dev2WhereMissing_.assign(p * p, 0.0);
    bothMissing_.assign(p * p, 0);
    productShift_.assign(p * p, 0.0);
    dev_.assign(p + 1, 0.0);
    missingList_.reserve(p);
    // Thrown so that a failure here takes the same way out as a failed allocation above.
    if (!products_.start(varCount)) throw std::bad_alloc();
  } catch (const std::bad_alloc&) {
    vars_ = 0;
    return false;
  }
  const std::vector<double> zero(static_cast<std::size_t>(varCount), 0.0);
  // The products receive deviations, already centred here, so their own origin is fixed at 0. Any
  // other origin would stop a missing value, passed as 0, from contributing nothing.
  products_.fixOrigin(zero.data());
  return true;
}

void PairwiseSums::fixOrigins(const double* c) {
  for (int i = 0; i < vars_; ++i) {
    if (std::isnan(c[i])) continue;
    origin_[static_cast<std::size_t>(i)] = c[i];
    hasOrigin_[static_cast<std::size_t>(i)] = 1;
  }
}

// Each case goes into the sums as if complete, with deviation 0 for a missing value; what a pair
// must leave out again is recorded apart, at a cost that grows with the number of missing values.
void PairwiseSums::addCase(const double* x) {
  ++cases_;
  missingList_.clear();
  for (int i = 1; i <= vars_; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    const double v = x[i];
    if (std::isnan(v)) {
      missingList_.push_back(i);
      dev_[static_cast<std::size_t>(i)] = 0.0;
      continue;
    }
    // The first value becomes the origin unless one was fixed, so its own deviation is 0.
    if (!hasOrigin_[k]) {
      origin_[k] = v;
      hasOrigin_[k] = 1;
    }
    const double d = v - origin_[k];
    dev_[static_cast<std::size_t>(i)] = d;
    ++valid_[k];
    sum1_[k] += d;
    sum2_[k] += d * d;
  }
  products_.accumulateCase(dev_.data());
  if (!missingList_.empty()) missingSeen_ = true;
  // Row j of the correction sums: over the cases with j missing (a missing i adds 0).
  const auto p = static_cast<std::size_t>(vars_);
  for (int j : missingList_) {
    double* s1 = &devWhereMissing_[static_cast<std::size_t>(j - 1) * p];
    double* s2 = &dev2WhereMissing_[static_cast<std::size_t>(j - 1) * p];
    const double* d = dev_.data() + 1;
    for (std::size_t i = 0; i < p; ++i) {
      s1[i] += d[i];
      s2[i] += d[i] * d[i];
    }
    // k runs over j as well, so the diagonal holds the number of cases with j missing.
    for (int k : missingList_) ++bothMissing_[at(j, k)];
  }
}

void PairwiseSums::flush() { products_.flush(); }

// With the other chunk's deviations e about its origin c' and s = c' − c, ours are e + s:
//   Σ(e + s) = Σe + n s,  Σ(e + s)² = Σe² + 2sΣe + n s²,
// each over the cases it is taken over (a variable's own values, those with j missing, those
// complete on a pair), whose counts the other chunk holds.
void PairwiseSums::merge(const PairwiseSums& other) {
  const auto p = static_cast<std::size_t>(vars_);
  std::vector<double> shift(p, 0.0);
  for (std::size_t i = 0; i < p; ++i) {
    if (!other.hasOrigin_[i]) continue;  // no value there: all its sums are 0
    // Taking over the other origin before any value has been added here makes the shift 0.
    if (!hasOrigin_[i]) {
      origin_[i] = other.origin_[i];
      hasOrigin_[i] = 1;
    }
    shift[i] = other.origin_[i] - origin_[i];
  }
  const bool shifted = std::any_of(shift.begin(), shift.end(), [](double s) { return s != 0.0; });
  std::vector<double> otherMissing(p);
  for (std::size_t j = 0; j < p; ++j) otherMissing[j] = static_cast<double>(other.cases_ - other.valid_[j]);
  if (other.missingSeen_) {
    missingSeen_ = true;
    for (std::size_t j = 0; j < p; ++j) {
      const std::size_t row = j * p;  // over the cases with j missing, of each variable i
      for (std::size_t i = 0; i < p; ++i) {
        // Cases with j missing but i present, the only ones whose deviation of i moves by s; where
        // i is missing too it stays 0.
        const double n = otherMissing[j] - static_cast<double>(other.bothMissing_[row + i]);
        const double s = shift[i], e = other.devWhereMissing_[row + i];
        devWhereMissing_[row + i] += e + n * s;
        dev2WhereMissing_[row + i] += other.dev2WhereMissing_[row + i] + 2 * s * e + n * s * s;
      }
    }
    for (std::size_t k = 0; k < bothMissing_.size(); ++k) bothMissing_[k] += other.bothMissing_[k];
  }
  // The pair (a, b) holds n = cases − missing_a − missing_b + both missing cases (a = b too).
  const double cases = static_cast<double>(other.cases_);
  // With equal origins the cross terms vanish, so plain addition is enough.
  for (std::size_t a = 0; a < p && !shifted; ++a)
    for (std::size_t b = 0; b < p; ++b) productShift_[a * p + b] += other.productShift_[a * p + b];
  for (std::size_t a = 0; a < p && shifted; ++a) {
    const std::size_t row = a * p;
    for (std::size_t b = 0; b < p; ++b) {
      const bool gaps = other.missingSeen_;
      // With 10 cases, 2 missing a, 3 missing b and 1 missing both, n = 10 − 2 − 3 + 1 = 6.
      const double n = cases - otherMissing[a] - otherMissing[b] + (gaps ? static_cast<double>(other.bothMissing_[row + b]) : 0.0);
      const double ea = other.sum1_[a] - (gaps ? other.devWhereMissing_[b * p + a] : 0.0);  // Σe_a over the pair
      const double eb = other.sum1_[b] - (gaps ? other.devWhereMissing_[row + b] : 0.0);
      productShift_[row + b] += other.productShift_[row + b] + shift[a] * eb + shift[b] * ea + n * shift[a] * shift[b];
    }
  }
  for (std::size_t i = 0; i < p; ++i) {
    const double n = static_cast<double>(other.valid_[i]), s = shift[i];
    // Other origin 5 with values 5 and 7 has Σe = 2 and Σe² = 4. About origin 3, s = 2 gives 4 + 2
    // · 2 · 2 + 2 · 4 = 20 and Σ = 2 + 2 · 2 = 6, as the deviations 2 and 4 do.
    sum2_[i] += other.sum2_[i] + 2 * s * other.sum1_[i] + n * s * s;
    sum1_[i] += other.sum1_[i] + n * s;
    valid_[i] += other.valid_[i];
  }
  cases_ += other.cases_;
  products_.merge(other.products_);
}

std::int64_t PairwiseSums::pairCount(int i, int j) const {
  if (i == j) return valid_[static_cast<std::size_t>(i - 1)];
  const std::int64_t missI = cases_ - valid_[static_cast<std::size_t>(i - 1)];
  const std::int64_t missJ = cases_ - valid_[static_cast<std::size_t>(j - 1)];
  // Cases missing both were subtracted twice, so they are added back once.
  return cases_ - missI - missJ + bothMissing_[at(i, j)];
}

// Takes each variable's full sums and subtracts the part from cases where the partner is missing;
// the row of the correction sums is the missing variable, the column the one summed. The cross
// product needs no such correction, as a missing value made its term 0.
PairwiseSums::PairMoments PairwiseSums::moments(int i, int j) const {
  const auto a = static_cast<std::size_t>(i - 1), b = static_cast<std::size_t>(j - 1);
  PairMoments m{};
  m.n = static_cast<double>(pairCount(i, j));
  m.sx = sum1_[a] - devWhereMissing_[at(j, i)];
  m.sxx = sum2_[a] - dev2WhereMissing_[at(j, i)];
  m.sy = sum1_[b] - devWhereMissing_[at(i, j)];
  m.syy = sum2_[b] - dev2WhereMissing_[at(i, j)];
  m.sxy = products_.sumDevProduct(i, j) + productShift_[at(i, j)];
  return m;
}

double PairwiseSums::correlation(int i, int j) const {
  const PairMoments m = moments(i, j);
  if (m.n < 2) return 0.0;
  const double cxy = m.sxy - m.sx * m.sy / m.n;
  const double cxx = m.sxx - m.sx * m.sx / m.n, cyy = m.syy - m.sy * m.sy / m.n;
  // Written as negated comparisons so that a NaN spread also gives 0. The test precedes the
  // diagonal case, so a constant variable has 0, not 1, with itself.
  if (!(cxx > 0) || !(cyy > 0)) return 0.0;
  if (i == j) return 1.0;
  return cxy / std::sqrt(cxx * cyy);
}

double PairwiseSums::covariance(int i, int j) const {
  const PairMoments m = moments(i, j);
  if (m.n < 2) return 0.0;
  return (m.sxy - m.sx * m.sy / m.n) / (m.n - 1);
}

double PairwiseSums::standardDeviation(int i) const {
  const auto k = static_cast<std::size_t>(i - 1);
  const double n = static_cast<double>(valid_[k]);
  if (n < 2) return 0.0;
  // The origin cancels out: 2, 4, 6 about 2 give sums 6 and 20, so (20 − 36 / 3) / 2 = 4 and a
  // deviation of 2. Rounding can leave v slightly below 0, hence the check before the root.
  const double v = (sum2_[k] - sum1_[k] * sum1_[k] / n) / (n - 1);
  return v > 0 ? std::sqrt(v) : 0.0;
}

bool SurveySums::start(int varCount, const TableChoices& choices, int threads) {
  tablesOn_ = choices.correlation == CorrelationKind::Polychoric;
  pairwiseOn_ = choices.missing == MissingHandling::Pairwise;
  cases_ = 0;
  if (tablesOn_ && !tables.start(varCount, threads)) return false;
  if (pairwiseOn_ && !pairwise.start(varCount)) return false;
  return true;
}

void SurveySums::addCase(const double* x, bool complete) {
  if (pairwiseOn_) pairwise.addCase(x);
  // Listwise, an incomplete case reaches neither the tables nor cases_; pairwise, all cases go on,
  // so cases_ then counts incomplete ones too.
  if (!pairwiseOn_ && !complete) return;
  ++cases_;
  if (tablesOn_) tables.addCase(x);
}

void SurveySums::flush() {
  if (tablesOn_) tables.flush();
  if (pairwiseOn_) pairwise.flush();
}

void SurveySums::flushKeepingBlock() {
  if (pairwiseOn_) pairwise.flush();
}

bool SurveySums::merge(const SurveySums& other) {
  // Both chunks are expected to have been started with the same choices; a part is merged only
  // when it is on in both.
  cases_ += other.cases_;
  if (pairwiseOn_ && other.pairwiseOn_) pairwise.merge(other.pairwise);
  if (tablesOn_ && other.tablesOn_) return tables.merge(other.tables);
  return true;
}

bool TakeSurveyCase(double* x, int varCount, const std::vector<double>& codes, CaseSums& sums, SurveySums& survey,
                    bool complete, std::string_view id) {
  for (int i = 1; i <= varCount; ++i) {
    double& v = x[i];
    // x is changed in place, so the sums and the tables below see the same NaN for a missing
    // value, whichever way it was marked.
    if (!std::isfinite(v)) {
      v = std::numeric_limits<double>::quiet_NaN();
      complete = false;
      continue;
    }
    for (double code : codes)
      if (v == code) {
        v = std::numeric_limits<double>::quiet_NaN();
        complete = false;
        break;
      }
  }
  // Under pairwise deletion the pairwise sums are the matrix: the complete cases are only counted.
  if (survey.pairwiseOn()) sums.countCase(x, complete, id);
  else sums.takeCase(x, complete, id);
  if (survey.active()) survey.addCase(x, complete);
  return complete;
}

}  // namespace zk::input
