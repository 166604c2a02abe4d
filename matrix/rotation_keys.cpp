// The rotation keys of the matrix view, passed on to the numerics library; see rotation_keys.h.
#include "matrix/rotation_keys.h"

#include "numerics/geometric.h"
#include "dataset/analysis_set.h"

namespace zk {

bool RotationKey(char key) {
  AnalysisSet& s = analysisSet();
  if (key == '^') {
    numerics::EqualiseAxisLengthCommand(s);
    return true;
  }
  const auto degrees = numerics::HandAngleForKey(key);
  if (!degrees) return false;
  numerics::HandRotate(s, *degrees);
  return true;
}

}  // namespace zk
