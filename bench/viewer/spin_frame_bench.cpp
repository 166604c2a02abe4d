// The viewer's spin frame: the angle advanced, the projection computed, every vector's old and
// new line drawn in exclusive-or mode and the surface presented, with 20 vectors in 20
// dimensions. "window" presents through a real SDL window (SDL's offscreen driver, the same
// software path as X11), "memory" keeps the picture in memory (draw alone). The viewer runs at
// 18.2 frames per second; cpu_share is the part of each 55 ms tick one frame takes. Targets: a
// frame under 5 ms, a CPU share under 10 %.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "bench/bench_backend.h"
#include "platform/graphics.h"
#include "viewer/projection.h"
#include "viewer/view_drawing.h"
#include "viewer/view_level.h"

namespace zk::bench {
namespace {

constexpr double kFramesPerSecond = 18.2;

void OpenViewerLevel(viewer::ViewLevel& level) {
  viewer::InitViewerState();
  viewer::Grid coords{};
  viewer::Names names;
  constexpr int n = viewer::kMaxVectors;
  for (int v = 1; v <= n; ++v) {
    names[v] = "Vektor " + std::to_string(v);
    for (int a = 1; a <= n; ++a) coords[a][v] = std::cos(0.3 * v + 0.7 * a) / std::sqrt(static_cast<double>(n));
  }
  viewer::InitViewLevel(level, coords, n, names);
  viewer::DrawWholeScreen(level);
}

void BM_SpinFrame(benchmark::State& state) {
  const bool window = state.range(0) == 1;
  if (window) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  else ::unsetenv("SDL_VIDEODRIVER");
  QuietStart(std::string(), std::string(), 25);
  std::string error;
  if (!platform::openGraphics(error)) {
    state.SkipWithError(("no graphics: " + error).c_str());
    return;
  }
  viewer::ViewLevel level;
  OpenViewerLevel(level);
  platform::presentGraphics(true);
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    viewer::AdvanceSpin(level);
    viewer::ComputeSpinProjection(level);
    viewer::DrawSpinFrame(level);
    platform::presentGraphics(true);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    seconds += s;
    state.SetIterationTime(s);
  }
  platform::closeGraphics();
  const double frame = seconds / static_cast<double>(state.iterations());
  state.counters["cpu_share_pct"] = 100.0 * frame * kFramesPerSecond;
  state.SetLabel("target < 5 ms, cpu_share < 10 %");
}
BENCHMARK(BM_SpinFrame)->Name("SpinFrame/window")->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpinFrame)->Name("SpinFrame/memory")->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zk::bench

BENCHMARK_MAIN();
