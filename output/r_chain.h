// The part of the reproduction script NAME.R that rebuilds a sub-analysis: from the data's
// correlations R and first loadings L0 (the script's start), level by level along the journal's
// chain — a factor model (ML through stats::factanal, PAF and MINRES in plain R, each in the
// program's orientation), an oblique rotation (Promax; Oblimin, Geomin and target by plain-R
// gradient projection from the program's best start), the turns made at a level before the
// next one was opened, and at the end the turns and marks of the level shown — then the
// comparison with the shown matrix and, where psych and GPArotation are installed, with them.
// r_script.* writes the rest of the script.
#pragma once

#include <string>
#include <vector>

#include "dataset/journal.h"

namespace zk {

// What the chain writer needs of the run: the journal, the level shown and its marked part,
// and the first loadings of the load with their names (the script's L0 and R).
struct ChainInput {
  const Journal* journal = nullptr;
  int level = 1;
  std::vector<std::string> names0;  // CP437, the variables at the load (rows of L0 and R)
  int rows0 = 0, axes0 = 0;
  std::vector<double> first;        // L0, column by column (column j at j·rows0)
  bool haveR = true;                // the script has R (not only loadings from a system file)
  long long cases = 0;
  // The shown level's marked part: names (CP437) of the marked variables, the marked axes'
  // numbers and the values row by row (marked variables × marked axes).
  std::vector<std::string> rowNames;
  std::vector<int> axes;
  std::vector<double> shown;
};

struct ChainScript {
  bool rebuilt = false;  // the steps rebuild the level; else `text` carries the matrix itself
  std::string text;      // UTF-8 R text, starting after the script's R and L0
  std::string why;       // UTF-8: why the level cannot be rebuilt (a comment of the script)
};

ChainScript ChainSteps(const ChainInput& input);

}  // namespace zk
