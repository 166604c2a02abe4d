// Texts of the loadings plot: the scale labels, the axis legend, the coordinates under the
// mouse and the names a point goes by. Pure CP437 strings; where they are drawn is
// plot_picture.*.
#pragma once

#include <string>

#include "plot/plot_geometry.h"
#include "dataset/analysis_set.h"

namespace zk::plot {

// The scale with 8 width and 2 decimals, blanks trimmed ("1.00", "2.35").
std::string ScaleText(double scale);
// "Faktor " + the axis number 2 wide + ":" ("Faktor  1:").
std::string LegendText(int axis);
// u and w, each rounded to whole pixels, divided by 200, 5 wide with 2 decimals, joined by ":"
// (" 0.50:-0.25").
std::string CoordinateText(PlotCoordinates c);
// The status field of a point: its label, or its name when the label is blank, padded with
// blanks and cut to 24 characters.
std::string StatusLabel(const AnalysisSet& s, int var);
// What a click writes beside a point: the trimmed label, else the trimmed name, else "V_" and
// the variable number.
std::string PointCaption(const AnalysisSet& s, int var);

}  // namespace zk::plot
