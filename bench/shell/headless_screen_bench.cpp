// A whole headless run of zelkoran on a 100 000 × 200 CSV (load, first loadings, the closing
// message, idle end), once without and once with ZK_SCREEN: the screen text is made only when
// the program ends, so the two must differ by less than 10 %.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>

#include "bench/scratch_data.h"
#include "platform/process.h"

namespace {

const zk::bench::ScratchFolder& folder() {
  static const zk::bench::ScratchFolder f("zk_bench_headless_");
  return f;
}

const std::string& csvFile() {
  static const std::string path = zk::bench::WriteOneFactorCsv(folder().path / "T100000.csv", 100000, 200);
  return path;
}

const std::string& keyFile() {
  static const std::string path = [] {
    const std::string p = (folder().path / "keys.txt").string();
    std::ofstream(p) << ":\r.\r.\n";  // the load message, the info box
    return p;
  }();
  return path;
}

double runSeconds(bool withScreen) {
  std::map<std::string, std::string> env{{"ZK_DISPLAY", "headless"}, {"ZK_KEYS", keyFile()}};
  if (withScreen) env["ZK_SCREEN"] = (folder().path / "screen.txt").string();
  const auto start = std::chrono::steady_clock::now();
  const zk::platform::ChildResult r = zk::platform::runProgram(ZK_ZELKORAN_PROGRAM, {csvFile()}, env);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return r.started && r.exitCode == 0 ? seconds : -1.0;
}

void BM_HeadlessRun(benchmark::State& state) {
  const bool withScreen = state.range(0) != 0;
  csvFile();
  keyFile();
  for (auto _ : state) {
    const double s = runSeconds(withScreen);
    if (s < 0) {
      state.SkipWithError("zelkoran did not end cleanly");
      return;
    }
    state.SetIterationTime(s);
  }
  state.SetLabel(withScreen ? "with ZK_SCREEN: target < 1.1 x without" : "without ZK_SCREEN");
}
BENCHMARK(BM_HeadlessRun)->ArgName("screen")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
