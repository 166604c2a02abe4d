// Survey loads: polychoric correlations of Likert items (five categories, about 3 % of the
// cells empty) read, estimated on all cores, smoothed where needed and factored — 25 items ×
// 2 800 cases under 50 ms, 200 × 5 000 under 1 s, 200 × 100 000 under 3 s with the peak memory
// of the load flat in the cases (it grows with the parts of the first read window, up to about
// 40 MB of text, then stays: compare 200 × 25 000, 100 000 and 200 000); and pairwise Pearson of 100 000 × 200
// scores at most 1.5 times the listwise load of the same file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_backend.h"
#include "bench/scratch_data.h"
#include "dataset/analysis_set.h"
#include "dataset/table_choices.h"
#include "input/coordinates.h"
#include "reader_screens/reader_loads.h"
#include "shell/survey_estimators.h"
#include "tui/messages.h"

namespace {

const zk::bench::ScratchFolder& folder() {
  static const zk::bench::ScratchFolder f("zk_bench_survey_");
  return f;
}

// Items on one factor (loading 0.6), cut at uneven thresholds into 1…5; a cell is empty with
// probability 0.03. The same seed gives the same table.
std::string makeLikert(int items, int cases) {
  const std::string path = (folder().path / ("L" + std::to_string(items) + "x" + std::to_string(cases) + ".csv")).string();
  if (std::ifstream(path).good()) return path;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  for (int k = 1; k <= items; ++k) std::fprintf(f, k < items ? "q%d," : "q%d\n", k);
  std::mt19937 gen(24);
  std::normal_distribution<double> d(0.0, 1.0);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const double cuts[] = {-1.3, -0.4, 0.3, 1.1};
  std::string line;
  for (int c = 0; c < cases; ++c) {
    const double common = d(gen);
    line.clear();
    for (int k = 0; k < items; ++k) {
      const double x = 0.6 * common + 0.8 * d(gen);
      int cat = 1;
      for (double t : cuts) cat += x > t;
      if (u(gen) >= 0.03) line += static_cast<char>('0' + cat);
      line += k + 1 < items ? ',' : '\n';
    }
    std::fputs(line.c_str(), f);
  }
  std::fclose(f);
  return path;
}

// 100 000 × 200 scores (three decimals); with `gaps` one cell in every tenth case is empty, so
// that listwise deletion keeps nine cases in ten.
std::string makeScores(bool gaps) {
  const std::string path = (folder().path / (gaps ? "S100000x200gaps.csv" : "S100000x200.csv")).string();
  if (std::ifstream(path).good()) return path;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  for (int k = 1; k <= 200; ++k) std::fprintf(f, k < 200 ? "s%d," : "s%d\n", k);
  std::mt19937 gen(28);
  int c = 0;
  zk::bench::GenerateOneFactorCases(100000, 200, [&](const std::vector<double>& x) {
    const int gap = gaps && c++ % 10 == 0 ? static_cast<int>(gen() % 200) : -1;
    for (int k = 0; k < 200; ++k) {
      if (k != gap) std::fprintf(f, "%.3f", x[static_cast<std::size_t>(k)]);
      std::fputc(k + 1 < 200 ? ',' : '\n', f);
    }
  });
  std::fclose(f);
  return path;
}

// One whole load of path under the choices, factored; false when it failed.
bool load(const std::string& path, const zk::TableChoices& choices) {
  zk::InitAnalysisSet();
  const zk::input::RawChoices raw = zk::RunRawChoices(choices);
  zk::AnalysisSet& set = zk::analysisSet();
  return zk::ReadTable(set, path, nullptr, &raw) && zk::ComputeCoordinates(set);
}

zk::TableChoices choices(zk::CorrelationKind c, zk::MissingHandling m) {
  zk::TableChoices t;
  t.correlation = c;
  t.missing = m;
  return t;
}

void polychoricLoad(benchmark::State& state, zk::MissingHandling missing) {
  const int items = static_cast<int>(state.range(0)), cases = static_cast<int>(state.range(1));
  const std::string path = makeLikert(items, cases);
  zk::bench::QuietStart(std::string(), std::string(), 25);
  double peak = 0;
  for (auto _ : state) {
    zk::bench::ResetPeakMemory();
    if (!load(path, choices(zk::CorrelationKind::Polychoric, missing))) {
      state.SkipWithError("load failed");
      break;
    }
    peak = std::max(peak, zk::bench::PeakMemoryMb());
  }
  zk::tui::setMessageObserver(nullptr);
  state.counters["peak_MB"] = peak;
  const char* target = items == 25 ? "target < 50 ms" : cases <= 5000 ? "target < 1000 ms" : cases >= 100000 ? "target < 3000 ms" : "";
  state.SetLabel(target);
}

void BM_PolychoricLoad(benchmark::State& state) { polychoricLoad(state, zk::MissingHandling::Listwise); }
BENCHMARK(BM_PolychoricLoad)
    ->Args({25, 2800})
    ->Args({200, 5000})
    ->Args({200, 25000})
    ->Args({200, 100000})
    ->Args({200, 200000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_PolychoricPairwiseLoad(benchmark::State& state) { polychoricLoad(state, zk::MissingHandling::Pairwise); }
BENCHMARK(BM_PolychoricPairwiseLoad)->Args({25, 2800})->Args({200, 100000})->Unit(benchmark::kMillisecond)->Iterations(2);

// Pairwise Pearson against listwise on the same 100 000 × 200 scores (complete, or with a gap in
// every tenth case): the time of the pairwise load and its ratio to the listwise one.
void BM_PairwisePearsonAgainstListwise(benchmark::State& state) {
  const std::string path = makeScores(state.range(0) != 0);
  zk::bench::QuietStart(std::string(), std::string(), 25);
  double ratio = 0, listwiseMs = 0;
  for (auto _ : state) {
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    const bool a = load(path, choices(zk::CorrelationKind::Pearson, zk::MissingHandling::Listwise));
    const auto t1 = Clock::now();
    const bool b = load(path, choices(zk::CorrelationKind::Pearson, zk::MissingHandling::Pairwise));
    const auto t2 = Clock::now();
    if (!a || !b) {
      state.SkipWithError("load failed");
      break;
    }
    const double lw = std::chrono::duration<double>(t1 - t0).count(), pw = std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(pw);
    listwiseMs = 1000 * lw;
    ratio = pw / lw;
  }
  zk::tui::setMessageObserver(nullptr);
  state.counters["listwise_ms"] = listwiseMs;
  state.counters["ratio"] = ratio;
  state.SetLabel("target ratio <= 1.5");
}
BENCHMARK(BM_PairwisePearsonAgainstListwise)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
