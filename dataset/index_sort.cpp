// Natural merge sort of an index array by real keys; see index_sort.h.
#include "dataset/index_sort.h"

namespace zk {

void SortIndex(const double* keys, int n, int* order) {
  if (n <= 0) return;
  std::vector<int> a(static_cast<std::size_t>(n)), b(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(i)] = i + 1;
  // Run starts: positions where the keys stop ascending (equal keys continue a run).
  std::vector<int> starts;
  starts.push_back(0);
  for (int i = 1; i < n; ++i)
    if (keys[i + 1] < keys[i]) starts.push_back(i);
  while (starts.size() > 1) {
    std::vector<int> merged;
    for (std::size_t r = 0; r < starts.size(); r += 2) {
      const int lo = starts[r];
      const int mid = r + 1 < starts.size() ? starts[r + 1] : n;
      const int hi = r + 2 < starts.size() ? starts[r + 2] : n;
      merged.push_back(lo);
      int i = lo, j = mid, out = lo;
      while (i < mid && j < hi) {
        // Ties go to the left run, which keeps the sort stable.
        if (keys[a[static_cast<std::size_t>(j)]] < keys[a[static_cast<std::size_t>(i)]]) b[static_cast<std::size_t>(out++)] = a[static_cast<std::size_t>(j++)];
        else b[static_cast<std::size_t>(out++)] = a[static_cast<std::size_t>(i++)];
      }
      while (i < mid) b[static_cast<std::size_t>(out++)] = a[static_cast<std::size_t>(i++)];
      while (j < hi) b[static_cast<std::size_t>(out++)] = a[static_cast<std::size_t>(j++)];
    }
    a.swap(b);
    starts.swap(merged);
  }
  for (int i = 0; i < n; ++i) order[i + 1] = a[static_cast<std::size_t>(i)];
}

std::vector<int> SortIndex(const std::vector<double>& keysFrom1) {
  const int n = static_cast<int>(keysFrom1.size()) - 1;
  std::vector<int> order(keysFrom1.size(), 0);
  if (n > 0) SortIndex(keysFrom1.data(), n, order.data());
  return order;
}

}  // namespace zk
