// What the load benchmarks share: a scratch folder of their own, removed when the benchmark
// ends, and the generated survey scores (one factor and noise, around 50) they write into it.
#pragma once

#include <cstdio>
#include <filesystem>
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

}  // namespace zk::bench
