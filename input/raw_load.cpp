// Moving a finished raw-data load into the live set; see raw_load.h.
#include "input/raw_load.h"

#include "dataset/data_source.h"

#include <algorithm>

namespace zk::input {

// Replaces the contents of the live set with a finished load. The old matrices are freed first,
// while varCount still holds their size. Names, labels and deviations are reset up to kMaxVars, so
// nothing of a larger earlier set remains. The matrix and its info are moved out, so load cannot
// be committed twice.
void CommitRawLoad(AnalysisSet& set, std::string_view fileBase, RawLoad& load) {
  FreeMatrix(set.loadings, set.varCount);
  FreeMatrix(set.corrMatrix, set.varCount);
  set.loaded = false;
  set.fileBase = fileBase;
  set.description = load.description;
  set.varCount = load.varCount;
  set.axisCount = load.varCount;
  set.caseCount = load.validCases;
  for (int v = 1; v <= kMaxVars; ++v) {
    const bool used = v <= load.varCount;
    set.varNames[v] = used ? load.varNames[v] : VarName();
    set.varLabels[v] = used ? load.varLabels[v] : VarLabel();
    set.stdDevs[v] = used ? load.stdDevs[v] : 0.0;
    set.normFactors[v] = 1.0;
  }
  set.corrMatrix = std::move(load.corrMatrix);
  set.caseFingerprint = load.caseFingerprint;
  set.matrixInfo = std::move(load.matrixInfo);
  set.options.showSdLength = false;
  set.options.rotSdLength = false;
  set.sumsDirty = true;
}

}  // namespace zk::input
