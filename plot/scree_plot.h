// The scree plot on the graphics surface of the loadings plot: the eigenvalues of R as a line
// with points, the line at eigenvalue 1, and the percentile curve of a parallel analysis when
// there is one; axes labelled. The geometry is a pure mapping so tests can check it.
#pragma once

#include <vector>

#include "platform/graphics.h"

namespace zk::plot {

// Pixel mapping of the plot area: component k (1..count) to x, a value to y.
struct ScreeFrame {
  static constexpr int kLeft = 72, kRight = 608, kTop = 48, kBottom = 416;
  int count = 0;
  double yMax = 1.0;   // the top of the value scale, a multiple of yStep
  double yStep = 0.5;  // between two labelled ticks
  int x(int k) const;
  int y(double value) const;
};

// The frame for the values (the largest of eigenvalues, curve and 1 sets the scale).
ScreeFrame BuildScreeFrame(const std::vector<double>& eigenvalues, const std::vector<double>& curve);

inline constexpr int kScreeLineColour = 14, kScreePointColour = 15, kScreeOneColour = 12,
                     kScreeCurveColour = 11, kScreeAxisColour = 7, kScreeTextColour = 15;

// Draws the whole picture over a cleared surface. curve may be empty; its label names the
// percentile.
void DrawScreePlot(platform::GraphicsSurface& g, const std::vector<double>& eigenvalues,
                   const std::vector<double>& curve, double percentile);

// Opens graphics, draws, waits for any key and returns to the text screen (restored). Without
// a display the picture goes to pictureBase + "_scree.png" instead (beside the data; asked
// before a file is replaced, never the data file), and a message names it and what the plot
// used (usedData, CP437: "24 Variablen, 780 Fälle"); sourceFiles are the files the data set was
// read from.
void RunScreePlot(const std::vector<double>& eigenvalues, const std::vector<double>& curve, double percentile,
                  const std::string& pictureBase, const std::vector<std::string>& sourceFiles,
                  const std::string& usedData);
// The file the picture goes to without a display.
std::string ScreePicturePath(const std::string& pictureBase);

}  // namespace zk::plot
