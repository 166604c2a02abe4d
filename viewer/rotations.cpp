// The viewer's plane rotation and criterion rotations; see rotations.h.
#include "viewer/rotations.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace zk::viewer {

namespace {

// Calls f(weight, v) for every listed vector that counts (codes "+" and "-").
template <class F>
void forWeighted(const ViewLevel& level, F f) {
  for (const SelectedVector& s : level.selection) {
    if (s.code == kZero || s.vector < 1 || s.vector > level.n) continue;
    f(Weight(s.code), s.vector);
  }
}

// One sweep runs k from "from" to "to" - 1, j from "to" - 1 down to k, i from "to" down to
// j + 1; each pair (j, i) is examined (turned at once when the criterion says so) and followed
// by PairStep. Sweeps repeat while one turned something; the picture is redrawn after each such.
template <class TurnPair>
bool sweeps(ViewLevel& level, RotationUi& ui, TurnPair turnPair) {
  ClampRange(level);
  for (;;) {
    bool turned = false;
    const int from = level.rangeFrom, to = level.rangeTo;
    for (int k = from; k <= to - 1; ++k)
      for (int j = to - 1; j >= k; --j)
        for (int i = to; i >= j + 1; --i) {
          if (turnPair(j, i)) turned = true;
          if (!PairStep(level, ui, from, j, i)) return false;
        }
    if (!turned) return true;
    ui.redrawPicture(level);
  }
}

// Cosine and sine of half the angle whose cosine is c2 and whose sine has the sign of s2.
void halfAngle(double c2, double s2, double& co, double& si) {
  co = std::sqrt(std::max(0.0, (1 + c2) * 0.5));
  si = std::sqrt(std::max(0.0, (1 - c2) * 0.5));
  if (s2 < 0) si = -si;
}

}  // namespace

void ClampRange(ViewLevel& level) {
  level.rangeFrom = std::max(1, level.rangeFrom);
  level.rangeTo = std::min(level.n, level.rangeTo);
  if (level.rangeTo < level.rangeFrom) level.rangeTo = level.rangeFrom - 1;  // an empty range
}

void RotatePlane(ViewLevel& level, int a, int b, double co, double si) {
  if (a < 1 || b < 1 || a > kMaxVectors || b > kMaxVectors || a == b) return;
  auto& ra = level.work[a];
  auto& rb = level.work[b];
  for (int v = 0; v <= level.n; ++v) {
    const double x = ra[v], y = rb[v];
    ra[v] = co * x + si * y;
    rb[v] = co * y - si * x;
  }
}

void RotateByDegrees(ViewLevel& level, double degrees) {
  const double angle = degrees * std::numbers::pi / 180;
  RotatePlane(level, level.axisX, level.axisY, std::cos(angle), std::sin(angle));
}

bool ReadWaitingKeys(ViewLevel& level, RotationUi& ui) {
  while (ui.keyWaiting()) {
    const KeyCode key = ui.readKey();
    if (IsEsc(key)) return false;
    ui.commonKey(level, key);
  }
  return true;
}

bool PairStep(ViewLevel& level, RotationUi& ui, int from, int j, int i) {
  if (level.tableMarksLevel > 0) ui.markRows(level, j, i);
  if (i == j + 1 && (level.tableMarksLevel == 3 || (level.tableMarksLevel == 2 && j == from))) {
    ui.redrawRows(level, j, i);
    ui.redrawSpin(level);
  }
  return ReadWaitingKeys(level, ui);
}

// A = sum w (x^2 - y^2), B = sum w 2xy; turned when |B| > 0.0001 and |A| > 0.001, by the angle
// that puts the larger weighted sum of squares on axis j and makes the cross-product 0.
bool PrincipalAxes(ViewLevel& level, RotationUi& ui) {
  return sweeps(level, ui, [&](int j, int i) {
    double a = 0, b = 0;
    forWeighted(level, [&](double w, int v) {
      const double x = level.work[j][v], y = level.work[i][v];
      a += w * (x * x - y * y);
      b += w * 2 * x * y;
    });
    if (!(std::fabs(b) > 0.0001 && std::fabs(a) > 0.001)) return false;
    const double l = std::sqrt(a * a + b * b);
    if (!(l > 0)) return false;
    double co = 0, si = 0;
    halfAngle(a / l, b, co, si);
    RotatePlane(level, j, i, co, si);
    return true;
  });
}

