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
constexpr int kLanes = 4;
constexpr int kWideLanes = 8;

__attribute__((target_clones("avx2", "default")))
void TurnVectorsLanes(double* a, double* b, int n, double p, double q) {
  int i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    Lanes x, y;
    std::memcpy(&x, a + i, sizeof x);
    std::memcpy(&y, b + i, sizeof y);
    const Lanes u = p * x - q * y, w = q * x + p * y;
    std::memcpy(a + i, &u, sizeof u);
    std::memcpy(b + i, &w, sizeof w);
  }
  for (; i < n; ++i) {
    const double x = a[i], y = b[i];
    a[i] = p * x - q * y;
    b[i] = q * x + p * y;
  }
}

// Each element gets the same operations as above, whatever the width.
__attribute__((target("avx512f")))
void TurnVectorsWide(double* a, double* b, int n, double p, double q) {
  int i = 0;
  for (; i + kWideLanes <= n; i += kWideLanes) {
    Wide x, y;
    std::memcpy(&x, a + i, sizeof x);
    std::memcpy(&y, b + i, sizeof y);
    const Wide u = p * x - q * y, w = q * x + p * y;
    std::memcpy(a + i, &u, sizeof u);
    std::memcpy(b + i, &w, sizeof w);
  }
  for (; i < n; ++i) {
    const double x = a[i], y = b[i];
    a[i] = p * x - q * y;
    b[i] = q * x + p * y;
  }
}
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
