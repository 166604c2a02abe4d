// The graphics mode of the main program: the variables as points in the plane of the first two
// marked axes, turned by dragging the first axis with the mouse; on leaving, the two axes of
// the loading matrix are rotated by the dragged angle. The matrix view starts it on Ctrl+G
// (registered at start-up); the pieces are plot_geometry.*, plot_picture.* and plot_rotation.*.
#pragma once

#include "dataset/analysis_set.h"

namespace zk::plot {

// The whole mode on the live set, whose loadings `loadings` are. Does nothing with fewer than
// two marked axes, or (silently) when the working arrays cannot be had; shows the
// "Grafikfehler" message when graphics cannot be started. Keys come from the real keyboard
// for the whole plot, also while a simulation runs. The text screen is saved and restored.
void RunPlot(LoadingMatrix& loadings);

}  // namespace zk::plot
