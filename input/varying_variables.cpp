// Summing the cases without the variables that have one value only; see varying_variables.h.
#include "input/varying_variables.h"

namespace zk::input {

VaryingSums SumLeavingOutConstants(CaseSums& sums, const std::function<bool(CaseSums&)>& sum,
                                   const std::function<std::string(int k)>& nameOf, const std::function<void(int k)>& drop,
                                   const std::function<void()>& restart) {
  VaryingSums result;
  for (bool first = true;; first = false) {
    if (!first && restart) restart();
    if (!sum(sums)) {
      result.ok = false;
      return result;
    }
    sums.flush();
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
