// Table load speed and memory: a CSV of 100 000 cases × 200 variables (about 140 MB) read,
// summed and factored on all cores, under 60 ms, and one of 1 000 000 × 50 (about 350 MB) under
// 150 ms; the same data as an SPSS .sav, under 2 s. Each run reports the peak resident memory of the load (VmHWM, reset before it),
// which must not grow with the number of cases: compare the 25 000 and 100 000 case runs.
#include <benchmark/benchmark.h>
#include <readstat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_backend.h"
#include "bench/scratch_data.h"
#include "dataset/analysis_set.h"
#include "input/coordinates.h"
#include "input/table_reader.h"
#include "reader_screens/reader_loads.h"
#include "tui/messages.h"

namespace {

constexpr int kVars = 200;

const zk::bench::ScratchFolder& folder() {
  static const zk::bench::ScratchFolder f("zk_bench_table_");
  return f;
}

std::string makeCsv(int cases, int vars = kVars) {
  const std::string name = "T" + std::to_string(cases) + "x" + std::to_string(vars) + ".csv";
  return zk::bench::WriteOneFactorCsv(folder().path / name, cases, vars);
}

ssize_t writeBytes(const void* data, size_t len, void* ctx) {
  return static_cast<ssize_t>(std::fwrite(data, 1, len, static_cast<std::FILE*>(ctx)));
}

std::string makeSav(int cases) {
  const std::string path = (folder().path / ("T" + std::to_string(cases) + ".sav")).string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  readstat_writer_t* w = readstat_writer_init();
  readstat_set_data_writer(w, writeBytes);
  std::vector<readstat_variable_t*> vars;
  for (int k = 1; k <= kVars; ++k)
    vars.push_back(readstat_add_variable(w, ("item" + std::to_string(k)).c_str(), READSTAT_TYPE_DOUBLE, 0));
  readstat_begin_writing_sav(w, f, cases);
  zk::bench::GenerateOneFactorCases(cases, kVars, [&](const std::vector<double>& x) {
    readstat_begin_row(w);
    for (int k = 0; k < kVars; ++k) readstat_insert_double_value(w, vars[static_cast<std::size_t>(k)], x[static_cast<std::size_t>(k)]);
    readstat_end_row(w);
  });
  readstat_end_writing(w);
  readstat_writer_free(w);
  std::fclose(f);
  return path;
}

void loadTable(benchmark::State& state, const std::string& path, const char* target, int vars = kVars) {
  const int cases = static_cast<int>(state.range(0));
  zk::bench::QuietStart(std::string(), std::string(), 25);  // the closing box does not wait
  double peak = 0;
  for (auto _ : state) {
    zk::InitAnalysisSet();
    zk::bench::ResetPeakMemory();
    zk::AnalysisSet& set = zk::analysisSet();
    if (!zk::ReadTable(set, path) || !zk::ComputeCoordinates(set)) {
      state.SkipWithError("load failed");
      break;
    }
    peak = std::max(peak, zk::bench::PeakMemoryMb());
    benchmark::DoNotOptimize(set.loadings[vars][vars]);
  }
  zk::tui::setMessageObserver(nullptr);
  state.counters["peak_MB"] = peak;
  state.SetItemsProcessed(state.iterations() * cases);
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(std::filesystem::file_size(path)));
  if (cases >= 100000) state.SetLabel(target);
}

// The CSV rows are read on all cores.
void BM_ReadSumAndFactorCsv(benchmark::State& state) { loadTable(state, makeCsv(static_cast<int>(state.range(0))), "target < 60 ms"); }
BENCHMARK(BM_ReadSumAndFactorCsv)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A long table: 1 000 000 cases of 50 variables (about 350 MB).
void BM_ReadSumAndFactorLongCsv(benchmark::State& state) {
  loadTable(state, makeCsv(static_cast<int>(state.range(0)), 50), "target < 150 ms", 50);
}
BENCHMARK(BM_ReadSumAndFactorLongCsv)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadSumAndFactorSav(benchmark::State& state) { loadTable(state, makeSav(static_cast<int>(state.range(0))), "target < 2000 ms"); }
BENCHMARK(BM_ReadSumAndFactorSav)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
