// The vector turn; see plane_turn.h. Blocks of four lanes, built twice (AVX2 and plain x86-64),
// and blocks of eight for AVX-512, chosen when the program starts; all do the same operations on
// every element (no fused multiply-add: the file is built without contraction), so they give
// identical results.
#include "dataset/plane_turn.h"

#include <cstring>

namespace zk {

namespace {
using Lanes = double __attribute__((vector_size(4 * sizeof(double))));
using Wide = double __attribute__((vector_size(8 * sizeof(double))));

// The turn in blocks of V (four or eight lanes), then one element at a time; each element gets
// the same operations whatever the width.
template <typename V>
[[gnu::always_inline]] inline void TurnBlocks(double* a, double* b, int n, double p, double q) {
  constexpr int kWidth = static_cast<int>(sizeof(V) / sizeof(double));
  int i = 0;
  for (; i + kWidth <= n; i += kWidth) {
    V x, y;
    std::memcpy(&x, a + i, sizeof x);
    std::memcpy(&y, b + i, sizeof y);
    const V u = p * x - q * y, w = q * x + p * y;
    std::memcpy(a + i, &u, sizeof u);
    std::memcpy(b + i, &w, sizeof w);
  }
  for (; i < n; ++i) {
    const double x = a[i], y = b[i];
    a[i] = p * x - q * y;
    b[i] = q * x + p * y;
  }
}

__attribute__((target_clones("avx2", "default")))
void TurnVectorsLanes(double* a, double* b, int n, double p, double q) { TurnBlocks<Lanes>(a, b, n, p, q); }

__attribute__((target("avx512f")))
void TurnVectorsWide(double* a, double* b, int n, double p, double q) { TurnBlocks<Wide>(a, b, n, p, q); }
}  // namespace

bool WideLanes() {
  static const bool wide = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0;
  }();
  return wide;
}

void TurnVectors(double* a, double* b, int n, double p, double q) {
  if (WideLanes()) {
    TurnVectorsWide(a, b, n, p, q);
  } else {
    TurnVectorsLanes(a, b, n, p, q);
  }
}

}  // namespace zk
