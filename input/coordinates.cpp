// Triangular factorisation of the correlations into the first loadings; see coordinates.h.
#include "input/coordinates.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/text.h"

namespace zk::input {

namespace {

std::string realText(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%23.15E", v);
  return buf;
}

}  // namespace

std::vector<std::string> FactorTriangular(const Matrix& r, Matrix& l, int n) {
  std::vector<std::string> notes;
  // Axis by axis: column j uses the finished columns 1..j-1 and its own diagonal element,
  // which is computed (i = j) before the variables below it.
  for (int j = 1; j <= n; ++j) {
    double* lj = l[j];
    for (int i = 1; i <= n; ++i) {
      double v = 0.0;
      // Variables before axis j keep 0 on it, which makes L triangular.
      if (j <= i) {
        double s = 0.0;
        // s is what the earlier axes already explain of R[j][i]. With two variables correlated
        // 0.6, axis 1 gets 1 and 0.6; on axis 2 variable 2 has s = 0.36, leaving 0.64 and the
        // loading 0.8.
        for (int k = 1; k < j; ++k) s += l[k][i] * l[k][j];
        v = r[j][i] - s;
        if (i == j) {
          if (v < 0) {
            if (std::fabs(v) >= kFactorEpsilon)
              notes.push_back(cp(" Division durch Null!!  \\ ") + std::to_string(j) + " " + std::to_string(i) +
                              " : " + realText(v));
            v = 0.0;
          } else {
            v = std::sqrt(v);
          }
        } else {
          // A diagonal below kFactorEpsilon was already stored as exact 0, so this test catches
          // tiny ones too and the whole axis becomes 0.
          v = lj[j] == 0.0 ? 0.0 : v / lj[j];
        }
      }
      if (std::fabs(v) < kFactorEpsilon) v = 0.0;
      lj[i] = v;
    }
  }
  return notes;
}

std::string SingularityNote(const Matrix& r, const Matrix& l, int n, const VarArray<VarName>& names, long long cases) {
  std::string note;
  // Deviations from the mean of that many cases span at most cases - 1 dimensions, fewer than n.
  if (cases > 0 && cases <= n)
    note += cp(" Nur ") + std::to_string(cases) + cp(" Fälle für ") + std::to_string(n) +
            cp(" Variablen: die Korrelationsmatrix ist singulär. \\");
  for (int i = 2; i <= n; ++i) {
    const double own = r[i][i], rest = l[i][i] * l[i][i];
    // The squared diagonal loading is the variance the earlier variables leave over; a variable
    // without positive variance of its own is skipped.
    if (!(own > 0) || rest > kSingularRemainder * own) continue;
    int twin = 0;
    // Dividing by both standard deviations lets the test for ±1 hold for covariances as well; the
    // first match ends the search.
    for (int j = 1; j < i && twin == 0; ++j)
      if (r[j][j] > 0 && std::fabs(std::fabs(r[i][j]) / std::sqrt(own * r[j][j]) - 1) < 1e-12) twin = j;
    const std::string name = Verbatim(names[i].str());
    if (twin > 0)
      note += cp(" Variable ") + name + cp(" wiederholt Variable ") + Verbatim(names[twin].str()) +
              cp(" (Korrelation ") + (r[i][twin] < 0 ? "-1" : "1") + cp("). \\");
    else
      note += cp(" Variable ") + name + cp(" ist durch die vorigen Variablen bestimmt. \\");
  }
  // The case count's sentence already says singular, so this is added only when variables alone
  // were named.
  if (!note.empty() && note.find(cp("singulär")) == std::string::npos)
    note += cp(" Die Korrelationsmatrix ist singulär. \\");
  return note;
}

}  // namespace zk::input
