// Key to screen in the matrix view: a cursor key arriving at the view (the backend's idle wait
// hands it over) until the changed cells are handed to the backend and turned into the
// terminal's bytes, on 25 and 50 lines with 200 variables × 20 axes. Target: well inside one
// frame of the 60-per-second present, under 1 000 µs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/bench_backend.h"
#include "dataset/analysis_set.h"
#include "matrix/matrix_view.h"
#include "tests/test_data_set.h"

namespace zk::bench {
namespace {

constexpr platform::KeyCode kDown = 0x5000, kUp = 0x4800, kRight = 0x4D00, kLeft = 0x4B00, kEsc = 0x011B;

void LoadLargeSet() {
  InitAnalysisSet();
  std::vector<std::vector<double>> rows(200, std::vector<double>(20));
  for (std::size_t v = 0; v < rows.size(); ++v)
    for (std::size_t a = 0; a < rows[v].size(); ++a) rows[v][a] = 0.9 - 0.004 * static_cast<double>(v + 7 * a);
  test::LoadTestRows(rows);
}

void BM_KeyToScreen(benchmark::State& state) {
  RenderingBackend& b = QuietStart<RenderingBackend>(static_cast<int>(state.range(0)));
  LoadLargeSet();
  constexpr int kKeysPerRun = 64;
  const platform::KeyCode moves[] = {kDown, kRight, kUp, kLeft};
  for (auto _ : state) {
    const long before = b.keysTimed();
    const auto spent = b.keyToScreen();
    for (int k = 0; k < kKeysPerRun; ++k) b.typeKey(moves[k % 4]);
    b.typeKey(kEsc);
    MatrixView(analysisSet().loadings, "");
    b.dropOpenTiming();
    const long keys = b.keysTimed() - before;
    state.SetIterationTime(std::chrono::duration<double>(b.keyToScreen() - spent).count() / (keys > 0 ? keys : 1));
  }
  state.SetLabel("target < 1000 us");
}
BENCHMARK(BM_KeyToScreen)->Name("KeyToScreen")->Arg(25)->Arg(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zk::bench

BENCHMARK_MAIN();
