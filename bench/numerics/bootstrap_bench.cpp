// Speed of the bootstrap of the factor chain, 1 000 resamples on every core. Targets: the
// Holzinger data (9 × 301), ML with 3 factors + Oblimin, at most 1 s; 25 items × 2 436 cases,
// ML with 5 factors + Oblimin with 10 random starts, at most 10 s (also with Varimax before it).
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/bootstrap.h"
#include "numerics/factor_scores_per_case.h"

namespace zk::numerics {
namespace {

// The cases of the Holzinger reference file (nine numbers per row after a header).
std::vector<double> HolzingerCases(std::int64_t& n) {
  std::ifstream in(std::string(ZK_SOURCE_DIR) + "/tests/reference/holzinger9.csv");
  std::string line;
  std::getline(in, line);
  std::vector<double> x;
  n = 0;
  while (std::getline(in, line)) {
    std::stringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, ',')) x.push_back(std::stod(cell));
    ++n;
  }
  return x;
}

// 25 normal items of five correlated factors (φ = .3), five items each loading .5 to .8.
std::vector<double> SurveyCases(std::int64_t n) {
  std::mt19937 gen(2436);
  std::normal_distribution<double> normal;
  std::vector<double> x;
  for (std::int64_t i = 0; i < n; ++i) {
    const double common = normal(gen);
    double f[5];
    for (double& v : f) v = std::sqrt(0.3) * common + std::sqrt(0.7) * normal(gen);
    for (int item = 0; item < 25; ++item) {
      const double l = 0.5 + 0.075 * (item % 5);
      x.push_back(l * f[item / 5] + std::sqrt(1.0 - l * l) * normal(gen));
    }
  }
  return x;
}

// varimax: the menu's Varimax of the model's axes before the Oblimin (a rotation command rerun
// on a set of its own in every resample); its target is that of the same chain without it.
void BM_Bootstrap(benchmark::State& state, bool survey, bool varimax = false) {
  std::int64_t n = 2436;
  const std::vector<double> cases = survey ? SurveyCases(n) : HolzingerCases(n);
  const int p = survey ? 25 : 9;
  BootstrapRequest q;
  q.cases = &cases;
  q.n = n;
  q.p = p;
  q.chain.method = FactorMethod::Ml;
  q.chain.k = survey ? 5 : 3;
  ObliqueSettings settings;
  settings.randomStarts = 10;
  if (varimax) {
    BootstrapChain::Step step;
    step.rotation = RotationKind::Varimax;
    q.chain.steps.push_back(step);
  }
  q.chain.steps.push_back(ObliqueStep(ObliqueKind::Oblimin, settings));
  std::vector<double> phi;
  RunChain(q.chain, ColumnCorrelations(cases, n, p), p, q.pattern, phi);
  q.resamples = 1000;
  BootstrapResult b;
  for (auto _ : state) {
    RunBootstrap(q, b);
    benchmark::DoNotOptimize(b.lower.data());
  }
  state.counters["used"] = b.used;
  state.counters["left_out"] = b.notConverged + b.heywood + b.noRotation;
  state.SetLabel(survey ? "target <= 10 s" : "target <= 1 s");
}

BENCHMARK_CAPTURE(BM_Bootstrap, Holzinger_Ml3_Oblimin_1000, false)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Bootstrap, Items25x2436_Ml5_Oblimin10_1000, true)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Bootstrap, Items25x2436_Ml5_Varimax_Oblimin10_1000, true, true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace zk::numerics

BENCHMARK_MAIN();
