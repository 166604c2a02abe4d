// Speed of principal axes, Varimax and Quartimax to convergence on square loading matrices:
// the triangular factor of a fixed-seed correlation matrix with ten common factors, so that
// all but ten dimensions are weak. Reports sweeps, time per sweep and the whole run; the
// "Engine" variants run the sweeps without the command frame and its window; "VarimaxFramed"
// runs the command with the axis frame following the loadings, as after a load in the program.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "dataset/axis_frame.h"
#include "numerics/criteria.h"
#include "numerics/sweep.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "tests/numerics/factor_start.h"

namespace zk::numerics {
namespace {

void LoadStart(const std::vector<std::vector<double>>& rows) {
  InitAnalysisSet();
  AnalysisSet& s = analysisSet();
  const int p = static_cast<int>(rows.size());
  s.varCount = s.axisCount = p;
  AllocMatrix(s.loadings, p, p);
  for (int v = 1; v <= p; ++v)
    for (int a = 1; a <= p; ++a) s.loadings[a][v] = rows[v - 1][a - 1];
  s.loaded = true;
  ResetDisplay();
  BuildMarkedLists();
}

template <void (*command)(AnalysisSet&)>
void RunCommand(AnalysisSet& s) {
  command(s);
}
template <Criterion (*make)()>
void RunEngine(AnalysisSet& s) {
  SweepRotate(s, make());
}

template <void (*run)(AnalysisSet&), bool framed = false>
void BM_Rotation(benchmark::State& state) {
  platform::useBackend(std::make_unique<platform::HeadlessBackend>("", "", 25));
  const auto start = testing::FactorStart(static_cast<int>(state.range(0)));
  AxisFrame frame;
  double seconds = 0.0;
  long sweeps = 0, runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    LoadStart(start);
    if (framed) {
      StartAxisFrame(frame, analysisSet());
      analysisSet().frame = &frame;
    }
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    run(analysisSet());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    sweeps += rotationState().iteration;
    ++runs;
  }
  state.counters["sweeps"] = static_cast<double>(sweeps) / static_cast<double>(runs);
  state.counters["ms_per_sweep"] = 1e3 * seconds / static_cast<double>(sweeps);
  state.counters["ms_total"] = 1e3 * seconds / static_cast<double>(runs);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Rotation<RunCommand<PrincipalAxesRotation>>)->Name("PrincipalAxes")->Apply(Sizes);
BENCHMARK(BM_Rotation<RunCommand<VarimaxRotation>>)->Name("Varimax")->Apply(Sizes);
BENCHMARK(BM_Rotation<RunCommand<QuartimaxRotation>>)->Name("Quartimax")->Apply(Sizes);
BENCHMARK(BM_Rotation<RunEngine<VarimaxCriterion>>)->Name("VarimaxEngine")->Apply(Sizes);
BENCHMARK(BM_Rotation<RunCommand<VarimaxRotation>, true>)->Name("VarimaxFramed")->Apply(Sizes);

}  // namespace
}  // namespace zk::numerics

BENCHMARK_MAIN();
