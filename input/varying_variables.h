// Variables without any value, or with one value only among the complete cases: the raw-data
// readers (the definition and raw-data pair, the dBase table) sum their cases, leave such a
// variable out and sum again without it, so that no constant variable reaches the correlations
// (its Kaiser factor would divide by zero) and an empty one does not leave every case incomplete. The table readers do the same in their own passes (csv_reader, readstat_reader).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "input/case_sums.h"

namespace zk::input {

struct VaryingSums {
  bool ok = true;                    // false when `sum` failed
  std::vector<std::string> dropped;  // the names of the constant variables left out, in file order
  std::vector<std::string> empty;    // the names of the variables without any value, in file order
};

// `sum` starts `sums` for the caller's variables and adds every case (false on a read error);
// `nameOf(k)` names variable k and `drop(k)` removes it from the caller's list. Variables without
// a value in any case are left out after the first reading. Leaving a variable out may complete
// more cases, and a variable that varies among some cases varies among more,
// so the rounds end once no variable is constant (or none is left).
// `restart`, when given, is called before each reading after the first (the cases handed on
// to the sums' sinks so far are void).
VaryingSums SumLeavingOutConstants(CaseSums& sums, const std::function<bool(CaseSums&)>& sum,
                                   const std::function<std::string(int k)>& nameOf, const std::function<void(int k)>& drop,
                                   const std::function<void()>& restart = {});

}  // namespace zk::input
