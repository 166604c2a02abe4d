// The viewer's geometry; see projection.h.
#include "viewer/projection.h"

#include <cmath>

namespace zk::viewer {

int RoundPixel(double v) {
  // Infinities take the same limits as far-off finite values, and NaN fails both comparisons and
  // gives 0, so lround is never asked for a result outside the range of int.
  if (!std::isfinite(v)) return v > 0 ? 1000000 : v < 0 ? -1000000 : 0;
  if (v > 1e6) v = 1e6;
  if (v < -1e6) v = -1e6;
  return static_cast<int>(std::lround(v));
}

Pixel StillPixel(double x, double y) { return {RoundPixel(100 * x + 120), RoundPixel(100 - 100 * y)}; }

Pixel SpinPixel(double x, double y) { return {RoundPixel(100 * (x + 2.5) + 120), RoundPixel(100 - 100 * y)}; }

void SortByDepth(const Row& depth, Order& order, int n) {
  for (int i = 2; i <= n; ++i) {
    const int v = order[i];
    int j = i - 1;
    // The depths are looked up by vector number, not by position: with depths 3, 1, 2 for vectors
    // 1, 2, 3 the order becomes 2, 3, 1.
    while (j >= 1 && depth[order[j]] > depth[v]) {
      order[j + 1] = order[j];
      --j;
    }
    order[j + 1] = v;
  }
}

void ComputeSpinProjection(ViewLevel& level) {
  const double c = std::cos(level.spinAngle), s = std::sin(level.spinAngle);
  for (int v = 0; v <= level.n; ++v) {
    const double y = level.work[level.axisY][v], z = level.work[level.axisZ][v];
    level.spinA[v] = level.work[level.axisX][v];
    level.spinB[v] = y * c - z * s;
    level.spinD[v] = z * c + y * s;
  }
  SortByDepth(level.spinD, level.drawOrder, level.n);
}

void AdvanceSpin(ViewLevel& level) {
  level.spinAngle += kSpinStep;
  // The 179th step goes back to 0 instead of on to 358 degrees, which also drops the rounding
  // error the additions have gathered.
  if (++level.frameCount >= kFramesPerTurn) {
    level.spinAngle = 0;
    level.frameCount = 0;
  }
}

}  // namespace zk::viewer
