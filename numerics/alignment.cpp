// Column alignment by congruence; see alignment.h.
#include "numerics/alignment.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace zk::numerics {

namespace {

constexpr int kLargestEnumerated = 8;  // 8! = 40 320 permutations

}  // namespace

std::vector<double> ColumnCongruence(const std::vector<double>& a, const std::vector<double>& b, int p, int ka, int kb) {
  // One pass over the rows gathers the cross products in c and the squared column lengths in na
  // and nb; the division follows once they are complete.
  const auto uka = static_cast<std::size_t>(ka), ukb = static_cast<std::size_t>(kb);
  std::vector<double> c(uka * ukb, 0.0), na(uka, 0.0), nb(ukb, 0.0);
  for (int v = 0; v < p; ++v) {
    const double* ra = &a[static_cast<std::size_t>(v) * uka];
    const double* rb = &b[static_cast<std::size_t>(v) * ukb];
    for (std::size_t i = 0; i < uka; ++i) {
      na[i] += ra[i] * ra[i];
      for (std::size_t j = 0; j < ukb; ++j) c[i * ukb + j] += ra[i] * rb[j];
    }
    for (std::size_t j = 0; j < ukb; ++j) nb[j] += rb[j] * rb[j];
  }
  for (std::size_t i = 0; i < uka; ++i)
    for (std::size_t j = 0; j < ukb; ++j) {
      const double d = std::sqrt(na[i] * nb[j]);
      // A column of zeros has no direction; its congruence is set to 0 instead of dividing 0 by 0.
      c[i * ukb + j] = d > 0.0 ? c[i * ukb + j] / d : 0.0;
    }
  return c;
}

std::vector<int> MinimumCostAssignment(const std::vector<double>& cost, int k) {
  // The shortest augmenting path form of the Hungarian method with potentials u (rows), v
  // (columns); rows and columns 1-based, column 0 the free start.
  const auto n = static_cast<std::size_t>(k);
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> u(n + 1, 0.0), v(n + 1, 0.0);
  // rowOf[j] is the row that holds column j, 0 while the column is free; way[j] is the column from
  // which the search reached j.
  std::vector<std::size_t> rowOf(n + 1, 0), way(n + 1, 0);
  for (std::size_t i = 1; i <= n; ++i) {
    // The new row is parked in column 0, so the search can start from it as from any column that
    // is already taken.
    rowOf[0] = i;
    std::size_t j0 = 0;
    std::vector<double> least(n + 1, inf);
    std::vector<bool> used(n + 1, false);
    // Each pass adds the cheapest column not yet reached to the search tree, until that column is
    // free.
    do {
      used[j0] = true;
      const std::size_t i0 = rowOf[j0];
      double delta = inf;
      std::size_t j1 = 0;
      for (std::size_t j = 1; j <= n; ++j) {
        if (used[j]) continue;
        const double reduced = cost[(i0 - 1) * n + (j - 1)] - u[i0] - v[j];
        if (reduced < least[j]) {
          least[j] = reduced;
          way[j] = j0;
        }
        if (least[j] < delta) {
          delta = least[j];
          j1 = j;
        }
      }
      // Shifting the potentials by delta keeps the reduced costs of the tree's edges at zero and
      // the others from going negative, which the next pass relies on.
      for (std::size_t j = 0; j <= n; ++j) {
        if (used[j]) {
          u[rowOf[j]] += delta;
          v[j] -= delta;
        } else {
          least[j] -= delta;
        }
      }
      j0 = j1;
    } while (rowOf[j0] != 0);
    // Walks back along way, handing each column the row of the column before it. With costs 4 1 /
    // 2 0, row 1 first takes column 2; row 2 then finds column 1 at cost 2, so the result is {1,
    // 0} with total 3 instead of 4.
    do {
      const std::size_t j1 = way[j0];
      rowOf[j0] = rowOf[j1];
      j0 = j1;
    } while (j0 != 0);
  }
  std::vector<int> column(n, 0);
  // After n passes each column from 1 to n holds a row, so inverting rowOf fills the whole result,
  // now counted from 0.
  for (std::size_t j = 1; j <= n; ++j) column[rowOf[j] - 1] = static_cast<int>(j - 1);
  return column;
}

ColumnAlignment AlignColumns(const std::vector<double>& reference, const std::vector<double>& solution, int p, int k) {
  const std::vector<double> c = ColumnCongruence(reference, solution, p, k, k);
  const auto uk = static_cast<std::size_t>(k);
  ColumnAlignment out;
  out.from.resize(uk);
  if (k <= kLargestEnumerated) {
    std::vector<int> perm(uk);
    std::iota(perm.begin(), perm.end(), 0);
    // Any sum of absolute values beats −1, so `from` is set even when all congruences are 0. The
    // search starts at the identity and only a larger sum replaces the best, so a tie keeps the
    // earlier permutation.
    double best = -1.0;
    do {
      double sum = 0.0;
      for (std::size_t j = 0; j < uk; ++j) sum += std::fabs(c[j * uk + static_cast<std::size_t>(perm[j])]);
      if (sum > best) {
        best = sum;
        out.from = perm;
      }
    } while (std::next_permutation(perm.begin(), perm.end()));
  } else {
    std::vector<double> cost(uk * uk);
    // The assignment seeks the least cost, so the absolute congruences go in negated.
    for (std::size_t e = 0; e < cost.size(); ++e) cost[e] = -std::fabs(c[e]);
    out.from = MinimumCostAssignment(cost, k);
  }
  out.sign.resize(uk);
  out.congruence = 0.0;
  for (std::size_t j = 0; j < uk; ++j) {
    const double cj = c[j * uk + static_cast<std::size_t>(out.from[j])];
    // The sign makes the matched congruence positive; a congruence of exactly 0 keeps the column
    // as it is.
    out.sign[j] = cj < 0.0 ? -1.0 : 1.0;
    out.congruence += std::fabs(cj);
  }
  return out;
}

void ApplyAlignment(const ColumnAlignment& alignment, std::vector<double>& loadings, int p, std::vector<double>& phi) {
  const std::size_t k = alignment.from.size();
  // Filled in a second buffer, because writing in place would overwrite columns that are still to
  // be read.
  std::vector<double> turned(loadings.size());
  for (std::size_t v = 0; v < static_cast<std::size_t>(p); ++v)
    for (std::size_t j = 0; j < k; ++j)
      turned[v * k + j] = alignment.sign[j] * loadings[v * k + static_cast<std::size_t>(alignment.from[j])];
  loadings.swap(turned);
  // An empty Φ, or one of another size, is left alone.
  if (phi.size() != k * k) return;
  std::vector<double> t(k * k);
  // Rows and columns of Φ are reordered alike and take both signs. With from {1, 0} and sign {1,
  // −1} a correlation of .3 becomes −.3, while the diagonal keeps its value since each sign is
  // squared there.
  for (std::size_t a = 0; a < k; ++a)
    for (std::size_t b = 0; b < k; ++b)
      t[a * k + b] = alignment.sign[a] * alignment.sign[b] *
                     phi[static_cast<std::size_t>(alignment.from[a]) * k + static_cast<std::size_t>(alignment.from[b])];
  phi.swap(t);
}

}  // namespace zk::numerics
