// The methods of the differentiated mode; see experimental_methods.h. The criteria they share
// with the main loop are rotations.cpp.
#include "viewer/experimental_methods.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zk::viewer {

namespace {

// A regression pass whose cross-products are this small against their length turns nothing:
// rounding never lets them become exactly 0.
constexpr double kNegligible = 1e-12;
// Regression passes before it stops by itself (a selection with weights of both signs can make
// it swing between two positions for ever).
constexpr int kMaxRegressionPasses = 1000;
constexpr int kThreeAxesShowMs = 500;

// Turns axes a and b for the vectors 1..N only (vector 0 stays).
void turnVectorsOnly(ViewLevel& level, int a, int b, double co, double si) {
  for (int v = 1; v <= level.n; ++v) {
    const double x = level.work[a][v], y = level.work[b][v];
    level.work[a][v] = co * x + si * y;
    level.work[b][v] = co * y - si * x;
  }
}

bool validVector(const ViewLevel& level, int v) { return v >= 1 && v <= level.n; }

}  // namespace

std::string MarkString(const VectorMarks& marks, int n) {
  std::string s;
  auto group = [&](char mark) {
    for (int v = 1; v <= n && v <= kMaxVectors; ++v)
      if (marks[v] == mark) s += static_cast<char>(v);
  };
  group('+');
  s += '0';
  group('0');
  s += '-';
  group('-');
  return s;
}

std::vector<SelectedVector> SelectionFromMarkString(const std::string& marks, int n) {
  std::vector<SelectedVector> selection;
  SignCode code = kPlus;
  for (char c : marks) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 1 && static_cast<int>(u) <= n) selection.push_back({static_cast<int>(u), code});
    else if (c == '0') code = kZero;
    else if (c == '-') code = kMinus;
  }
  return selection;
}

void Transpose(ViewLevel& level) {
  for (int i = 1; i <= level.n; ++i)
    for (int j = i + 1; j <= level.n; ++j) std::swap(level.work[i][j], level.work[j][i]);
}

bool Regression(ViewLevel& level, RotationUi& ui) {
  ClampRange(level);
  const int from = level.rangeFrom, to = level.rangeTo;
  for (int pass = 0; pass < kMaxRegressionPasses; ++pass) {
    bool turned = false;
    for (int k = to - 1; k >= from; --k) {
      // R[k] = sum w x_k^2, R[i] = sum w x_k x_i for i = k + 1 .. to.
      Row r{};
      for (const SelectedVector& s : level.selection) {
        if (s.code == kZero || !validVector(level, s.vector)) continue;
        const double w = Weight(s.code), xk = level.work[k][s.vector];
        r[k] += w * xk * xk;
        for (int i = k + 1; i <= to; ++i) r[i] += w * xk * level.work[i][s.vector];
      }
      double l = 0;
      for (int i = k; i <= to; ++i) l += r[i] * r[i];
      l = std::sqrt(l);
      if (l > 0) {
        for (int i = k; i <= to; ++i) r[i] /= l;
        for (int i = to; i >= k + 1; --i) {
          if (!(std::fabs(r[i]) > kNegligible)) continue;
          const double l2 = std::sqrt(r[i - 1] * r[i - 1] + r[i] * r[i]);
          RotatePlane(level, i - 1, i, r[i - 1] / l2, r[i] / l2);
          r[i - 1] = l2;
          r[i] = 0;
          turned = true;
        }
      }
      if (!ReadWaitingKeys(level, ui)) return false;
    }
    if (!turned) return true;
    ui.redrawPicture(level);
  }
  return true;
}

Grid DoubledImage(const ViewLevel& level) {
  Grid d{};
  const int f = level.rangeFrom, to = level.rangeTo;
  for (int v = 1; v <= level.n; ++v) {
    const double xf = level.work[f][v];
    double s = xf * xf;
    const double t = 2 * xf * xf;
    for (int a = f + 1; a <= to; ++a) {
      const double xa = level.work[a][v];
      if (s > 0) d[a][v] = xa * t / std::sqrt(s);
      s += xa * xa;
      if (s > 0) d[a][v] /= std::sqrt(s);
    }
    // A vector without length on the axes of the range has no image.
    d[f][v] = s > 0 ? (t - s) / std::sqrt(s) : 0;
  }
  return d;
}

