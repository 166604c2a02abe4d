// The one change the loadings plot makes to the analysis set: on leaving, the pair of plotted
// axes is turned so that the first axis takes the direction the user dragged it to. The
// rotation itself and its booking are numerics' ApplyPlaneRotation (rotation_frame.h).
#pragma once

#include "dataset/analysis_set.h"
#include "plot/plot_geometry.h"

namespace zk::plot {

// For a direction other than cosA = 1: every variable's pair (x, y) on (axisX, axisY) becomes
// (x·cosA + y·sinA, y·cosA − x·sinA), i.e. ApplyPlaneRotation with p = cosA, q = −sinA, on the
// stored loadings of the live set s; the sums and the table are marked for redrawing.
// Returns whether anything was turned.
bool ApplyPlotRotation(AnalysisSet& s, int axisX, int axisY, AxisDirection d);

}  // namespace zk::plot
