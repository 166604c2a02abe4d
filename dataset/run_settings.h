// The run's settings that outlive a data set: those of the oblique rotations (Rotationen →
// Faktorenanalyse → Einstellungen). The run state owns them; the rotations take them as a
// parameter. The display and weighting options go with the set (AnalysisOptions).
#pragma once

namespace zk {

struct ObliqueSettings {
  double promaxPower = 4.0;     // m
  double gamma = 0.0;           // Oblimin's γ (0: quartimin)
  double epsilon = 0.01;        // Geomin's ε
  int randomStarts = 10;        // besides the identity
  double targetThreshold = 0.3; // |λ| from which a target entry is 1
  bool kaiser = false;          // rows scaled to unit length while rotating
};

}  // namespace zk
