// Triangular factorisation and the "Berechnung der Koordinaten" step; see coordinates.h.
#include "input/coordinates.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "input/reader_screen.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "tui/messages.h"

namespace zk::input {

namespace {

std::string realText(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%23.15E", v);
  return buf;
}

}  // namespace

void FactorTriangular(const Matrix& r, Matrix& l, int n) {
  // Axis by axis: column j uses the finished columns 1..j-1 and its own diagonal element,
  // which is computed (i = j) before the variables below it.
  for (int j = 1; j <= n; ++j) {
    double* lj = l[j];
    for (int i = 1; i <= n; ++i) {
      double v = 0.0;
      if (j <= i) {
        double s = 0.0;
        // Sums what the finished axes already account for in R[j][i]. For two variables correlated
        // 0.6, axis 1 becomes (1, 0.6); axis 2 then has 1 − 0.36 = 0.64 left for variable 2, whose
        // root is 0.8.
        for (int k = 1; k < j; ++k) s += l[k][i] * l[k][j];
        v = r[j][i] - s;
        if (i == j) {
          if (v < 0) {
            // A tiny negative remainder is rounding and becomes 0 silently; a larger one is
            // reported, but factoring still goes on with 0.
            if (std::fabs(v) >= kFactorEpsilon)
              tui::ShowText(cp(" Division durch Null!!  \\ ") + std::to_string(j) + " " + std::to_string(i) +
                            " : " + realText(v));
            v = 0.0;
          } else {
            v = std::sqrt(v);
          }
        } else {
          // A zero diagonal makes the rest of this axis 0 instead of dividing by it.
          v = lj[j] == 0.0 ? 0.0 : v / lj[j];
        }
      }
      // Tested after the root, so a diagonal remainder of 1e-17 (root about 3e-9) also ends as 0.
      if (std::fabs(v) < kFactorEpsilon) v = 0.0;
      lj[i] = v;
    }
  }
}

}  // namespace zk::input

namespace zk {

bool ComputeCoordinates(AnalysisSet& set) {
  const int n = set.varCount;
  if (n < 1 || set.corrMatrix.allocatedCount() < n) {
    tui::ShowText(cp("Keine Korrelationsmatrix für die Koordinaten vorhanden."));
    return false;
  }
  const input::ScreenSnapshot saved;
  input::ReaderScreen out;
  out.clear();
  out.setColour(input::kColourHeading);
  out.writeLine("Berechnung der Koordinaten...");
  out.setColour(input::kColourText);
  platform::present();

  // Factored into a local matrix, so a failed allocation leaves the set's old loadings untouched.
  Matrix loadings;
  if (!AllocMatrix(loadings, n, n)) {
    saved.restore();
    return false;
  }
  input::FactorTriangular(set.corrMatrix, loadings, n);
  FreeMatrix(set.loadings, n);
  set.loadings = std::move(loadings);
  set.axisCount = n;
  set.loaded = true;
  set.sumsDirty = true;

  input::ReaderScreen::writeAt(1, 24, cp("Koordinaten sind berechnet.Bitte Enter drücken..."), input::kColourText);
  platform::present();
  // The wait happens only in raw debug mode; otherwise the saved screen returns at once.
  if (set.options.rawDebug) tui::WaitEnter();
  saved.restore();
  return true;
}

}  // namespace zk
