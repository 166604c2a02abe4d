// The blank-below-threshold rule; see small_values.h.
#include "output/small_values.h"

#include <cmath>

namespace zk {

bool BelowThreshold(double value, int decimals, double threshold) {
  if (!(threshold > 0.0) || std::isnan(value)) return false;
  const double scale = std::pow(10.0, decimals < 0 ? 0 : decimals);
  const double shown = std::round(std::fabs(value) * scale) / scale;
  // A shown value equal to the threshold stays: compare with a margin of the last place's rounding.
  return shown < threshold - 0.5e-9 / scale;
}

}  // namespace zk
