// Test support: fills the live analysis set with a small loaded matrix.
#pragma once

#include <string>
#include <vector>

#include "dataset/analysis_set.h"

namespace zk::test {

// rows[v] holds the loadings of variable v + 1 on axes 1, 2, ...; variables are named V1, V2,
// ... and labelled L1, L2, ...; standard deviations 1; the display reset, the marked lists
// built. False when the matrix cannot be allocated.
inline bool LoadTestRows(const std::vector<std::vector<double>>& rows) {
  AnalysisSet& s = analysisSet();
  s.varCount = static_cast<int>(rows.size());
  s.axisCount = static_cast<int>(rows[0].size());
  if (!AllocMatrix(s.loadings, s.axisCount, s.varCount)) return false;
  for (int v = 1; v <= s.varCount; ++v) {
    for (int a = 1; a <= s.axisCount; ++a) s.loadings[a][v] = rows[v - 1][a - 1];
    s.varNames[v] = "V" + std::to_string(v);
    s.varLabels[v] = "L" + std::to_string(v);
    s.stdDevs[v] = 1.0;
  }
  s.loaded = true;
  s.fileBase = "TEST";
  ResetDisplay();
  BuildMarkedLists();
  return true;
}

}  // namespace zk::test
