// Shared fixture of the numerics tests: a fresh live set filled from a table of loadings, a
// headless screen, scripted answers for the engine's prompts, a record of its warnings and
// messages, and the reference data files.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/analysis_set.h"
#include "iteration/toolkit_engine_ui.h"
#include "numerics/engine_ui.h"
#include "numerics/rotation_frame.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "tests/run_state_fixture.h"
#include "tests/test_paths.h"
#include "tui/stacks.h"

namespace zk::numerics::testing {

// loadings by variable: rows[v − 1][a − 1].
using Rows = std::vector<std::vector<double>>;

struct UiRecord {
  std::deque<std::optional<std::string>> answers;  // nullopt: ESC
  std::vector<std::string> prompts;
  std::vector<std::string> warnings;
  std::vector<std::string> messages;
  int tableRedraws = 0;
};

inline UiRecord& uiRecord() {
  static UiRecord r;
  return r;
}

inline bool FakeInput(std::string& text, std::string_view prompt, int, int, int) {
  UiRecord& r = uiRecord();
  r.prompts.emplace_back(prompt);
  if (r.answers.empty() || !r.answers.front()) {
    if (!r.answers.empty()) r.answers.pop_front();
    return false;
  }
  text = *r.answers.front();
  r.answers.pop_front();
  return true;
}
inline char FakeWarning(std::string_view text) {
  uiRecord().warnings.emplace_back(text);
  return 'J';
}
inline void FakeText(std::string_view text) { uiRecord().messages.emplace_back(text); }
inline void FakeRedraw() { ++uiRecord().tableRedraws; }

class NumericsTest : public test::RunStateTest {
 protected:
  void SetUp() override {
    RunStateTest::SetUp();
    platform::useBackend(std::make_unique<platform::HeadlessBackend>("", "", 25));
    tui::InitStacks();
    uiRecord() = UiRecord{};
    EngineUi ui = iteration::ToolkitEngineUi();
    ui.inputValue = &FakeInput;
    ui.confirmWarning = &FakeWarning;
    ui.showText = &FakeText;
    ui.redrawTable = &FakeRedraw;
    engineUi() = ui;
  }
  void TearDown() override { ResetEngineUi(); }

  AnalysisSet& set() { return analysisSet(); }

  // A loaded set whose variable v has loadings rows[v − 1] on axes 1..; all marked.
  void Load(const Rows& rows) {
    AnalysisSet& s = analysisSet();
    s.varCount = static_cast<int>(rows.size());
    s.axisCount = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    ASSERT_TRUE(AllocMatrix(s.loadings, s.axisCount, s.varCount));
    for (int v = 1; v <= s.varCount; ++v) {
      s.varNames[v] = "V" + std::to_string(v);
      s.stdDevs[v] = 1.0;
      for (int a = 1; a <= s.axisCount; ++a) s.loadings[a][v] = rows[v - 1][a - 1];
    }
    s.loaded = true;
    ResetDisplay();
    BuildMarkedLists();
  }

  double L(int a, int v) { return analysisSet().loadings[a][v]; }

  Rows Snapshot() {
    const AnalysisSet& s = analysisSet();
    Rows rows(static_cast<std::size_t>(s.varCount), std::vector<double>(static_cast<std::size_t>(s.axisCount)));
    for (int v = 1; v <= s.varCount; ++v)
      for (int a = 1; a <= s.axisCount; ++a) rows[v - 1][a - 1] = s.loadings[a][v];
    return rows;
  }

  // Squared length of each variable over all axes.
  std::vector<double> Lengths() {
    const AnalysisSet& s = analysisSet();
    std::vector<double> h(static_cast<std::size_t>(s.varCount) + 1, 0.0);
    for (int v = 1; v <= s.varCount; ++v)
      for (int a = 1; a <= s.axisCount; ++a) h[v] += s.loadings[a][v] * s.loadings[a][v];
    return h;
  }
};

// Reference data computed independently (tests/reference, with its README).
inline std::string DataPath(const std::string& name) { return zk::test::referenceDir() + "/" + name; }

// A CSV table with one heading line; the first column is a name when it is not a number.
inline std::vector<std::vector<double>> ReadCsv(const std::string& path, bool firstColumnIsName) {
  std::ifstream in(path);
  std::vector<std::vector<double>> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::stringstream cells(line);
    std::string cell;
    std::vector<double> row;
    bool first = true;
    while (std::getline(cells, cell, ',')) {
      if (!(first && firstColumnIsName)) row.push_back(std::stod(cell));
      first = false;
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace zk::numerics::testing
