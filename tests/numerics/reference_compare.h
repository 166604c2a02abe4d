// Comparing loadings with a reference up to column order and sign, for the tests on the
// Holzinger–Swineford data (tests/reference).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zk::numerics::testing {

using Table = std::vector<std::vector<double>>;

// The first `columns` columns of a table, row-major.
inline std::vector<double> Flatten(const Table& t, int columns) {
  std::vector<double> out;
  for (const auto& row : t) out.insert(out.end(), row.begin(), row.begin() + columns);
  return out;
}

// The first `columns` columns of a table.
inline Table FirstColumns(const Table& t, int columns) {
  Table out;
  for (const auto& row : t) out.emplace_back(row.begin(), row.begin() + columns);
  return out;
}

// A row-major rows × columns matrix as a table.
inline Table Unflatten(const std::vector<double>& v, int rows, int columns) {
  Table t(static_cast<std::size_t>(rows));
  for (int i = 0; i < rows; ++i) t[static_cast<std::size_t>(i)].assign(v.begin() + i * columns, v.begin() + (i + 1) * columns);
  return t;
}

// Each reference column matches one of ours with either sign.
inline void ExpectSameColumns(const Table& ours, const Table& reference, double tolerance) {
  const std::size_t axes = reference[0].size();
  std::vector<bool> used(axes, false);
  for (std::size_t c = 0; c < axes; ++c) {
    double best = 1e9;
    std::size_t bestColumn = 0;
    for (std::size_t o = 0; o < axes; ++o) {
      if (used[o]) continue;
      for (double sign : {1.0, -1.0}) {
        double worst = 0.0;
        for (std::size_t v = 0; v < ours.size(); ++v)
          worst = std::max(worst, std::fabs(sign * ours[v][o] - reference[v][c]));
        if (worst < best) {
          best = worst;
          bestColumn = o;
        }
      }
    }
    used[bestColumn] = true;
    EXPECT_LT(best, tolerance) << "reference column " << c + 1;
  }
}

}  // namespace zk::numerics::testing
