// Data-set loading steps shared by start-up and the I/O menu; see data_loading.h.
#include "shell/data_loading.h"

#include <string>

#include "input/coordinates.h"
#include "input/dbase_reader.h"
#include "input/raw_pair.h"
#include "input/system_file.h"
#include "platform/files.h"
#include "shell/analysis_set.h"

namespace zk {

namespace {

void freeBothMatrices(AnalysisSet& set) {
  FreeMatrix(set.loadings, set.varCount);
  FreeMatrix(set.corrMatrix, set.varCount);
}

// After a raw-data reader: loadings from the correlations, the correlations freed again.
bool finishRawLoad(AnalysisSet& set, bool readOk) {
  set.loaded = readOk && ComputeCoordinates(set);
  FreeMatrix(set.corrMatrix, set.varCount);
  set.resetPending = true;
  if (set.loaded) {
    set.keepMarksOnce = true;
    ResetDisplay();
  }
  return set.loaded;
}

}  // namespace

bool LoadSystemFileSet(std::string_view fileBase) { return LoadSystemFile(fileBase); }

bool LoadRawPairSet(std::string_view fileBase) {
  AnalysisSet& set = analysisSet();
  freeBothMatrices(set);
  const std::string base = platform::stripExtension(fileBase);
  return finishRawLoad(set, ReadDefRaw(set, base));
}

bool LoadDbaseSet(std::string_view fileBase) {
  AnalysisSet& set = analysisSet();
  freeBothMatrices(set);
  const std::string base = platform::stripExtension(fileBase);
  return finishRawLoad(set, ReadDbase(set, base));
}

}  // namespace zk
