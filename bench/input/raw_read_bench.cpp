// Raw-data load speed: a pair of 100 000 cases × 200 variables (80-column records, 20 per case)
// read, summed and factored; and the block-wise case sums alone for several block sizes.
// The whole load must stay under 2 s on one core.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_backend.h"
#include "bench/scratch_data.h"
#include "dataset/analysis_set.h"
#include "input/case_sums.h"
#include "input/coordinates.h"
#include "input/raw_pair.h"
#include "reader_screens/reader_loads.h"

namespace {

constexpr int kVars = 200;
// kVars must stay a multiple of this: the record count is an integer division, and a newline
// follows only a full record, so a partial last one would run into the next case.
constexpr int kVarsPerRecord = 10;
constexpr int kWidth = 8;

// Writes BASE.DEF and BASE.RAW for the case count.
std::string makePair(int cases) {
  // Built on the first call and kept until the program ends, so the files outlive the benchmark
  // that asked for them.
  static const zk::bench::ScratchFolder folder("zk_bench_input_");
  const std::string base = (folder.path / ("PAIR" + std::to_string(cases))).string();
  std::FILE* def = std::fopen((base + ".DEF").c_str(), "wb");
  std::fprintf(def, "WRITE has generated\n-\n%d records per case\n", kVars / kVarsPerRecord);
  for (int k = 0; k < kVars; ++k) {
    // Columns count from 1: k = 13 (V14) is the fourth field of record 2 and takes columns 25 to
    // 32.
    const int start = (k % kVarsPerRecord) * kWidth + 1;
    std::fprintf(def, "  V%-7d       %2d %3d -%3d  F8.3   Numeric  Variable %d\n", k + 1, k / kVarsPerRecord + 1,
                 start, start + kWidth - 1, k + 1);
  }
  std::fprintf(def, "Number of cases written: %d\n", cases);
  std::fclose(def);

  std::FILE* raw = std::fopen((base + ".RAW").c_str(), "wb");
  zk::bench::GenerateOneFactorCases(cases, kVars, [raw](const std::vector<double>& x) {
    for (int k = 0; k < kVars; ++k) {
      // The width 8 repeats kWidth and must change with it, or the values leave the columns
      // declared in the .DEF.
      std::fprintf(raw, "%8.3f", x[static_cast<std::size_t>(k)]);
      if (k % kVarsPerRecord == kVarsPerRecord - 1) std::fputc('\n', raw);
    }
  });
  std::fclose(raw);
  return base;
}

// The pair is written before the loop, so only loading and factoring are timed.
void BM_ReadSumAndFactorPair(benchmark::State& state) {
  const int cases = static_cast<int>(state.range(0));
  const std::string base = makePair(cases);
  // The load's messages ("Rohdaten sind eingelesen") are answered at once.
  zk::bench::QuietStart(std::string(), std::string(), 25);
  for (auto _ : state) {
    zk::InitAnalysisSet();
    zk::AnalysisSet& set = zk::analysisSet();
    if (!zk::ReadDefRaw(set, base) || !zk::ComputeCoordinates(set)) {
      state.SkipWithError("load failed");
      break;
    }
    benchmark::DoNotOptimize(set.loadings[kVars][kVars]);
  }
  // An item is one case, so the reported rate is cases per second.
  state.SetItemsProcessed(state.iterations() * cases);
  state.SetLabel("target < 2000 ms");
}
BENCHMARK(BM_ReadSumAndFactorPair)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CaseSums(benchmark::State& state) {
  const int block = static_cast<int>(state.range(0));
  constexpr int kCases = 20000;
  // Case c starts at c * 201, since each row holds kVars + 1 values.
  std::vector<double> x(static_cast<std::size_t>(kCases) * (kVars + 1));
  std::mt19937 gen(3);
  std::normal_distribution<double> d(0.0, 1.0);
  for (double& v : x) v = d(gen);
  for (auto _ : state) {
    zk::input::CaseSums sums;
    sums.start(kVars, block);
    for (int c = 0; c < kCases; ++c) sums.accumulateCase(x.data() + static_cast<std::size_t>(c) * (kVars + 1));
    // Must come before the sums are read: with blocks of 128 or 512, 20 000 cases leave 32 over
    // after the last full block.
    sums.flush();
    benchmark::DoNotOptimize(sums.coDeviation(kVars, kVars));
  }
  state.SetItemsProcessed(state.iterations() * kCases);
}
// Block size 1 is the baseline against which the larger blocks show their gain.
BENCHMARK(BM_CaseSums)->Arg(1)->Arg(32)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
