/*
 * Checks SortIndex against hand-written orders and against std::stable_sort on random keys, both
 * counting positions from 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "dataset/index_sort.h"

namespace zk {
namespace {

TEST(SortIndex, Cases) {
  struct Case {
    std::vector<double> keys;  // keys[0] unused
    // Lists positions, not ranks: keys 3, 1, 2 give 2, 3, 1, as the smallest is at position 2.
    // Whole vectors are compared, so order[0] must be 0.
    std::vector<int> order;    // order[0] unused
  } cases[] = {
      {{0, 3.0, 1.0, 2.0}, {0, 2, 3, 1}},
      {{0, 1.0, 1.0, 1.0}, {0, 1, 2, 3}},                // equal keys keep their order
      {{0, 2.0, 1.0, 2.0, 1.0}, {0, 2, 4, 1, 3}},        // stable across runs
      {{0, 5.0}, {0, 1}},
      {{0, -0.8, 0.5, 0.3}, {0, 1, 3, 2}},
      {{0, 4, 3, 2, 1, 0}, {0, 5, 4, 3, 2, 1}},          // descending: one run per key
  };
  for (const auto& c : cases) EXPECT_EQ(SortIndex(c.keys), c.order);
}

TEST(SortIndex, MatchesStableSortOnRandomKeys) {
  std::mt19937 rng(7);
  // Only ten distinct keys, so every n above 10 has ties and an unstable sort would show.
  std::uniform_int_distribution<int> dist(0, 9);
  for (int trial = 0; trial < 50; ++trial) {
    // Sizes run from 1 to 197 in steps of 4.
    const int n = 1 + trial * 4;
    std::vector<double> keys(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) keys[static_cast<std::size_t>(i)] = dist(rng);
    std::vector<int> expect(static_cast<std::size_t>(n));
    std::iota(expect.begin(), expect.end(), 1);
    std::stable_sort(expect.begin(), expect.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    expect.insert(expect.begin(), 0);
    EXPECT_EQ(SortIndex(keys), expect) << "n=" << n;
  }
}

}  // namespace
}  // namespace zk
