// The geometric and target rotations; see geometric.h.
#include "numerics/geometric.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string>

#include "numerics/engine_ui.h"
#include "numerics/pair_sums.h"
#include "numerics/rotation_kinds.h"
#include "numerics/sweep_progress.h"
#include "platform/cp437.h"

namespace zk::numerics {

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kNoDirection = 1e-16;
constexpr double kStillTurn = 1e-8;

Complex Conj(const PairTotals& t) { return {t.w.x, -t.w.y}; }
Complex ConjDirection(const PairTotals& t, int, int) {
  if (Negligible(t.w, t.noise)) return {};
  return Conj(t);
}
Complex SquareRootOfConj(const PairTotals& t, int, int) {
  if (Negligible(t.w, t.noise)) return {};
  return ComplexSqrt(Conj(t));
}

// a − b, with the sizes of both.
TermSum Minus(const TermSum& a, const TermSum& b) {
  return {{a.sum.x - b.sum.x, a.sum.y - b.sum.y}, a.size + b.size};
}

// Only the variable at position j counts: the pair is turned until its coordinate on the
// second axis is 0.
PairTotals TriangularSum(const PairCoordinates& z, int j, int) {
  PairTotals t;
  if (j <= z.m) t.w = {z.x[j - 1], z.y[j - 1]};
  return t;
}

// Σz. Once the centroid lies on an earlier axis the pairs of later axes sum to zero: in
// floating point that zero is rounding noise of random direction, which must not turn them.
PairTotals CentroidSum(const PairCoordinates& z, int, int) { return SumOnly(SumZ(z.x, z.y, z.m), z.m); }

// Σ_{i ≤ j} z² − Σ_{i ≥ k} z²; the positions between belong to neither axis.
PairTotals DiagonalSum(const PairCoordinates& z, int j, int k) {
  const int head = j < z.m ? j : z.m;
  const int tail = k <= z.m ? z.m - k + 1 : 0;
  return SumOnly(Minus(SumZ2(z.x, z.y, head), SumZ2(z.x + (z.m - tail), z.y + (z.m - tail), tail)), z.m);
}

// Pairs with j ≤ 2: Σ w·z² with d = 2i − m, w = d·|d| (negated for j = 2); otherwise Σz².
PairTotals SimplexSum(const PairCoordinates& z, int j, int) {
  if (j > 2) return SumOnly(SumZ2(z.x, z.y, z.m), z.m);
  TermSum t;
  for (int i = 1; i <= z.m; ++i) {
    const double d = 2.0 * i - z.m;
    double w = d * std::fabs(d);
    if (j == 2) w = -w;
    const double x = z.x[i - 1], y = z.y[i - 1];
    const Complex q = ComplexSquare(Complex{x, y});
    t.sum.x += w * q.x;
    t.sum.y += w * q.y;
    t.size += std::fabs(w) * (x * x + y * y);
  }
  return SumOnly(t, z.m);
}

// Positions with 2i ≤ m count for the first axis, the others against it.
PairTotals TwoBlocksSum(const PairCoordinates& z, int, int) {
  const int half = z.m / 2;
  return SumOnly(Minus(SumZ2(z.x, z.y, half), SumZ2(z.x + half, z.y + half, z.m - half)), z.m);
}

// The entry as a finite real: blanks around it allowed, a decimal comma taken as a point.
// False (value untouched) when it is not a number.
bool ReadReal(const std::string& text, double& value) {
  std::string t = text;
  for (char& c : t)
    if (c == ',') c = '.';
  const std::size_t from = t.find_first_not_of(' ');
  if (from == std::string::npos) return false;
  const char* start = t.c_str() + from;
  char* end = nullptr;
  const double read = std::strtod(start, &end);
  if (end == start || !std::isfinite(read)) return false;
  for (const char* c = end; *c; ++c)
    if (*c != ' ') return false;
  value = read;
  return true;
}

// Asks for the number of directions until a number comes; false on ESC.
bool AskDirectionCount(double& q) {
  const std::string prompt = cp(" Anzahl Achsen? ");
  const std::string again = prompt + cp("\\ Bitte eine Zahl angeben \\ ");
  std::string text = "2";
  for (bool first = true;; first = false) {
    if (!AskValue(text, first ? prompt : again, 3, 35, kMiddleRow)) return false;
    if (ReadReal(text, q)) {
      rotationState().answers.push_back(text);
      return true;
    }
  }
}

// Σ z^q over the marked variables of the pair, as (0, 0) when it is only rounding noise (see
// CentroidSum).
Complex SumOfPowers(const PairCoordinates& z, double q) {
  Complex sum;
  double size = 0.0;
  for (int i = 0; i < z.m; ++i) {
    double x = z.x[i], y = z.y[i];
    ComplexPower(x, y, q);
    sum.x += x;
    sum.y += y;
    size += std::fabs(x) + std::fabs(y);
  }
  // Each power carries a few roundings of its own (logarithm, exponential, sine, cosine).
  if (Negligible(sum, 4.0 * RoundingBound(z.m, size))) return {};
  return sum;
}

void WriteSweepAngle(double degrees) {
  char text[32];
  std::snprintf(text, sizeof text, "%8.4f", degrees);
  WriteCountField(std::string(text) + cp("°"));
}
}  // namespace

Criterion TriangularCriterion() { return {&TriangularSum, &ConjDirection}; }
Criterion CentroidCriterion() { return {&CentroidSum, &ConjDirection}; }
Criterion DiagonalCriterion() { return {&DiagonalSum, &SquareRootOfConj}; }
Criterion SimplexCriterion() { return {&SimplexSum, &SquareRootOfConj}; }
Criterion TwoBlocksCriterion() { return {&TwoBlocksSum, &SquareRootOfConj}; }

