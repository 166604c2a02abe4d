// Whole headless runs of zelkoran, start to end, as a user meets them:
// - a 100 000 × 200 CSV (load, first loadings, the closing message, idle end), once without and
//   once with ZK_SCREEN: the screen text is made only when the program ends, so the two must
//   differ by less than 10 %;
// - the raw Varimax of a 200 × 200 matrix (the triangular factor of a correlation matrix with ten
//   common factors) read from a system file: start, read, rotate, save as ROT.ZKS, quit, under
//   60 ms;
// - ML with ten factors on the same matrix: start, read, fit with its message, idle end, under
//   80 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "bench/scratch_data.h"
#include "input/system_file.h"
#include "platform/process.h"
#include "tests/numerics/factor_start.h"
#include "tests/test_data_set.h"

namespace {

const zk::bench::ScratchFolder& folder() {
  static const zk::bench::ScratchFolder f("zk_bench_headless_");
  return f;
}

const std::string& csvFile() {
  static const std::string path = zk::bench::WriteOneFactorCsv(folder().path / "T100000.csv", 100000, 200);
  return path;
}

std::string keyFile(const char* name, const char* keys) {
  const std::string p = (folder().path / name).string();
  std::ofstream(p) << keys;
  return p;
}

// Seconds of one run of zelkoran with `argument`, its keys from keyFile; −1 when it fails.
double runSeconds(const std::string& argument, const std::string& keys, bool withScreen) {
  std::map<std::string, std::string> env{{"ZK_DISPLAY", "headless"}, {"ZK_KEYS", keys}};
  if (withScreen) env["ZK_SCREEN"] = (folder().path / "screen.txt").string();
  const auto start = std::chrono::steady_clock::now();
  const zk::platform::ChildResult r = zk::platform::runProgram(ZK_ZELKORAN_PROGRAM, {argument}, env);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return r.started && r.exitCode == 0 ? seconds : -1.0;
}

void BM_HeadlessRun(benchmark::State& state) {
  const bool withScreen = state.range(0) != 0;
  const std::string keys = keyFile("load.txt", ":\r.\r.\n");  // the load message, the info box
  csvFile();
  for (auto _ : state) {
    const double s = runSeconds(csvFile(), keys, withScreen);
    if (s < 0) {
      state.SkipWithError("zelkoran did not end cleanly");
      return;
    }
    state.SetIterationTime(s);
  }
  state.SetLabel(withScreen ? "with ZK_SCREEN: target < 1.1 x without" : "without ZK_SCREEN");
}
BENCHMARK(BM_HeadlessRun)->ArgName("screen")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The system file SYN200 of the synthetic 200 × 200 matrix; false when it cannot be made.
bool writeSynthetic() {
  static const bool written = [] {
    zk::InitAnalysisSet();
    if (!zk::test::LoadTestRows(zk::numerics::testing::FactorStart(200, 10))) return false;
    zk::analysisSet().caseCount = 1000;
    std::ofstream(folder().path / "SYN200.ZKS", std::ios::binary)
        << zk::EncodeSystemFile(zk::analysisSet(), zk::analysisSet().loadings);
    return true;
  }();
  return written;
}

// Times whole runs on SYN200 with `keys`; with `shows`, each run's final screen must hold it;
// with `writes`, each run must write that file of the folder (removed before the run, so the
// save asks no question).
void timeSyntheticRuns(benchmark::State& state, const char* keyName, const char* keys, const char* shows,
                       const char* writes = nullptr) {
  if (!writeSynthetic()) {
    state.SkipWithError("no memory for the matrix");
    return;
  }
  const std::string keyPath = keyFile(keyName, keys);
  const std::string argument = (folder().path / "SYN200").string();
  // A name typed into the program is taken in its working folder, which is the bench's.
  std::filesystem::current_path(folder().path);
  for (auto _ : state) {
    if (writes) std::filesystem::remove(folder().path / writes);
    const double s = runSeconds(argument, keyPath, shows != nullptr);
    if (writes && !std::filesystem::exists(folder().path / writes)) {
      state.SkipWithError("zelkoran did not write its file");
      return;
    }
    std::string screen;
    if (shows) {
      std::ifstream in(folder().path / "screen.txt");
      screen.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (s < 0 || (shows && screen.find(shows) == std::string::npos)) {
      state.SkipWithError("zelkoran did not end cleanly or did not show its result");
      return;
    }
    state.SetIterationTime(s);
  }
}

void BM_VarimaxRun(benchmark::State& state) {
  // A system file opens without a closing message: the bar, Rotationen, Varimax; Umgebung,
  // Datensatz I/O, schreiben as ROT with an empty description of its data; Umgebung, Quit, ja.
  timeSyntheticRuns(state, "varimax.txt", ":^[r.v.^[u.d.s.R.O.T.\r.\r.^[^[u.q.j.\n", nullptr, "ROT.ZKS");
  state.SetLabel("target < 60 ms");
}
BENCHMARK(BM_VarimaxRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MlRun(benchmark::State& state) {
  // The bar, Rotationen, Faktorenanalyse, ML, "Anzahl Faktoren:" 10, the fit's message.
  timeSyntheticRuns(state, "ml.txt", ":^[r.f.m.1.0.\r.\n", "ML 10 Faktoren");
  state.SetLabel("target < 80 ms");
}
BENCHMARK(BM_MlRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
