// When sweeps stop making progress: a converging rotation's largest turn per sweep keeps
// getting smaller, while sweeps caught in a cycle (turns back and forth by the same angles)
// never get below what they reached once. The sweep loops (sweep.cpp, geometric.cpp) ask it
// after every sweep; RunRotation (rotation_kinds.cpp) shows the note when it stopped them.
#pragma once

#include <string>

namespace zk::numerics {

class SweepProgress {
 public:
  // Sweeps in a row without a new smallest largest turn, after which the sweeps are given up.
  static constexpr int kStallSweeps = 100;
  // A new smallest turn must be below the old one by this share, so that rounding noise in a
  // cycle does not count as progress.
  static constexpr double kGain = 1e-3;
  // No rotation takes more sweeps than the 16-bit sweep counter can show.
  static constexpr int kMaxSweeps = 32000;

  // Books one sweep with the largest turn it applied (any angle unit); true when the sweeps are
  // to stop because they no longer make progress.
  bool stalled(double largestTurn);
  int sweeps() const { return sweeps_; }

 private:
  double smallest_ = -1.0;
  int sinceSmallest_ = 0;
  int sweeps_ = 0;
};

// "Keine Konvergenz nach n Durchgängen – abgebrochen." (CP437).
std::string NoConvergenceText(int sweeps);

}  // namespace zk::numerics
