// Triangular factorisation of the correlations into the first loadings; see coordinates.h.
#include "input/coordinates.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/cp437.h"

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
      if (j <= i) {
        double s = 0.0;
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
          v = lj[j] == 0.0 ? 0.0 : v / lj[j];
        }
      }
      if (std::fabs(v) < kFactorEpsilon) v = 0.0;
      lj[i] = v;
    }
  }
  return notes;
}

}  // namespace zk::input
