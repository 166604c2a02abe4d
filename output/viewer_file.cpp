// The loadings file for the viewer; see viewer_file.h.
//
// A file for two marked variables on three marked axes (N = 3):
//   ZK(ANIM):FACTORLOADINGS.   3
//                 Rechnen 0.71234-0.10250 0.00310
//                   Lesen 0.52000 0.44000-0.01000
//   -
// (the last line is "-" and two blanks).
#include "output/viewer_file.h"

#include <algorithm>
#include <cstdio>

#include "output/export_text.h"
#include "platform/cp437.h"

namespace zk::exports {

// Writes the marked loadings as a text file and runs the viewer on it as a child program.
// WriteViewerMatrix builds the marked lists, then has LoadingsFileText turn them into rows of
// ViewerField values. StartAnimation calls it first and starts the viewer only if the file was
// written and graphics are available.
std::string ViewerField(double value) {
  for (int decimals = 5; decimals >= 0; --decimals) {
    // 123.456 needs 9 characters with 5 decimals, so it is written with 4, as 123.4560.
    const std::string text = Fixed(value, 8, decimals);
    if (text.size() <= 8) return text;
  }
  return value < 0 ? "-9999999" : "99999999";
}

std::string LoadingsFileText(const AnalysisSet& s, const LoadingMatrix& loadings) {
  const int n = std::min(kMaxViewerVectors, std::max(s.markedAxisCount, s.markedVarCount));
  char count[16];
  std::snprintf(count, sizeof count, "%4d", n);
  std::string out = std::string("ZK(ANIM):FACTORLOADINGS.") + count + "\r\n";
  for (int i = 1; i <= s.markedVarCount; ++i) {
    const int v = s.markedVars[i];
    out += RowHeading(s, v);
    for (int j = 1; j <= s.markedAxisCount; ++j) out += ViewerField(DisplayValue(s, loadings, s.markedAxes[j], v));
    out += "\r\n";
  }
  out += "-  \r\n";
  return out;
}

// Must name the same file as ViewerMatrixPath, or the viewer opens another one.
std::vector<std::string> ViewerArguments(const std::string& fileBase) { return {fileBase + ".LAD", "/q"}; }

}  // namespace zk::exports
