// The chain of commands that made the present level, read from the journal for the bootstrap:
// the model (or the principal axes an oblique rotation started from, or those of the first
// level with its leading axes marked), then every rotation command and oblique rotation on the way here with its settings, marked variables and axes.
// A chain is taken only when its rerun on the load's correlations gives the matrix shown.
#pragma once

#include <string>
#include <vector>

#include "numerics/bootstrap.h"

namespace zk {

struct RepeatableChain {
  numerics::BootstrapChain chain;
  std::vector<std::string> variables;  // the variables the chain starts from, in its order
  std::vector<std::string> names;      // the rows of its solution, in their order
  int columns = 0;                     // the columns of its solution
  std::vector<double> pattern;         // the matrix shown: names × columns, row-major
  std::string words;                   // "ML 3 Faktoren, Varimax, Oblimin-Muster (Gamma=0)"
};

// The chain of the present level; false with `why` (CP437, lines split by "\") when there is
// none that resampling can repeat.
bool RepeatableChainHere(RepeatableChain& out, std::string& why);

}  // namespace zk
