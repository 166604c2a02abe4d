// Cronbach's α and the omegas of a Schmid–Leiman solution; see reliability.h.
#include "numerics/reliability.h"

#include <cmath>
#include <limits>

namespace zk::numerics {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// 1ᵀR̃1 over the items with use[i] (all when use is empty).
double keyedSum(const std::vector<double>& r, int p, const std::vector<int>& keys, const std::vector<bool>& use) {
  // Each pair of different items enters twice and each diagonal element once, its key squared
  // being 1. Two items correlated −0.5 sum to 1 with keys 1, 1 and to 3 with keys 1, −1.
  double sum = 0.0;
  for (int i = 0; i < p; ++i) {
    if (!use.empty() && !use[static_cast<std::size_t>(i)]) continue;
    for (int j = 0; j < p; ++j) {
      if (!use.empty() && !use[static_cast<std::size_t>(j)]) continue;
      sum += keys[static_cast<std::size_t>(i)] * keys[static_cast<std::size_t>(j)] *
             r[static_cast<std::size_t>(i) * static_cast<std::size_t>(p) + static_cast<std::size_t>(j)];
    }
  }
  return sum;
}

}  // namespace

std::vector<int> KeysFromSigns(const std::vector<double>& values) {
  std::vector<int> keys;
  keys.reserve(values.size());
  for (double v : values) keys.push_back(v < 0.0 ? -1 : 1);
  return keys;
}

double CronbachAlpha(const std::vector<double>& c, int p, const std::vector<int>& keys) {
  if (p < 2 || c.size() != static_cast<std::size_t>(p) * static_cast<std::size_t>(p) ||
      keys.size() != static_cast<std::size_t>(p))
    return kNaN;
  const double total = keyedSum(c, p, keys, {});
  // The negated test also turns a NaN total into a NaN result.
  if (!(total > 0.0)) return kNaN;
  double items = 0.0;
  // The step p + 1 walks the diagonal, which needs no keys since a key squared is 1. Two items
  // correlated −0.5 with keys 1, −1 give α = 2 · (1 − 2/3) ≈ 0.67.
  for (int i = 0; i < p; ++i) items += c[static_cast<std::size_t>(i) * static_cast<std::size_t>(p + 1)];
  return static_cast<double>(p) / static_cast<double>(p - 1) * (1.0 - items / total);
}

// The first pass sums over all items and assigns each to one group factor; the second uses these
// assignments for the group rows. keys needs p entries, and sl.group is read as p rows of k
// loadings.
OmegaResult OmegaFromSchmidLeiman(const std::vector<double>& r, const SchmidLeimanResult& sl,
                                  const std::vector<int>& keys) {
  const int p = sl.p, k = sl.k;
  const auto kk = static_cast<std::size_t>(k);
  OmegaResult out;
  const double total = keyedSum(r, p, keys, {});
  double sumG = 0.0, sumU2 = 0.0, g2 = 0.0, h2 = 0.0;
  out.groupOf.assign(static_cast<std::size_t>(p), 0);
  for (int i = 0; i < p; ++i) {
    const auto ii = static_cast<std::size_t>(i);
    sumG += keys[ii] * sl.general[ii];
    sumU2 += sl.u2[ii];
    g2 += sl.general[ii] * sl.general[ii];
    h2 += sl.h2[ii];
    // Starting below zero assigns even an item whose loadings are all 0 to a factor. Ties keep the
    // earlier factor: loadings 0.2, −0.6, 0.6 give factor 1.
    double largest = -1.0;
    for (std::size_t j = 0; j < kk; ++j) {
      const double f = sl.group[ii * kk + j];
      if (std::fabs(f) > largest) {
        largest = std::fabs(f);
        out.groupOf[ii] = static_cast<int>(j);
      }
    }
  }
  out.omegaH = sumG * sumG / total;
  out.omegaT = 1.0 - sumU2 / total;
  out.ecv = g2 / h2;

  // Row 0 is reserved for the general row and filled last, as it needs the sum over all groups;
  // factor j goes to row j + 1.
  out.groups.assign(kk + 1, OmegaGroup{});
  double groupsSquared = 0.0;
  for (std::size_t j = 0; j < kk; ++j) {
    std::vector<bool> use(static_cast<std::size_t>(p), false);
    double gr = 0.0, gg = 0.0;
    OmegaGroup& row = out.groups[j + 1];
    for (int i = 0; i < p; ++i) {
      const auto ii = static_cast<std::size_t>(i);
      if (out.groupOf[ii] != static_cast<int>(j)) continue;
      use[ii] = true;
      ++row.items;
      // Only the loadings on factor j of its own items count; their loadings on other group
      // factors are left out.
      gr += keys[ii] * sl.group[ii * kk + j];
      gg += keys[ii] * sl.general[ii];
    }
    if (row.items == 0) {
      // A factor without items has no variance to divide by, so its row is NaN and it adds nothing
      // to groupsSquared.
      row.total = row.general = row.group = kNaN;
      continue;
    }
    // The variance of this group's items alone, whereas the general row divides by the total of
    // all items.
    const double v = keyedSum(r, p, keys, use);
    groupsSquared += gr * gr;
    row.group = gr * gr / v;
    row.general = gg * gg / v;
    row.total = (gr * gr + gg * gg) / v;
  }
  out.groups[0] = OmegaGroup{out.omegaT, out.omegaH, groupsSquared / total, p};
  return out;
}

}  // namespace zk::numerics
