// Speed of the Tests menu's statistics for p = 200: KMO with the MSA and Bartlett, MAP, and the
// parallel analysis with N = 10 000 cases and 100 replications on all cores (the target is
// below 3 s; KMO and MAP below 50 ms). The matrix is a fixed-seed correlation matrix with a few
// common factors.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "numerics/adequacy.h"
#include "numerics/map_test.h"
#include "numerics/parallel_analysis.h"

namespace zk::numerics {
namespace {

constexpr int kVars = 200;

// R = ΛΛ' + Ψ with five factors of loadings 0.3..0.7 and unit diagonal.
const std::vector<double>& Correlation() {
  static const std::vector<double> r = [] {
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> load(0.3, 0.7);
    const std::size_t p = kVars;
    std::vector<double> lambda(p * 5);
    for (std::size_t i = 0; i < p; ++i) lambda[i * 5 + i % 5] = load(gen);
    std::vector<double> m(p * p, 0.0);
    for (std::size_t i = 0; i < p; ++i)
      for (std::size_t j = 0; j < p; ++j) {
        double s = 0.0;
        for (std::size_t k = 0; k < 5; ++k) s += lambda[i * 5 + k] * lambda[j * 5 + k];
        m[i * p + j] = i == j ? 1.0 : s;
      }
    return m;
  }();
  return r;
}

void BM_KmoAndBartlett(benchmark::State& state) {
  for (auto _ : state) {
    SamplingAdequacy a;
    BartlettSphericity b;
    benchmark::DoNotOptimize(ComputeSamplingAdequacy(Correlation(), kVars, a));
    benchmark::DoNotOptimize(ComputeBartlett(Correlation(), kVars, 10000, b));
  }
  state.SetLabel("target < 50 ms");
}
BENCHMARK(BM_KmoAndBartlett)->Unit(benchmark::kMillisecond);

void BM_Map(benchmark::State& state) {
  for (auto _ : state) {
    MapResult m;
    benchmark::DoNotOptimize(ComputeMap(Correlation(), kVars, m));
  }
  state.SetLabel("target < 50 ms");
}
BENCHMARK(BM_Map)->Unit(benchmark::kMillisecond);

void BM_ParallelAnalysis(benchmark::State& state) {
  ParallelRequest request;
  request.cases = 10000;
  request.replications = 100;
  request.threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ParallelResult out;
    benchmark::DoNotOptimize(RunParallelAnalysis(Correlation(), kVars, request, out) == ParallelOutcome::Done);
  }
  if (request.threads == 0) state.SetLabel("target < 3 s on all cores");
}
// 0: all cores.
BENCHMARK(BM_ParallelAnalysis)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace zk::numerics

BENCHMARK_MAIN();
