// Full redraw of the matrix table on an 80 × 50 screen: the table drawn over a blank screen and
// every changed cell handed to the backend as the terminal's bytes; 200 variables × 20 axes, so
// the whole screen is table. Target: under 1 000 µs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/bench_backend.h"
#include "dataset/analysis_set.h"
#include "table_view/matrix_table.h"
#include "tests/test_data_set.h"

namespace zk::bench {
namespace {

void BM_TableRedraw(benchmark::State& state) {
  QuietStart<RenderingBackend>(static_cast<int>(state.range(0)));
  InitAnalysisSet();
  std::vector<std::vector<double>> rows(200, std::vector<double>(20));
  for (std::size_t v = 0; v < rows.size(); ++v)
    for (std::size_t a = 0; a < rows[v].size(); ++a) rows[v][a] = 0.9 - 0.004 * static_cast<double>(v + 7 * a);
  test::LoadTestRows(rows);
  RenderingBackend& b = static_cast<RenderingBackend&>(platform::backend());
  platform::TextScreen& screen = platform::screen();
  std::size_t bytes = 0;
  for (auto _ : state) {
    screen.fill(0x0720);
    platform::present(true);
    analysisSet().display.redraw = true;  // what every command that changes the table sets
    const std::size_t before = b.bytesOut();
    const auto t0 = Clock::now();
    DrawTable(analysisSet().loadings);
    platform::present(true);
    bytes += b.bytesOut() - before;
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
  }
  state.counters["bytes_out"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
  state.counters["lines"] = screen.lines();
  state.SetLabel("target < 1000 us");
}
BENCHMARK(BM_TableRedraw)->Name("TableRedraw80x")->Arg(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zk::bench

BENCHMARK_MAIN();
