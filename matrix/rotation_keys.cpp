// The rotation keys of the matrix view, passed on to the numerics library; see rotation_keys.h.
#include "matrix/rotation_keys.h"

#include "matrix/step_words.h"
#include "matrix/undo_keys.h"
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
  // Only a turn of two marked axes over marked variables is a step with a note.
  const bool turns = BuildMarkedLists() && s.markedAxisCount >= 2;
  if (turns) DescribeStep(HandStepInfo(key, *degrees));
  numerics::HandRotate(s, *degrees);
  if (turns) RequestHandTurnNote();
  return true;
}

}  // namespace zk
