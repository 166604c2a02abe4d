// The Hull method; see hull_method.h.
#include "numerics/hull_method.h"

namespace zk::numerics {

namespace {

// Needs two different complexities; the increasing order asked of the caller keeps the divisor
// positive.
double slope(const HullPoint& a, const HullPoint& b) { return (b.fit - a.fit) / (b.complexity - a.complexity); }

}  // namespace

HullResult ComputeHull(const std::vector<HullPoint>& points) {
  HullResult out;
  out.onHull.assign(points.size(), false);
  out.st.assign(points.size(), 0.0);
  std::vector<std::size_t> kept;
  // The last kept fit is the highest so far, so one comparison suffices; a tie drops the later
  // point.
  for (std::size_t i = 0; i < points.size(); ++i)
    if (kept.empty() || points[i].fit > points[kept.back()].fit) kept.push_back(i);
  // A point is convex when the slope before it exceeds the slope after it (st > 1).
  for (bool dropped = true; dropped;) {
    dropped = false;
    for (std::size_t m = 1; m + 1 < kept.size(); ++m) {
      const HullPoint &a = points[kept[m - 1]], &b = points[kept[m]], &c = points[kept[m + 1]];
      // Equal slopes drop the middle point too. Fits 0, 0.2, 0.6 at complexities 0, 1, 2 give
      // slopes 0.2 and 0.4: the middle one goes.
      if (!(slope(a, b) > slope(b, c))) {
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(m));
        dropped = true;
        break;
      }
    }
  }
  for (std::size_t i : kept) out.onHull[i] = true;
  double best = 0.0;
  for (std::size_t m = 1; m + 1 < kept.size(); ++m) {
    const std::size_t i = kept[m];
    // Kept fits rise strictly, so the divisor is positive; fits 0, 0.6, 0.8 at unit steps give 0.6
    // / 0.2 = 3.
    out.st[i] = slope(points[kept[m - 1]], points[i]) / slope(points[i], points[kept[m + 1]]);
    if (out.suggestion < 0 || out.st[i] > best) {
      best = out.st[i];
      out.suggestion = static_cast<int>(i);
    }
  }
  return out;
}

}  // namespace zk::numerics
