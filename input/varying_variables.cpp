// Summing the cases without the variables that have no value or one value only; see
// varying_variables.h.
#include "input/varying_variables.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace zk::input {

VaryingSums SumLeavingOutConstants(CaseSums& sums, const std::function<bool(CaseSums&)>& sum,
                                   const std::function<std::string(int k)>& nameOf, const std::function<void(int k)>& drop,
                                   const std::function<void()>& restart) {
  VaryingSums result;
  // The first reading counts the values of every variable in every case, complete or not, so
  // that a variable without any value is named rather than leaving no complete case.
  std::vector<std::int64_t> values;
  const CaseSums::RowSink callerSink = sums.rowSink();
  sums.setRowSink([&values, &callerSink, &sums](const double* x, bool complete, std::string_view id) {
    const auto p = static_cast<std::size_t>(sums.varCount());
    if (values.size() != p) values.assign(p, 0);
    for (std::size_t k = 0; k < p; ++k)
      if (!std::isnan(x[k])) ++values[k];
    if (callerSink) callerSink(x, complete, id);
  });
  auto restoreSink = [&] { sums.setRowSink(callerSink); };
  for (bool first = true;; first = false) {
    if (!first && restart) restart();
    if (!sum(sums)) {
      result.ok = false;
      restoreSink();
      return result;
    }
    sums.flush();
    if (first) {
      // The sums are started inside `sum`: the counts follow its variables.
      sums.setRowSink(callerSink);
      std::vector<int> empty;
      // No row at all leaves `values` empty: then there is nothing to name.
      for (std::size_t k = 1; k <= values.size(); ++k)
        if (values[k - 1] == 0) empty.push_back(static_cast<int>(k));
      if (!empty.empty()) {
        for (int k : empty) result.empty.push_back(nameOf(k));
        for (auto k = empty.rbegin(); k != empty.rend(); ++k) drop(*k);
        if (sums.varCount() == static_cast<int>(empty.size())) return result;  // nothing left to sum
        continue;
      }
    }
    if (sums.count() < 2) return result;
    std::vector<int> constant;
    for (int k = 1; k <= sums.varCount(); ++k)
      if (sums.coDeviation(k, k) == 0) constant.push_back(k);
    if (constant.empty()) return result;
    for (int k : constant) result.dropped.push_back(nameOf(k));
    for (auto k = constant.rbegin(); k != constant.rend(); ++k) drop(*k);
    if (sums.varCount() == static_cast<int>(constant.size())) return result;  // nothing left to sum
  }
}

}  // namespace zk::input
