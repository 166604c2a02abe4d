// The vector turn; see plane_turn.h. Blocks of four lanes, built twice (AVX2 and plain x86-64)
// and chosen when the program starts; both do the same operations in the same order (no fused
// multiply-add), so they give identical results.
#include "dataset/plane_turn.h"

#include <cstring>

namespace zk {

namespace {
using Lanes = double __attribute__((vector_size(4 * sizeof(double))));
constexpr int kLanes = 4;
}  // namespace

__attribute__((target_clones("avx2", "default")))
void TurnVectors(double* a, double* b, int n, double p, double q) {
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

}  // namespace zk
