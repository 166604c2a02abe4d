// Pair sums and the vector turn; see pair_sums.h.
#include "numerics/pair_sums.h"

#include <limits>

namespace zk::numerics {

namespace {
void Add(TermSum& s, Complex z, double size) {
  s.sum.x += z.x;
  s.sum.y += z.y;
  s.size += size;
}
}  // namespace

TermSum SumZ(const double* x, const double* y, int m) {
  TermSum s;
  for (int i = 0; i < m; ++i) Add(s, {x[i], y[i]}, std::fabs(x[i]) + std::fabs(y[i]));
  return s;
}

TermSum SumZ2(const double* x, const double* y, int m) {
  TermSum s;
  for (int i = 0; i < m; ++i) Add(s, ComplexSquare(Complex{x[i], y[i]}), x[i] * x[i] + y[i] * y[i]);
  return s;
}

TermSum SumZ4(const double* x, const double* y, int m) {
  TermSum s;
  for (int i = 0; i < m; ++i) {
    const double r2 = x[i] * x[i] + y[i] * y[i];
    Add(s, ComplexSquare(ComplexSquare(Complex{x[i], y[i]})), r2 * r2);
  }
  return s;
}

TermSum SumZ8(const double* x, const double* y, int m) {
  TermSum s;
  for (int i = 0; i < m; ++i) {
    const double r2 = x[i] * x[i] + y[i] * y[i];
    Add(s, ComplexSquare(ComplexSquare(ComplexSquare(Complex{x[i], y[i]}))), r2 * r2 * r2 * r2);
  }
  return s;
}

void SumZAndZ2(const double* x, const double* y, int m, TermSum& s1, TermSum& s2) {
  s1 = SumZ(x, y, m);
  s2 = SumZ2(x, y, m);
}

void SumZ2AndZ4(const double* x, const double* y, int m, TermSum& s2, TermSum& s4) {
  s2 = TermSum{};
  s4 = TermSum{};
  for (int i = 0; i < m; ++i) {
    const double r2 = x[i] * x[i] + y[i] * y[i];
    const Complex q = ComplexSquare(Complex{x[i], y[i]});
    Add(s2, q, r2);
    Add(s4, ComplexSquare(q), r2 * r2);
  }
}

void TurnVectors(double* a, double* b, int n, double p, double q) {
  for (int i = 0; i < n; ++i) {
    const double x = a[i], y = b[i];
    a[i] = p * x - q * y;
    b[i] = q * x + p * y;
  }
}

double RoundingBound(int m, double size) {
  return 2.0 * (m + 8) * std::numeric_limits<double>::epsilon() * size;
}

}  // namespace zk::numerics
