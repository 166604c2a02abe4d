// The final turn of the plotted axes; see plot_rotation.h.
#include "plot/plot_rotation.h"

#include "numerics/rotation_frame.h"

namespace zk::plot {

bool ApplyPlotRotation(AnalysisSet& s, int axisX, int axisY, AxisDirection d) {
  if (d.cosA == 1.0 || axisX == axisY || s.loadings.isEmpty(axisX) || s.loadings.isEmpty(axisY)) return false;
  numerics::ApplyPlaneRotation(s, axisX, axisY, d.cosA, -d.sinA);
  s.sumsDirty = true;
  if (s.options.showKaiser) s.normDirty = true;
  s.display.redraw = true;
  return true;
}

}  // namespace zk::plot
