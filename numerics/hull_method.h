// The Hull method (Lorenzo-Seva, Timmerman & Kiers 2011): the models of k = 0, 1, … factors as
// points of complexity and fit; the points off the upper convex boundary are dropped, and of the
// inner points of the boundary the one where the fit bends most (largest scree value st) wins.
#pragma once

#include <vector>

namespace zk::numerics {

struct HullPoint {
  double complexity = 0.0;  // increasing with k (for fit against df: the df given up)
  double fit = 0.0;         // e.g. CFI
};

struct HullResult {
  std::vector<bool> onHull;   // per point, in the order given
  std::vector<double> st;     // per point; 0 where it is no inner point of the boundary
  int suggestion = -1;        // the index of the point with the largest st; −1 with no inner point
};

// The points in the order of increasing complexity. A point whose fit does not exceed that of
// every simpler point is dropped first; then, until none is left, every point on or below the
// line through its neighbours on the boundary. st = [(fᵢ − fᵢ₋₁)/(cᵢ − cᵢ₋₁)] / [(fᵢ₊₁ − fᵢ)/(cᵢ₊₁ − cᵢ)].
HullResult ComputeHull(const std::vector<HullPoint>& points);

}  // namespace zk::numerics