Row HalvedDirection(const Row& g, int from, int to) {
  Row h{};
  double s = 1;  // g has length 1
  h[from] = std::sqrt(std::max(0.0, 0.5 * std::sqrt(s) * (g[from] + std::sqrt(s))));
  s = h[from] * h[from];
  const double t = (2 * s) * (2 * s);
  for (int a = from + 1; a <= to; ++a) {
    const double u = g[a] * g[a] * s;
    // H[a] takes the sign of G[a]: the halving is then the exact inverse of the doubling.
    h[a] = t - u > 0 ? std::copysign(std::sqrt(s) * std::sqrt(u / (t - u)), g[a]) : 0;
    s += h[a] * h[a];
  }
  // A sum pointing against axis "from" comes from directions at right angles to it: take the
  // next axis.
  if (h[from] == 0 && from < to) h[from + 1] = 1;
  return h;
}

bool ThreeAxes(ViewLevel& level, RotationUi& ui) {
  ClampRange(level);
  const int f = level.rangeFrom, to = level.rangeTo;
  if (f > to) return true;
  for (;;) {
    const Grid d = DoubledImage(level);
    ui.showTableOf(level, d);
    ui.pause(kThreeAxesShowMs);
    Row g{};
    for (const SelectedVector& s : level.selection) {
      if (!validVector(level, s.vector)) continue;
      for (int a = f; a <= to; ++a) g[a] += d[a][s.vector];
    }
    double s = 0;
    for (int a = f; a <= to; ++a) s += g[a] * g[a];
    if (s > 0) {
      const double l = std::sqrt(s);
      for (int a = f; a <= to; ++a) g[a] /= l;
    }
    Grid shown = level.work;
    for (int a = f; a <= to; ++a) shown[a][1] = g[a];
    ui.showTableOf(level, shown);
    ui.bellAndWaitForKey();
    if (s > 0) {  // a sum of 0 gives no direction: nothing is turned
      Row h = HalvedDirection(g, f, to);
      for (int a = f + 1; a <= to; ++a) {
        if (h[a] != 0) {
          const double r = std::sqrt(h[f] * h[f] + h[a] * h[a]);
          const double co = h[f] / r, si = h[a] / r;
          turnVectorsOnly(level, f, a, co, si);
          const double hf = h[f], ha = h[a];
          h[f] = co * hf + si * ha;
          h[a] = co * ha - si * hf;
        }
        ui.redrawRows(level, f, a);
      }
    }
    ui.redrawPanels(level);
    if (!ReadWaitingKeys(level, ui)) return false;
    if (f == to) return true;
  }
}

void TiltBlock(ViewLevel& level, int i, int k) {
  auto& w = level.work;
  const double p = w[i][i], q = w[k][k];
  const double total = w[i][i] * w[i][i] + w[k][i] * w[k][i] + w[i][k] * w[i][k] + w[k][k] * w[k][k];
  const double m = 0.5 * total + std::sqrt(std::max(0.0, 0.25 * total * total - (p * q) * (p * q)));
  if (!(m > 0)) return;  // a block of zeros stays as it is
  w[i][i] = std::sqrt(m);
  w[k][k] = p * q / std::sqrt(m);
  w[i][k] = 0;
  w[k][i] = 0;
}

bool Tilting(ViewLevel& level, RotationUi& ui) {
  ClampRange(level);
  const int from = level.rangeFrom, to = level.rangeTo;
  for (int j = from; j <= to - 1; ++j)
    for (int i = j; i <= to - 1; ++i)
      for (int k = i + 1; k <= to; ++k) {
        TiltBlock(level, i, k);
        ui.redrawPicture(level);
        if (!PairStep(level, ui, from, i, k)) return false;
      }
  return true;
}

double SearchAngle(const ViewLevel& level, int a) {
  auto value = [&](double phi) {
    const double c = std::cos(phi), s = std::sin(phi);
    double f = 0;
    for (const SelectedVector& sv : level.selection) {
      if (sv.code == kZero || !validVector(level, sv.vector)) continue;
      const double x = level.work[a][sv.vector], y = level.work[a + 1][sv.vector];
      const double p = sv.code == kPlus ? x * c + y * s : y * c - x * s;
      f += p * p;
    }
    return f;
  };
  // The climb: steps of 1 degree towards the larger F while F does not fall, then back with a
  // quarter of the step, and so on down to 1/64 degree. Each turn-round starts from the best
  // angle found so far.
  double phi = 0, step = std::numbers::pi / 180;
  double best = value(0);
  if (best > value(step)) step = -step;
  while (std::fabs(step) > std::numbers::pi / 11520) {
    // A climb that goes once round without falling has nothing to find (F does not depend on
    // the angle): no turn.
    const int limit = static_cast<int>(2 * std::numbers::pi / std::fabs(step)) + 2;
    int steps = 0;
    for (double next = value(phi + step); next >= best; next = value(phi + step)) {
      if (++steps > limit) return 0;
      phi += step;
      best = next;
    }
    step = -0.25 * step;
  }
  return phi;
}

