// Speed of the common-factor models and oblique rotations on p = 200 variables with ten common
// factors (the correlation matrix of factor_start.h). Targets: ML with k = 10 under 80 ms (each
// evaluation finds only the ten leading eigenvectors; with full decompositions it took 97 ms);
// Oblimin of the ten ML factors with the identity and 10 random starts under 0.5 s.
//
// Anchor, measured once on this machine (R 4.2, stats::factanal(covmat = R, factors = 10) on
// the same matrix, rotation = "none", median of 5 runs): 0.27 s. Ours, same machine: ML 0.15 s
// (22 quasi-Newton steps), Oblimin with 11 starts 12 ms, Geomin 20 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "numerics/factor_models.h"
#include "numerics/oblique_rotations.h"
#include "tests/numerics/factor_start.h"

namespace zk::numerics {
namespace {

constexpr int kFactors = 10;

std::vector<double> Correlation(int p) {
  const auto l = testing::FactorStart(p, kFactors);
  std::vector<double> r(static_cast<std::size_t>(p * p));
  for (int i = 0; i < p; ++i)
    for (int j = 0; j < p; ++j) {
      double s = 0.0;
      for (int a = 0; a < p; ++a) s += l[i][a] * l[j][a];
      r[static_cast<std::size_t>(i * p + j)] = i == j ? 1.0 : s;
    }
  return r;
}

void BM_FactorModel(benchmark::State& state, FactorMethod method) {
  const int p = static_cast<int>(state.range(0));
  const std::vector<double> r = Correlation(p);
  FactorModelResult m;
  for (auto _ : state) {
    FitFactorModel(method, r, p, kFactors, m);
    benchmark::DoNotOptimize(m.loadings.data());
  }
  state.counters["iterations"] = m.iterations;
  state.counters["converged"] = m.converged;
  if (method == FactorMethod::Ml && p == 200) state.SetLabel("target < 80 ms (factanal: 270 ms)");
}

void BM_Oblique(benchmark::State& state, ObliqueKind kind) {
  const int p = static_cast<int>(state.range(0));
  FactorModelResult m;
  FitFactorModel(FactorMethod::Ml, Correlation(p), p, kFactors, m);
  ObliqueResult o;
  for (auto _ : state) {
    ObliqueRotate(kind, m.loadings, p, kFactors, ObliqueSettings{}, {}, o);
    benchmark::DoNotOptimize(o.pattern.data());
  }
  state.counters["best_iterations"] = o.iterations;
  state.counters["starts_at_best"] = o.startsAtBest;
  state.counters["gradient_norm"] = o.gradientNorm;
  if (kind == ObliqueKind::Oblimin && p == 200) state.SetLabel("target < 500 ms");
}

BENCHMARK_CAPTURE(BM_FactorModel, Ml, FactorMethod::Ml)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FactorModel, Paf, FactorMethod::Paf)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FactorModel, Minres, FactorMethod::Minres)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Oblique, Oblimin, ObliqueKind::Oblimin)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Oblique, Geomin, ObliqueKind::Geomin)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Oblique, Promax, ObliqueKind::Promax)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zk::numerics

BENCHMARK_MAIN();
