// Speed of the Tests menu's statistics for p = 200: KMO with the MSA and Bartlett, MAP, and the
// parallel analysis with N = 10 000 cases and 100 replications on all cores (target 50 ms; KMO
// and MAP below 50 ms); and the whole factor-number panel for p = 25 with 5 000 replications
// (target 1 s). The matrices are fixed-seed correlation matrices with a few common factors.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "numerics/adequacy.h"
#include "numerics/factor_number_panel.h"
#include "numerics/map_test.h"
#include "numerics/parallel_analysis.h"

namespace zk::numerics {
namespace {

constexpr int kVars = 200;
constexpr int kPanelVars = 25;

// R = ΛΛ' + Ψ with five factors of loadings 0.3..0.7 and unit diagonal.
std::vector<double> FactorCorrelation(int vars) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> load(0.3, 0.7);
  const std::size_t p = static_cast<std::size_t>(vars);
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
}

const std::vector<double>& Correlation() {
  static const std::vector<double> r = FactorCorrelation(kVars);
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
  if (request.threads == 0) state.SetLabel("target < 0.05 s on all cores");
}
// 0: all cores.
BENCHMARK(BM_ParallelAnalysis)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FactorPanel(benchmark::State& state) {
  static const std::vector<double> r = FactorCorrelation(kPanelVars);
  PanelRequest request;
  request.cases = 500;
  request.replications = 5000;
  for (auto _ : state) {
    FactorPanel out;
    benchmark::DoNotOptimize(RunFactorPanel(r, kPanelVars, request, out) == PanelOutcome::Done);
  }
  state.SetLabel("target < 1 s on all cores");
}
BENCHMARK(BM_FactorPanel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zk::numerics

BENCHMARK_MAIN();
