// The progress test of the sweep loops; see sweep_progress.h.
#include "numerics/sweep_progress.h"

#include <cmath>

#include "platform/cp437.h"

namespace zk::numerics {

// Tells the sweep loops when to give up, by counting the sweeps since the largest turn last
// shrank, and words the note for that case.
bool SweepProgress::stalled(double largestTurn) {
  ++sweeps_;
  const double turn = std::fabs(largestTurn);
  // The initial −1 lets the first sweep set the mark; after 0.5, only a turn below 0.4995 counts
  // as progress.
  if (smallest_ < 0.0 || turn < smallest_ * (1.0 - kGain)) {
    smallest_ = turn;
    sinceSmallest_ = 0;
  } else {
    ++sinceSmallest_;
  }
  return sinceSmallest_ >= kStallSweeps || sweeps_ >= kMaxSweeps;
}

std::string NoConvergenceText(int sweeps) {
  return cp("Keine Konvergenz nach ") + std::to_string(sweeps) + cp(" Durchgängen – abgebrochen.");
}

}  // namespace zk::numerics
