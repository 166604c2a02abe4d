// The record of the live set's source; see data_source.h.
#include "dataset/data_source.h"

#include "dataset/matrix_store.h"

namespace zk {

DataSource& dataSource() {
  static DataSource source;
  return source;
}

std::vector<double>& PendingSourceValues() {
  static std::vector<double> values;
  return values;
}

void ClearDataSource() { dataSource() = DataSource(); }

void KeepSourceCorrelation(const Matrix& corr, int p, long long cases) {
  DataSource& s = dataSource();
  s.varCount = p;
  s.cases = cases;
  s.correlation.assign(static_cast<std::size_t>(p) * static_cast<std::size_t>(p), 0.0);
  for (int i = 1; i <= p; ++i) {
    const double* row = corr[i];
    if (!row) continue;
    for (int j = 1; j <= p; ++j)
      s.correlation[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(p) + static_cast<std::size_t>(j - 1)] = row[j];
  }
}

}  // namespace zk
