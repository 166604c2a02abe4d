// Data-set loading steps shared by start-up and the I/O menu; see data_loading.h.
#include "shell/data_loading.h"

#include <string>

#include "input/coordinates.h"
#include "input/dbase_reader.h"
#include "input/raw_pair.h"
#include "input/system_file.h"
#include "platform/files.h"
#include "dataset/analysis_set.h"

namespace zk {

namespace {

// After a raw-data reader: loadings from the correlations, the correlations freed again. The
// readers change the set only when they succeed, so a failed read keeps the old data set.
bool finishRawLoad(AnalysisSet& set, bool readOk) {
  if (!readOk) return false;
  set.loaded = ComputeCoordinates(set);
  FreeMatrix(set.corrMatrix, set.varCount);
  set.resetPending = true;
  if (set.loaded) {
    set.keepMarksOnce = true;
    ResetDisplay();
    BuildMarkedLists();
  }
  return set.loaded;
}

}  // namespace

bool LoadSystemFileSet(std::string_view fileBase) { return LoadSystemFile(fileBase); }

bool LoadRawPairSet(std::string_view fileBase) {
  AnalysisSet& set = analysisSet();
  const std::string base = platform::stripExtension(fileBase);
  return finishRawLoad(set, ReadDefRaw(set, base));
}

bool LoadDbaseSet(std::string_view fileBase) {
  AnalysisSet& set = analysisSet();
  const std::string base = platform::stripExtension(fileBase);
  return finishRawLoad(set, ReadDbase(set, base));
}

}  // namespace zk
