// Shared helpers of the raw-data reader tests: the reference results as matrices, scratch files,
// a message log, and a fingerprint of the live set to show that a failed load left it as it was.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/run_state_fixture.h"
#include "platform/platform.h"
#include "dataset/analysis_set.h"
#include "tests/test_paths.h"
#include "tui/messages.h"

namespace zk::test {

// A CSV of the reference folder with a header row and a name column: the numbers, row by row.
inline std::vector<std::vector<double>> referenceTable(const std::string& file) {
  std::ifstream in(referenceDir() + "/" + file);
  std::vector<std::vector<double>> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::stringstream ss(line);
    std::string cell;
    std::getline(ss, cell, ',');
    std::vector<double> row;
    while (std::getline(ss, cell, ',')) row.push_back(std::stod(cell));
    rows.push_back(row);
  }
  return rows;
}

// A folder of this test process's own (test programs may run side by side), removed at its end.
inline const std::string& scratchDir() {
  struct Dir {
    std::string path;
    Dir() {
      std::random_device rd;
      path = ::testing::TempDir() + "zk_input_" + std::to_string(rd()) + std::to_string(rd()) + "/";
      std::filesystem::create_directories(path);
    }
    ~Dir() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Dir dir;
  return dir.path;
}

inline std::string scratchPath(const std::string& name) { return scratchDir() + name; }

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Everything a reader could change in the live set, as text.
inline std::string setFingerprint(const AnalysisSet& s) {
  std::ostringstream out;
  out.precision(17);
  out << s.fileBase.str() << '|' << s.description.str() << '|' << s.caseCount << '|' << s.varCount << '|'
      << s.axisCount << '|' << s.loaded << '|' << s.corrMatrix.allocatedCount() << '|'
      << s.loadings.allocatedCount() << '\n';
  for (int v = 1; v <= kMaxVars; ++v)
    out << s.varNames[v].str() << ',' << s.varLabels[v].str() << ',' << s.stdDevs[v] << ','
        << s.normFactors[v] << ',' << int(s.varMarks[v]) << ';';
  for (int a = 1; a <= kMaxAxes; ++a) {
    if (s.loadings.isEmpty(a)) continue;
    for (int v = 1; v <= s.varCount; ++v) out << s.loadings[a][v] << ',';
  }
  return out.str();
}

// A live set holding a small loaded data set, for checking that failed loads keep it.
inline void loadPreviousSet() {
  InitAnalysisSet();
  AnalysisSet& s = analysisSet();
  s.fileBase = "ALT";
  s.description = "vorher";
  s.caseCount = 42;
  s.varCount = 2;
  s.axisCount = 2;
  s.varNames[1] = "A";
  s.varNames[2] = "B";
  s.stdDevs[1] = 1.5;
  s.stdDevs[2] = 2.5;
  AllocMatrix(s.loadings, 2, 2);
  s.loadings[1][1] = 0.75;
  s.loadings[1][2] = 0.5;
  s.loadings[2][2] = 0.25;
  s.loaded = true;
  s.varMarks[2] = 0;
}

// Collects the messages shown while it lives.
class MessageLog {
 public:
  MessageLog() {
    tui::setMessageObserver([this](std::string_view t) { texts.emplace_back(t); });
  }
  ~MessageLog() { tui::setMessageObserver(nullptr); }
  bool contains(const std::string& part) const {
    for (const auto& t : texts)
      if (t.find(part) != std::string::npos) return true;
    return false;
  }
  std::string all() const {
    std::string s;
    for (const auto& t : texts) s += "[" + t + "]";
    return s;
  }
  std::vector<std::string> texts;
};

// Checks R = L Lᵀ for the set's loadings against a reference matrix, and that L is triangular.
inline void expectProductsReproduce(const AnalysisSet& s, const std::vector<std::vector<double>>& r, double tol) {
  const int n = s.varCount;
  for (int i = 1; i <= n; ++i) {
    for (int a = i + 1; a <= n; ++a) EXPECT_EQ(s.loadings[a][i], 0.0) << "variable " << i << " axis " << a;
    for (int j = 1; j <= n; ++j) {
      double sum = 0;
      for (int a = 1; a <= n; ++a) sum += s.loadings[a][i] * s.loadings[a][j];
      EXPECT_NEAR(sum, r[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)], tol) << i << "," << j;
    }
  }
}

// Headless platform and a fresh live set for every test.
class ReaderTest : public RunStateTest {
 protected:
  void SetUp() override {
    RunStateTest::SetUp();
    ::setenv("ZK_DISPLAY", "headless", 1);
    platform::initPlatform();
  }
};

}  // namespace zk::test
