// The shown value of a loading; see shown_value.h.
#include "dataset/shown_value.h"

#include <cmath>

namespace zk {

// Turns a stored loading into the number to display: the weights apply first, then the value mode,
// unless the rule moves the Kaiser factor behind the mode. The marks, read through InCells, decide
// which cells get that factor and which show a running sum.
bool InCells(const AnalysisSet& s, int a, int v, Cells cells) {
  switch (cells) {
    case Cells::All: return true;
    case Cells::MarkedAxes: return s.axisMarks[a] == 1;
    case Cells::MarkedVariables: return s.varMarks[v] == 1;
    case Cells::MarkedCells: return s.varMarks[v] == 1 && s.axisMarks[a] == 1;
    case Cells::None: break;
  }
  return false;
}

namespace {

double sdWeight(const AnalysisSet& s, int v) { return s.options.showSdLength ? s.stdDevs[v] : 1.0; }
double kaiserWeight(const AnalysisSet& s, int a, int v, Cells kaiser) {
  return s.options.showKaiser && InCells(s, a, v, kaiser) ? s.normFactors[v] : 1.0;
}

double modeValue(double e, int valueMode) {
  switch (valueMode) {
    case 2: return e * e;
    case 3: return e * std::fabs(e);
    default: return e;
  }
}

}  // namespace

double WeightedValue(const AnalysisSet& s, double e, int a, int v, Cells kaiser) {
  return e * sdWeight(s, v) * kaiserWeight(s, a, v, kaiser);
}

double ShownValue(const AnalysisSet& s, const LoadingMatrix& loadings, int a, int v, int valueMode,
                  const ShownValueRule& rule) {
  // With weighted loadings 0.6, 0.5, 0.3 and axis 2 unmarked, axis 3 shows 0.36 + 0.09 = 0.45, or
  // 0.70 with sumAllAxes. Mode 4 cells outside rule.sum fall through to the plain weighted value.
  if (valueMode == 4 && InCells(s, a, v, rule.sum)) {
    double sum = 0.0;
    for (int b = 1; b <= a; ++b) {
      if (!rule.sumAllAxes && s.axisMarks[b] != 1) continue;
      const double e = WeightedValue(s, loadings[b][v], b, v, rule.kaiser);
      sum += e * e;
    }
    return sum;
  }
  // For loading 0.5, factor 2 and mode 2 without deviation weighting, this gives 0.25 · 2 = 0.5,
  // where weighting first gives 1.0.
  if (rule.kaiserAfterMode)
    return modeValue(loadings[a][v] * sdWeight(s, v), valueMode) * kaiserWeight(s, a, v, rule.kaiser);
  return modeValue(WeightedValue(s, loadings[a][v], a, v, rule.kaiser), valueMode);
}

}  // namespace zk