bool Search(ViewLevel& level, RotationUi& ui) {
  ClampRange(level);
  const int from = level.rangeFrom, to = level.rangeTo;
  if (to <= from) return true;
  int counter = 0;
  for (;;) {
    for (int a = to - 1; a >= from; --a) {
      const double phi = SearchAngle(level, a);
      RotatePlane(level, a, a + 1, std::cos(phi), std::sin(phi));
      ui.redrawPanels(level);
      const bool waiting = ui.keyWaiting();
      if (counter == 0 || waiting) ui.redrawRows(level, a, a + 1);
      counter = (counter + 1) % 21;
      if (waiting) {
        if (IsEsc(ui.readKey())) return false;
        if (IsEsc(ui.readKey())) return false;  // any other key pauses until the next one
      }
    }
    if (ui.keyWaiting() && IsEsc(ui.readKey())) {
      ui.redrawPicture(level);
      return false;
    }
  }
}

bool Recombine(ViewLevel& level, const std::string& name) {
  std::vector<SelectedVector> listed;
  for (const SelectedVector& s : level.selection)
    if (s.code != kZero && validVector(level, s.vector)) listed.push_back(s);
  std::sort(listed.begin(), listed.end(), [](const SelectedVector& a, const SelectedVector& b) { return a.vector < b.vector; });
  listed.erase(std::unique(listed.begin(), listed.end(),
                           [](const SelectedVector& a, const SelectedVector& b) { return a.vector == b.vector; }),
               listed.end());
  if (listed.empty()) return false;
  if (listed.size() > kMaxVectors - 1) listed.resize(kMaxVectors - 1);
  const int columns = static_cast<int>(listed.size()) + 1, rows = level.n;

  // Column 1 is the new vector, columns 2.. the listed vectors times their sign.
  Grid m{};
  for (int c = 2; c <= columns; ++c) {
    const SelectedVector& s = listed[static_cast<std::size_t>(c - 2)];
    for (int a = 1; a <= rows; ++a) m[a][c] = Weight(s.code) * level.work[a][s.vector];
  }
  double length = 0;
  for (int a = 1; a <= rows; ++a) {
    for (int c = 2; c <= columns; ++c) m[a][1] += m[a][c];
    length += m[a][1] * m[a][1];
  }
  length = std::sqrt(length);
  if (length > 0)
    for (int a = 1; a <= rows; ++a) m[a][1] /= length;

  // Column by column, adjacent axes from the last one upwards take the column's entries below
  // its diagonal away; every column turns with them.
  for (int c = 1; c <= columns && c < rows; ++c)
    for (int p = rows; p >= c + 1; --p) {
      const double x = m[p - 1][c], y = m[p][c];
      const double l = std::sqrt(x * x + y * y);
      if (y == 0 || !(l > 0)) continue;
      const double co = x / l, si = y / l;
      for (int col = 1; col <= columns; ++col) {
        const double u = m[p - 1][col], w = m[p][col];
        m[p - 1][col] = co * u + si * w;
        m[p][col] = co * w - si * u;
      }
      m[p][c] = 0;
    }

  Names names;
  names[1] = VectorName(name.empty() ? kComputedName : name);
  for (int c = 2; c <= columns; ++c) names[c] = level.names[listed[static_cast<std::size_t>(c - 2)].vector];
  level.work = m;
  level.names = names;
  level.n = columns;
  for (int a = 1; a <= kMaxVectors; ++a) level.work[a][0] = a <= level.n ? 1.0 : 0.0;
  for (int v = 0; v <= kMaxVectors; ++v) {
    level.vectorColour[v] = v;
    level.drawOrder[v] = level.prevDrawOrder[v] = v;
  }
  SelectAllVectors(level);
  return true;
}

}  // namespace zk::viewer

