// The criterion rotations; see criteria.h.
#include "numerics/criteria.h"

#include "numerics/pair_sums.h"
#include "numerics/rotation_kinds.h"

namespace zk::numerics {

namespace {
Complex Conj(Complex w) { return {w.x, -w.y}; }
Complex NegReal(Complex w) { return {-w.x, w.y}; }

PairTotals QuartimaxSum(const PairCoordinates& z, int, int) { return SumOnly(SumZ4(z.x, z.y, z.m), z.m); }
Complex QuartimaxDirection(const PairTotals& t, int, int) {
  if (Negligible(t.w, t.noise)) return {};
  return ComplexSqrt(ComplexSqrt(Conj(t.w)));
}

PairTotals OktomaxSum(const PairCoordinates& z, int, int) { return SumOnly(SumZ8(z.x, z.y, z.m), z.m); }
Complex OktomaxDirection(const PairTotals& t, int, int) {
  if (Negligible(t.w, t.noise)) return {};
  return ComplexSqrt(ComplexSqrt(ComplexSqrt(Conj(t.w))));
}

// W = Σz⁴ with S = Σz² and n the number of terms.
PairTotals VarimaxSum(const PairCoordinates& z, int, int) {
  TermSum s4;
  PairTotals t;
  SumZ2AndZ4(z.x, z.y, z.m, t.s, s4);
  t.w = s4.sum;
  t.n = z.m;
  // |S|²/n ≤ Σ|z|⁴, so twice the size of Σz⁴ bounds both parts of W − S²/n.
  t.noise = RoundingBound(z.m, 2.0 * s4.size);
  return t;
}

// Below this slope of W′ the turn, a quarter of its angle, is below the still angle even after
// rounding: no turn, as TryRotatePair would find after the square roots.
constexpr double kStillSlope = 3.9 * kStillAngle;

// W′ = W − S²/n, conjugated, a vector along its fourth root; taken as n·W′ = n·W − S², which
// points the same way without a division in the wait for the direction (the noise bound grows
// with it).
Complex VarimaxDirection(const PairTotals& t, int, int) {
  Complex w = t.w;
  double noise = t.noise;
  if (t.n != 0.0) {
    const Complex s2 = ComplexSquare(t.s);
    w.x = t.n * w.x - s2.x;
    w.y = t.n * w.y - s2.y;
    noise *= t.n;
  }
  if (Negligible(w, noise) || std::fabs(w.y) <= kStillSlope * w.x) return {};
  return FourthRootVector(Conj(w));
}

// W − n·(S/n)²: the sum with the mean's share taken out (W and S as the pair sum gives them).
inline Complex WithoutMean(const PairTotals& t) {
  Complex w = t.w;
  if (t.n != 0.0) {
    const Complex mean2 = ComplexSquare(Complex{t.s.x / t.n, t.s.y / t.n});
    w.x -= t.n * mean2.x;
    w.y -= t.n * mean2.y;
  }
  return w;
}

// W′ = W − n·(S/n)², real part negated, fourth root: W′ ends real and negative.
Complex AntiVarimaxDirection(const PairTotals& t, int, int) {
  const Complex w = WithoutMean(t);
  if (Negligible(w, t.noise)) return {};
  return ComplexSqrt(ComplexSqrt(NegReal(w)));
}

// W = Σz² with S = Σz (the unsquared pairs).
PairTotals FaktorVarimaxSum(const PairCoordinates& z, int, int) {
  TermSum s1, s2;
  SumZAndZ2(z.x, z.y, z.m, s1, s2);
  PairTotals t;
  t.w = s2.sum;
  t.s = s1.sum;
  t.n = z.m;
  if (z.m > 0) t.noise = RoundingBound(z.m, s2.size + s1.size * s1.size / z.m);
  return t;
}

// W″ = Σz² − n·z̄², real part negated, square root: the second axis takes the larger variance.
Complex FaktorVarimaxDirection(const PairTotals& t, int, int) {
  const Complex w = WithoutMean(t);
  if (Negligible(w, t.noise)) return {};
  return ComplexSqrt(NegReal(w));
}

PairTotals SumOfSquares(const PairCoordinates& z, int, int) { return SumOnly(SumZ2(z.x, z.y, z.m), z.m); }

// √(i·conj(Σz²)) with the real part made non-negative; a real part of exactly 0 means the sums
// are equal already (or the pair is empty): no turn.
Complex EqualLoadingSumsDirection(const PairTotals& t, int, int) {
  if (Negligible(t.w, t.noise)) return {};
  Complex d = ComplexSqrt(Complex{t.w.y, t.w.x});
  if (d.x < 0.0) d = {-d.x, -d.y};
  if (d.x == 0.0) d = {1.0, 0.0};
  return d;
}

// W = Σ over variable pairs i < i2 of g·zᵢ·z_i2, g = xᵢ·x_i2 + yᵢ·y_i2 (their scalar product
// within the plane, which the turn does not change).
PairTotals MaxCorrelationSum(const PairCoordinates& z, int, int) {
  PairTotals t;
  double size = 0.0;
  for (int i = 0; i < z.m; ++i) {
    const double xi = z.x[i], yi = z.y[i];
    double re = 0.0, im = 0.0;
    for (int i2 = i + 1; i2 < z.m; ++i2) {
      const double a = z.x[i2], b = z.y[i2];
      const double g = xi * a + yi * b;
      re += (xi * a - yi * b) * g;
      im += (xi * b + yi * a) * g;
      size += std::fabs(g) * (std::fabs(xi) + std::fabs(yi)) * (std::fabs(a) + std::fabs(b));
    }
    t.w.x += re;
    t.w.y += im;
  }
  t.noise = RoundingBound(z.m * z.m, size);
  return t;
}

Complex SquareRootOfConj(const PairTotals& t, int, int) {
  if (Negligible(t.w, t.noise)) return {};
  return ComplexSqrt(Conj(t.w));
}
}  // namespace

Criterion QuartimaxCriterion() { return {&QuartimaxSum, &QuartimaxDirection}; }
Criterion OktomaxCriterion() { return {&OktomaxSum, &OktomaxDirection}; }
Criterion VarimaxCriterion() { return {&VarimaxSum, &VarimaxDirection}; }
Criterion AntiVarimaxCriterion() { return {&VarimaxSum, &AntiVarimaxDirection}; }
Criterion FaktorVarimaxCriterion() { return {&FaktorVarimaxSum, &FaktorVarimaxDirection}; }
Criterion EqualLoadingSumsCriterion() { return {&SumOfSquares, &EqualLoadingSumsDirection}; }
Criterion MaxCorrelationCriterion() {
  Criterion c{&MaxCorrelationSum, &SquareRootOfConj};
  c.termsPerVariable = kMaxVars / 2;
  return c;
}

void QuartimaxRotation(AnalysisSet& s) { RunRotation(s, RotationKind::Quartimax); }
void OktomaxRotation(AnalysisSet& s) { RunRotation(s, RotationKind::Oktomax); }
void VarimaxRotation(AnalysisSet& s) { RunRotation(s, RotationKind::Varimax); }
void FaktorVarimaxRotation(AnalysisSet& s) { RunRotation(s, RotationKind::FaktorVarimax); }
void EqualLoadingSumsRotation(AnalysisSet& s) { RunRotation(s, RotationKind::EqualLoadingSums); }
void MaxCorrelationRotation(AnalysisSet& s) { RunRotation(s, RotationKind::MaxCorrelation); }

}  // namespace zk::numerics
