// Cost of one history step on the largest matrix, 200 × 200: a hand turn (two columns and two
// columns of T change), a step that changes every column, an undo of each, and the criterion
// values the status line shows while turning by hand. The store keeps 100 such steps within
// its cap (tests/matrix/history_test.cpp checks the count and the bytes).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "dataset/analysis_set.h"
#include "dataset/axis_frame.h"
#include "dataset/history.h"
#include "dataset/marked_criteria.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"

namespace zk {
namespace {

constexpr int kSize = 200;

void LoadRandom() {
  platform::useBackend(std::make_unique<platform::HeadlessBackend>("", "", 25));
  InitAnalysisSet();
  AnalysisSet& s = analysisSet();
  s.varCount = s.axisCount = kSize;
  AllocMatrix(s.loadings, kSize, kSize);
  std::mt19937 rng(11);
  std::normal_distribution<double> g;
  for (int a = 1; a <= kSize; ++a)
    for (int v = 1; v <= kSize; ++v) s.loadings[a][v] = g(rng);
  for (int v = 1; v <= kSize; ++v) s.varNames[v] = "V" + std::to_string(v);
  s.loaded = true;
  ResetDisplay();
  BuildMarkedLists();
  StartHistory("Geladen");
}

void Turn(int a, int b, double rad) {
  AnalysisSet& s = analysisSet();
  const double c = std::cos(rad), q = std::sin(rad);
  double* x = s.loadings[a];
  double* y = s.loadings[b];
  for (int v = 1; v <= s.varCount; ++v) {
    const double xv = x[v], yv = y[v];
    x[v] = c * xv - q * yv;
    y[v] = q * xv + c * yv;
  }
  FrameTurn(a, b, c, q);
}

void BM_HandTurnStep(benchmark::State& state) {
  LoadRandom();
  int i = 0;
  for (auto _ : state) {
    const StepScope step("Hand");
    Turn(1, 2, 0.01 * (++i % 7 + 1));
  }
  state.counters["steps"] = UndoCount();
  state.SetLabel("target well under 1000 us");
}
BENCHMARK(BM_HandTurnStep)->Unit(benchmark::kMicrosecond);

void BM_AllColumnsStep(benchmark::State& state) {
  LoadRandom();
  int i = 0;
  for (auto _ : state) {
    const StepScope step("Alle");
    for (int a = 1; a < kSize; a += 2) Turn(a, a + 1, 0.01 * (++i % 7 + 1));
  }
  state.counters["steps"] = UndoCount();
  state.counters["MB"] = static_cast<double>(HistoryBytes()) / (1 << 20);
  state.SetLabel("target well under 1000 us");
}
BENCHMARK(BM_AllColumnsStep)->Unit(benchmark::kMicrosecond)->Iterations(100);

void BM_UndoRedoHandTurn(benchmark::State& state) {
  LoadRandom();
  {
    const StepScope step("Hand");
    Turn(1, 2, 0.1);
  }
  std::string message;
  for (auto _ : state) {
    UndoStep(message);
    RedoStep(message);
  }
}
BENCHMARK(BM_UndoRedoHandTurn)->Unit(benchmark::kMicrosecond);

void BM_LiveCriteria(benchmark::State& state) {
  LoadRandom();
  for (auto _ : state) benchmark::DoNotOptimize(LiveCriteria());
}
BENCHMARK(BM_LiveCriteria)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zk

BENCHMARK_MAIN();
