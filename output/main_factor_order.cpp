// The row order by main factor; see main_factor_order.h.
#include "output/main_factor_order.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace zk {

// Ranks the rows of a loading table without moving the table. MainFactorOrder asks MainFactorOf
// for each row's column, keeps that column and the |value| in it, and sorts row indices by the
// two.
int MainFactorOf(const std::vector<double>& values, int columns, int row) {
  int best = 0;
  double largest = -1.0;
  for (int j = 0; j < columns; ++j) {
    const double x = std::fabs(values[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                                      static_cast<std::size_t>(j)]);
    // A NaN fails this test, and of two equal sizes the earlier column stays.
    if (x > largest) {
      largest = x;
      best = j;
    }
  }
  return best;
}

std::vector<int> MainFactorOrder(const std::vector<double>& values, int rows, int columns) {
  std::vector<int> order(static_cast<std::size_t>(rows > 0 ? rows : 0));
  std::iota(order.begin(), order.end(), 0);
  if (columns < 1 || values.size() < static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)) return order;
  std::vector<int> group(order.size());
  std::vector<double> size(order.size());
  for (int i = 0; i < rows; ++i) {
    group[static_cast<std::size_t>(i)] = MainFactorOf(values, columns, i);
    const double x = std::fabs(values[static_cast<std::size_t>(i) * static_cast<std::size_t>(columns) +
                                      static_cast<std::size_t>(group[static_cast<std::size_t>(i)])]);
    // A NaN in the comparison would break the strict weak ordering that stable_sort requires.
    size[static_cast<std::size_t>(i)] = std::isnan(x) ? 0.0 : x;
  }
  // Rows {0.2 0.7}, {0.6 0.1}, {0.1 0.9} have the groups 1, 0, 1 and come out as 1, 2, 0.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const std::size_t x = static_cast<std::size_t>(a), y = static_cast<std::size_t>(b);
    if (group[x] != group[y]) return group[x] < group[y];
    return size[x] > size[y];
  });
  return order;
}

}  // namespace zk
