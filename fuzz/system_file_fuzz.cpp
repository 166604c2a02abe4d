// Fuzz target: the system file's bytes decoded into an analysis set. A decoded set has
// 1..200 variables and axes and a loading matrix of that shape, every value a number; a failed decode leaves the set
// as it was.
#include "dataset/analysis_set.h"
#include "fuzz/fuzz_support.h"
#include "input/system_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk;
  fuzz::QuietPlatform();
  InitAnalysisSet();
  AnalysisSet& set = analysisSet();
  LoadingMatrix loadings;
  const SystemFileError error = DecodeSystemFile(fuzz::bytesOf(data, size), set, loadings);
  if (error == SystemFileError::None) {
    fuzz::Check(set.varCount >= 1 && set.varCount <= kMaxVars, "variable count");
    fuzz::Check(set.axisCount >= 1 && set.axisCount <= kMaxAxes, "axis count");
    fuzz::Check(loadings.allocatedCount() == set.axisCount, "loading vectors");
    // Every value is read, so a vector shorter than the variable count shows under ASan.
    double sum = 0;
    for (int a = 1; a <= set.axisCount; ++a)
      for (int v = 1; v <= set.varCount; ++v) sum += loadings[a][v];
    fuzz::Check(sum == sum, "loadings are numbers");
    // The header's 16-bit count, or a trailer's count above it.
    fuzz::Check(set.caseCount >= -32768, "case count");
  } else {
    fuzz::Check(set.varCount == 0 && set.axisCount == 0, "failed decode changed the set");
  }
  return 0;
}
