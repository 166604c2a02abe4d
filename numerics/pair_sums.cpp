// Pair sums and the vector turn; see pair_sums.h.
// Each loop works on blocks of four variables held in one vector of four lanes, with one lane
// accumulator per partial sum; a last short block is padded with zeros, which add nothing to
// any of these sums. The lanes are added in the fixed order (0 + 1) + (2 + 3) at the end.
// Each function is built twice, for AVX2 and for plain x86-64, and the matching one is chosen
// when the program starts; both do the same operations in the same order (no fused
// multiply-add: the file is built without contraction), so they give identical results. The
// Varimax sums have a third build for AVX-512 whose eight lanes are the two blocks of a step.
#include "numerics/pair_sums.h"

#include <cstring>
#include <limits>

namespace zk::numerics {

namespace {
using Lanes = double __attribute__((vector_size(4 * sizeof(double))));
using Wide = double __attribute__((vector_size(8 * sizeof(double))));
constexpr int kLanes = 4;
constexpr int kWideLanes = 8;

// The block of x and y at position i (four or eight lanes): in place, or padded with zeros
// after m.
template <typename V>
inline void LoadBlock(const double* x, const double* y, int i, int m, V& bx, V& by) {
  constexpr int kWidth = static_cast<int>(sizeof(V) / sizeof(double));
  if (m - i >= kWidth) {
    std::memcpy(&bx, x + i, sizeof bx);
    std::memcpy(&by, y + i, sizeof by);
  } else {
    double px[kWidth] = {}, py[kWidth] = {};
    const int left = m - i > 0 ? m - i : 0;
    std::memcpy(px, x + i, sizeof(double) * static_cast<std::size_t>(left));
    std::memcpy(py, y + i, sizeof(double) * static_cast<std::size_t>(left));
    std::memcpy(&bx, px, sizeof bx);
    std::memcpy(&by, py, sizeof by);
  }
}

inline double Total(const Lanes& v) { return (v[0] + v[1]) + (v[2] + v[3]); }
// Total(first + second) of the two blocks held in the halves of v.
inline double TotalOfHalves(const Wide& v) { return ((v[0] + v[4]) + (v[1] + v[5])) + ((v[2] + v[6]) + (v[3] + v[7])); }
inline void AddAbs(Lanes& sum, const Lanes& v) { sum += v < 0.0 ? -v : v; }
}  // namespace

__attribute__((target_clones("avx2", "default")))
TermSum SumZ(const double* x, const double* y, int m) {
  Lanes sx{}, sy{}, size{};
  for (int i = 0; i < m; i += kLanes) {
    Lanes bx, by;
    LoadBlock(x, y, i, m, bx, by);
    sx += bx;
    sy += by;
    AddAbs(size, bx);
    AddAbs(size, by);
  }
  return {{Total(sx), Total(sy)}, Total(size)};
}

// z² = (x² − y²) + i·2xy, |z|² = x² + y².
__attribute__((target_clones("avx2", "default")))
TermSum SumZ2(const double* x, const double* y, int m) {
  Lanes d{}, c{}, r{};
  for (int i = 0; i < m; i += kLanes) {
    Lanes bx, by;
    LoadBlock(x, y, i, m, bx, by);
    const Lanes x2 = bx * bx, y2 = by * by;
    d += x2 - y2;
    c += bx * by;
    r += x2 + y2;
  }
  return {{Total(d), 2.0 * Total(c)}, Total(r)};
}

// With z² = d + i·2c: z⁴ = (d² − 4c²) + i·4dc and |z|⁴ = d² + 4c².
__attribute__((target_clones("avx2", "default")))
TermSum SumZ4(const double* x, const double* y, int m) {
  Lanes dd{}, cc{}, dc{};
  for (int i = 0; i < m; i += kLanes) {
    Lanes bx, by;
    LoadBlock(x, y, i, m, bx, by);
    const Lanes d = bx * bx - by * by, c = bx * by;
    dd += d * d;
    cc += c * c;
    dc += d * c;
  }
  const double sdd = Total(dd), scc = Total(cc);
  return {{sdd - 4.0 * scc, 4.0 * Total(dc)}, sdd + 4.0 * scc};
}

// z⁴ = u + i·w, z⁸ = (u² − w²) + i·2uw, |z|⁸ = u² + w².
__attribute__((target_clones("avx2", "default")))
TermSum SumZ8(const double* x, const double* y, int m) {
  Lanes re{}, im{}, size{};
  for (int i = 0; i < m; i += kLanes) {
    Lanes bx, by;
    LoadBlock(x, y, i, m, bx, by);
    const Lanes d = bx * bx - by * by, c = bx * by;
    const Lanes u = d * d - 4.0 * c * c, w = 4.0 * d * c;
    const Lanes u2 = u * u, w2 = w * w;
    re += u2 - w2;
    im += u * w;
    size += u2 + w2;
  }
  return {{Total(re), 2.0 * Total(im)}, Total(size)};
}

__attribute__((target_clones("avx2", "default")))
void SumZAndZ2(const double* x, const double* y, int m, TermSum& s1, TermSum& s2) {
  Lanes sx{}, sy{}, size1{}, d{}, c{}, r{};
  for (int i = 0; i < m; i += kLanes) {
    Lanes bx, by;
    LoadBlock(x, y, i, m, bx, by);
    sx += bx;
    sy += by;
    AddAbs(size1, bx);
    AddAbs(size1, by);
    const Lanes x2 = bx * bx, y2 = by * by;
    d += x2 - y2;
    c += bx * by;
    r += x2 + y2;
  }
  s1 = {{Total(sx), Total(sy)}, Total(size1)};
  s2 = {{Total(d), 2.0 * Total(c)}, Total(r)};
}

namespace {
// The Varimax sums: Σz² and Σz⁴ from the same d = x² − y², c = xy. Two blocks per step, each
// with its own accumulators, so that the additions of one block need not wait for the other's.
__attribute__((target_clones("avx2", "default")))
void SumZ2AndZ4Lanes(const double* x, const double* y, int m, Complex& s2, TermSum& s4) {
  Lanes sd0{}, sc0{}, dd0{}, cc0{}, dc0{}, sd1{}, sc1{}, dd1{}, cc1{}, dc1{};
  for (int i = 0; i < m; i += 2 * kLanes) {
    Lanes bx, by;
    LoadBlock(x, y, i, m, bx, by);
    const Lanes d0 = bx * bx - by * by, c0 = bx * by;
    LoadBlock(x, y, i + kLanes, m, bx, by);
    const Lanes d1 = bx * bx - by * by, c1 = bx * by;
    sd0 += d0;
    sc0 += c0;
    dd0 += d0 * d0;
    cc0 += c0 * c0;
    dc0 += d0 * c0;
    sd1 += d1;
    sc1 += c1;
    dd1 += d1 * d1;
    cc1 += c1 * c1;
    dc1 += d1 * c1;
  }
  const double sdd = Total(dd0 + dd1), scc = Total(cc0 + cc1);
  s2 = {Total(sd0 + sd1), 2.0 * Total(sc0 + sc1)};
  s4 = {{sdd - 4.0 * scc, 4.0 * Total(dc0 + dc1)}, sdd + 4.0 * scc};
}

// The same with both blocks of a step in one vector: lanes 0–3 are the first block, 4–7 the second.
__attribute__((target("avx512f")))
void SumZ2AndZ4Wide(const double* x, const double* y, int m, Complex& s2, TermSum& s4) {
  Wide sd{}, sc{}, dd{}, cc{}, dc{};
  for (int i = 0; i < m; i += kWideLanes) {
    Wide bx, by;
    LoadBlock(x, y, i, m, bx, by);
    const Wide d = bx * bx - by * by, c = bx * by;
    sd += d;
    sc += c;
    dd += d * d;
    cc += c * c;
    dc += d * c;
  }
  const double sdd = TotalOfHalves(dd), scc = TotalOfHalves(cc);
  s2 = {TotalOfHalves(sd), 2.0 * TotalOfHalves(sc)};
  s4 = {{sdd - 4.0 * scc, 4.0 * TotalOfHalves(dc)}, sdd + 4.0 * scc};
}

}  // namespace

void SumZ2AndZ4(const double* x, const double* y, int m, Complex& s2, TermSum& s4) {
  if (WideLanes()) {
    SumZ2AndZ4Wide(x, y, m, s2, s4);
  } else {
    SumZ2AndZ4Lanes(x, y, m, s2, s4);
  }
}

double RoundingBound(int m, double size) {
  return 2.0 * (m + 8) * std::numeric_limits<double>::epsilon() * size;
}

}  // namespace zk::numerics