void TriangularRotation(AnalysisSet& s) { RunRotation(s, RotationKind::Triangular); }
void CentroidRotation(AnalysisSet& s) { RunRotation(s, RotationKind::Centroid); }
void TwoBlocksRotation(AnalysisSet& s) { RunRotation(s, RotationKind::TwoBlocks); }
void ChosenAxesRotation(AnalysisSet& s) { RunRotation(s, RotationKind::ChosenAxes); }

double ReduceAngle(double phi) {
  const double turn = 2.0 * kPi;
  const double sign = phi > 0.0 ? 1.0 : -1.0;
  double a = std::fabs(phi);
  if (a >= turn) a -= std::trunc(a / turn) * turn;
  a *= sign;
  return std::fabs(a) < 1e-16 ? 0.0 : a;
}

void ComplexPower(double& x, double& y, double p) {
  const double r = std::sqrt(x * x + y * y);
  if (r == 0.0) {
    x = y = 0.0;
    return;
  }
  const double phi = ReduceAngle(PolarAngle(x, y) * p);
  const double rp = std::exp(p * std::log(r));
  x = rp * std::cos(phi);
  y = rp * std::sin(phi);
}

bool ScaledTurn(AnalysisSet& s, int a, int b, double X, double Y, double p) {
  // An overflowed sum (inf or NaN) has no direction: no turn.
  if (!(std::fabs(X) + std::fabs(Y) >= kNoDirection) || !std::isfinite(X) || !std::isfinite(Y)) return false;
  double arg = PolarAngle(X, Y);
  if (arg > kPi) arg -= 2.0 * kPi;
  const double phi = ReduceAngle(p * arg);
  double u = std::cos(phi), w = std::sin(phi);
  if (u < 0.0) {
    u = -u;
    w = -w;
  }
  if (std::fabs(w) <= kStillTurn && u >= 0.0) return false;
  ApplyPlaneRotation(s, a, b, u, w);
  return true;
}

void ChosenAxesBody(AnalysisSet& s) {
  double q = 0.0;
  if (!AskDirectionCount(q)) return;
  if (q == 0.0) q = 1.0;
  RotationState& st = rotationState();
  const int n = s.markedAxisCount;
  MarkedCoordinates coords(s);
  EscapePoll escape;
  escape.start();
  SweepProgress progress;
  st.iteration = 0;
  bool rotated = true;
  while (rotated) {
    ++st.iteration;
    ShowIteration(st.iteration);
    rotated = false;
    ClearStepMax();
    for (int j = 1; j < n; ++j) {
      for (int k = n; k > j; --k) {
        // Powers cost some hundred operations each: weigh them so.
        if (escape.pressed(100L * coords.count() + 1)) return;
        const int a = s.markedAxes[j], b = s.markedAxes[k];
        const Complex sum = SumOfPowers(coords.pair(a, b), q);
        if (ScaledTurn(s, a, b, sum.x, -sum.y, 1.0 / q)) rotated = true;
      }
    }
    WriteSweepAngle(st.stepMax);
    if (rotated && progress.stalled(st.stepMax)) {
      st.stalledAfter = progress.sweeps();
      return;
    }
  }
}

void HandRotate(AnalysisSet& s, double degrees) {
  if (!BeginRotation(s)) return;
  OpenIterationWindow(titleText(rotationKind(RotationKind::Hand)), s.options);
  if (s.markedAxisCount >= 2) {
    const double rad = degrees * kPi / 180.0;
    ApplyPlaneRotation(s, s.markedAxes[1], s.markedAxes[2], std::cos(rad), std::sin(rad));
  }
  CloseIterationWindow();
  s.display.redraw = true;
  s.sumsDirty = true;
}

std::optional<double> HandAngleForKey(char key) {
  switch (key) {
    case '#': return 0.1;
    case '+': return 1.0;
    case '-': return -1.0;
    case '*': return 10.0;
    case '_': return -10.0;
    default: return std::nullopt;
  }
}

void EqualiseAxisLength(AnalysisSet& s) {
  if (s.markedAxisCount < 3 || s.markedAxes[2] != s.display.curAxis) return;
  const int a1 = s.markedAxes[1], a2 = s.markedAxes[2], a3 = s.markedAxes[3];
  double twice2 = 0.0, sum13 = 0.0, diff13 = 0.0;
  for (int i = 1; i <= s.markedVarCount; ++i) {
    const int v = s.markedVars[i];
    const double x1 = RotationValue(s, a1, v), x2 = RotationValue(s, a2, v),
                 x3 = RotationValue(s, a3, v);
    twice2 += x2 * x2;
    sum13 += x1 * x1 + x3 * x3;
    diff13 += x1 * x1 - x3 * x3;
  }
  const double target = 2.0 * twice2 - sum13;
  const double ratio = diff13 != 0.0 ? target / diff13 : 1.0;
  // Out of [−1, 1] one factor is the root of a negative number (SafeSqrt warns) and the
  // other exceeds 1: the step would no longer be a rotation, so it is not applied.
  const double uu = (1.0 + ratio) / 2.0, ww = (1.0 - ratio) / 2.0;
  const double u = SafeSqrt(uu), w = SafeSqrt(ww);
  if (uu < 0.0 || ww < 0.0) return;
  ApplyPlaneRotation(s, a1, a3, u, w);
}

void EqualiseAxisLengthCommand(AnalysisSet& s) {
  if (!BeginRotation(s)) return;
  EqualiseAxisLength(s);
  s.display.redraw = true;
  s.sumsDirty = true;
}

}  // namespace zk::numerics