// Per vector u = x^2 - y^2, t = 2xy, r = sqrt(u^2 + t^2) (vectors with r = 0 left out);
// A = sum w (u^2 - t^2) / r, B = sum w 2ut / r give twice the angle of twice the angle; turned
// when |B| > 0.001 and |A| > 0.01.
bool Quartimax(ViewLevel& level, RotationUi& ui) {
  return sweeps(level, ui, [&](int j, int i) {
    double a = 0, b = 0;
    forWeighted(level, [&](double w, int v) {
      const double x = level.work[j][v], y = level.work[i][v];
      const double u = x * x - y * y, t = 2 * x * y, r = std::sqrt(u * u + t * t);
      if (r == 0) return;
      a += w * (u * u - t * t) / r;
      b += w * 2 * u * t / r;
    });
    if (!(std::fabs(b) > 0.001 && std::fabs(a) > 0.01)) return false;
    const double l = std::sqrt(a * a + b * b);
    double co2 = 0, si2 = 0, co = 0, si = 0;
    halfAngle(a / l, b, co2, si2);
    halfAngle(co2, si2, co, si);
    RotatePlane(level, j, i, co, si);
    return true;
  });
}

// Raw Varimax: with n contributing vectors, A = sum w u, B = sum w t, E = sum w (u^2 - t^2),
// F = sum w 2ut; P = E/n - (A^2 - B^2)/n^2, Q = F/n - 2AB/n^2 give the cosine and sine of four
// times the angle; turned when |Q| > 0.000004.
bool Varimax(ViewLevel& level, RotationUi& ui) {
  return sweeps(level, ui, [&](int j, int i) {
    double a = 0, b = 0, e = 0, f = 0;
    int count = 0;
    forWeighted(level, [&](double w, int v) {
      const double x = level.work[j][v], y = level.work[i][v];
      const double u = x * x - y * y, t = 2 * x * y;
      a += w * u;
      b += w * t;
      e += w * (u * u - t * t);
      f += w * 2 * u * t;
      ++count;
    });
    if (count == 0) return false;
    const double n = count;
    const double p = e / n - (a * a - b * b) / (n * n), q = f / n - 2 * a * b / (n * n);
    if (!(std::fabs(q) > 0.000004)) return false;
    const double l = std::sqrt(p * p + q * q);
    double co2 = 0, si2 = 0, co = 0, si = 0;
    halfAngle(p / l, q, co2, si2);
    halfAngle(co2, si2, co, si);
    RotatePlane(level, j, i, co, si);
    return true;
  });
}

// X = sum w x, Y = sum w y; turned when |X| > 0.001 and |Y| > 0.001 so that the weighted sum
// vector lies on the positive axis j.
bool MaximumXAxis(ViewLevel& level, RotationUi& ui) {
  return sweeps(level, ui, [&](int j, int i) {
    double x = 0, y = 0;
    forWeighted(level, [&](double w, int v) {
      x += w * level.work[j][v];
      y += w * level.work[i][v];
    });
    if (!(std::fabs(x) > 0.001 && std::fabs(y) > 0.001)) return false;
    const double l = std::sqrt(x * x + y * y);
    RotatePlane(level, j, i, x / l, y / l);
    return true;
  });
}

// S[a] = sum w work[a][v]; for p from "to" down to "from" + 1 the pair (from, p) is turned so
// that S[p] becomes 0 and S[from] takes its length.
void Centroid(ViewLevel& level) {
  ClampRange(level);
  const int from = level.rangeFrom, to = level.rangeTo;
  Row s{};
  for (int a = from; a <= to; ++a)
    forWeighted(level, [&](double w, int v) { s[a] += w * level.work[a][v]; });
  for (int p = to; p >= from + 1; --p) {
    if (!(std::fabs(s[p]) > 0.001)) continue;
    const double l = std::sqrt(s[p] * s[p] + s[from] * s[from]);
    RotatePlane(level, from, p, s[from] / l, s[p] / l);
    s[from] = l;
    s[p] = 0;
  }
}

// For each listed vector d in list order (negated for code "-"): the adjacent pairs from "to"
// upwards turn it onto axis "from"; then "from" moves on by one.
void Triangular(ViewLevel& level) {
  ClampRange(level);
  const int to = level.rangeTo;
  for (const SelectedVector& d : std::vector<SelectedVector>(level.selection)) {
    const int from = level.rangeFrom;
    if (from >= to) break;
    if (d.vector < 1 || d.vector > level.n) continue;
    Row t{};
    for (int a = from; a <= to; ++a) t[a] = d.code == kMinus ? -level.work[a][d.vector] : level.work[a][d.vector];
    for (int p = to; p >= from + 1; --p) {
      const double l = std::sqrt(t[p - 1] * t[p - 1] + t[p] * t[p]);
      if (!(l > 0)) continue;
      RotatePlane(level, p - 1, p, t[p - 1] / l, t[p] / l);
      t[p - 1] = l;
      t[p] = 0;
    }
    level.rangeFrom = from + 1;
  }
}

}  // namespace zk::viewer
