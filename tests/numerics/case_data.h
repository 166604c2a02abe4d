// The cases of a reference data file for the tests that need raw data (scores, bootstrap):
// its rows read as numbers with empty fields missing, and the complete cases with their rows.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "numerics_fixture.h"
#include "reference_compare.h"

namespace zk::numerics::testing {

// A data file of the references: rows of numbers, an empty field missing (NaN).
inline Table ReadData(const std::string& path) {
  std::ifstream in(path);
  Table rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<double> row;
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = line.find(',', start);
      const std::string cell = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
      row.push_back(cell.empty() ? std::numeric_limits<double>::quiet_NaN() : std::stod(cell));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    rows.push_back(row);
  }
  return rows;
}

// The complete cases of a data file, row-major, with their 1-based rows.
struct Cases {
  std::vector<double> values;
  std::vector<int> rows;
  int p = 0;
  std::int64_t n = 0;
};

inline Cases CompleteCases(const std::string& name) {
  Cases c;
  const Table data = ReadData(DataPath(name + ".csv"));
  c.p = static_cast<int>(data[0].size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    bool complete = true;
    for (double x : data[i]) complete = complete && !std::isnan(x);
    if (!complete) continue;
    c.values.insert(c.values.end(), data[i].begin(), data[i].end());
    c.rows.push_back(static_cast<int>(i) + 1);
    ++c.n;
  }
  return c;
}

}  // namespace zk::numerics::testing
