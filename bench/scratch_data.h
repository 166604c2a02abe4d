// What the load benchmarks share: a scratch folder of their own, removed when the benchmark
// ends, the generated survey scores (one factor and noise, around 50) they write into it, and
// the peak resident memory of a load.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace zk::bench {

struct ScratchFolder {
  std::filesystem::path path;
  explicit ScratchFolder(const std::string& prefix) {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() / (prefix + std::to_string(rd()));
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
};

// Calls row(x) once per case with the vars scores of that case; the same seed gives the same data.
template <typename Row>
void GenerateOneFactorCases(int cases, int vars, Row row) {
  std::mt19937 gen(7);
  std::normal_distribution<double> d(0.0, 1.0);
  std::vector<double> x(static_cast<std::size_t>(vars));
  for (int c = 0; c < cases; ++c) {
    const double common = d(gen);
    for (double& v : x) v = 50.0 + 10.0 * (0.6 * common + 0.8 * d(gen));
    row(x);
  }
}

// Writes those scores as a CSV table (a header item1…itemN, three decimals) and returns its path.
inline std::string WriteOneFactorCsv(const std::filesystem::path& path, int cases, int vars) {
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f) return {};
  for (int k = 1; k <= vars; ++k) std::fprintf(f, k < vars ? "item%d," : "item%d\n", k);
  GenerateOneFactorCases(cases, vars, [f, vars](const std::vector<double>& x) {
    for (int k = 0; k < vars; ++k) std::fprintf(f, k + 1 < vars ? "%.3f," : "%.3f\n", x[static_cast<std::size_t>(k)]);
  });
  std::fclose(f);
  return path.string();
}

// Peak resident memory in MB since the last reset (Linux: VmHWM, reset by clear_refs 5).
inline void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }
inline double PeakMemoryMb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

}  // namespace zk::bench
