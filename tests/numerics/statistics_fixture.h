// Inputs of the statistical tests' tests: the Holzinger correlation matrix of the reference
// data, row-major, the correlation matrix of a reference table's complete cases, and
// correlation matrices of random normal samples.
#pragma once

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "numerics_fixture.h"

namespace zk::numerics::testing {

inline std::vector<double> HolzingerCorrelation() {
  const auto rows = ReadCsv(DataPath("holzinger9_cor.csv"), true);
  std::vector<double> r;
  for (const auto& row : rows) r.insert(r.end(), row.begin(), row.end());
  return r;
}

// The Pearson correlation matrix (row-major) of n cases of p variables held case by case in x.
inline std::vector<double> CorrelationOfCases(const std::vector<double>& x, long long n, int p) {
  const std::size_t q = static_cast<std::size_t>(p);
  std::vector<double> mean(q, 0.0), r(q * q, 0.0);
  for (long long i = 0; i < n; ++i)
    for (std::size_t j = 0; j < q; ++j) mean[j] += x[static_cast<std::size_t>(i) * q + j] / static_cast<double>(n);
  for (long long i = 0; i < n; ++i)
    for (std::size_t j = 0; j < q; ++j)
      for (std::size_t k = 0; k < q; ++k)
        r[j * q + k] += (x[static_cast<std::size_t>(i) * q + j] - mean[j]) * (x[static_cast<std::size_t>(i) * q + k] - mean[k]);
  std::vector<double> sd(q);
  for (std::size_t j = 0; j < q; ++j) sd[j] = std::sqrt(r[j * q + j]);
  for (std::size_t j = 0; j < q; ++j)
    for (std::size_t k = 0; k < q; ++k) r[j * q + k] /= sd[j] * sd[k];
  for (std::size_t j = 0; j < q; ++j) r[j * q + j] = 1.0;
  return r;
}

// The Pearson correlation matrix (row-major) of the cases of a comma-separated table with a
// heading line that have no empty cell (listwise deletion, as R's use = "complete.obs").
inline std::vector<double> CompleteCasesCorrelation(const std::string& path, int& p, long long& n) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  p = static_cast<int>(std::count(line.begin(), line.end(), ',')) + 1;
  std::vector<double> x;
  n = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<double> row;
    std::stringstream cells(line);
    std::string cell;
    bool complete = true;
    while (std::getline(cells, cell, ',')) {
      if (cell.empty()) complete = false;
      else row.push_back(std::stod(cell));
    }
    if (!complete || row.size() != static_cast<std::size_t>(p)) continue;
    x.insert(x.end(), row.begin(), row.end());
    ++n;
  }
  return CorrelationOfCases(x, n, p);
}

// The correlation matrix (row-major) of n cases of p correlated normal variables.
inline std::vector<double> RandomCorrelation(std::mt19937& gen, int p, int n) {
  std::normal_distribution<double> normal;
  const std::size_t q = static_cast<std::size_t>(p);
  std::vector<double> x(static_cast<std::size_t>(n) * q);
  for (int i = 0; i < n; ++i) {
    const double common = normal(gen);
    for (std::size_t j = 0; j < q; ++j) x[static_cast<std::size_t>(i) * q + j] = 0.6 * common + normal(gen);
  }
  return CorrelationOfCases(x, n, p);
}

}  // namespace zk::numerics::testing
