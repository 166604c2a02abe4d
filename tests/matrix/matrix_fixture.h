// Test fixture of the matrix subsystem: a fresh headless platform, colours, calculator and sort
// settings, a live set loaded from a table of loadings, and the messages and notes shown.
#pragma once

#include <gtest/gtest.h>

#include "tests/run_state_fixture.h"
#include "tests/test_data_set.h"

#include <string>
#include <vector>

#include "iteration/toolkit_engine_ui.h"
#include "matrix/calculator.h"
#include "matrix/sort_items.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "dataset/analysis_set.h"
#include "tui/colours.h"
#include "tui/messages.h"

namespace zk::test {

class MatrixFixture : public RunStateTest {
 protected:
  void SetUp() override {
    RunStateTest::SetUp();
    platform::useBackend(std::make_unique<platform::HeadlessBackend>("", "", 25));
    tui::InitColours(false);
    iteration::UseToolkitEngineUi();
    InitSortChoices();
    InitCalculator();
    messages.clear();
    tui::setMessageObserver([this](std::string_view text) { messages.emplace_back(text); });
  }
  void TearDown() override { tui::setMessageObserver({}); }

  // A loaded set; rows[v] holds the loadings of variable v + 1 on axes 1, 2, ...
  // Variables are named V1, V2, ... and labelled L1, L2, ...; standard deviations 1.
  void loadRows(const std::vector<std::vector<double>>& rows) { ASSERT_TRUE(test::LoadTestRows(rows)); }

  // Loadings of one axis / one variable, from 1.
  std::vector<double> axis(int a) const {
    const AnalysisSet& s = analysisSet();
    return std::vector<double>(s.loadings[a] + 1, s.loadings[a] + 1 + s.varCount);
  }
  std::vector<double> variable(int v) const {
    const AnalysisSet& s = analysisSet();
    std::vector<double> row;
    for (int a = 1; a <= s.axisCount; ++a) row.push_back(s.loadings[a][v]);
    return row;
  }
  std::vector<std::string> names() const {
    const AnalysisSet& s = analysisSet();
    std::vector<std::string> out;
    for (int v = 1; v <= s.varCount; ++v) out.push_back(s.varNames[v].str());
    return out;
  }
  // Marks as a string of "1" and "0".
  static std::string marks(const MarkArray& m, int count) {
    std::string out;
    for (int i = 1; i <= count; ++i) out += m[i] == 1 ? '1' : '0';
    return out;
  }
  std::string varMarks() const { return marks(analysisSet().varMarks, analysisSet().varCount); }
  std::string axisMarks() const { return marks(analysisSet().axisMarks, analysisSet().axisCount); }
  void setMarks(MarkArray& m, const std::string& bits) {
    for (std::size_t i = 0; i < bits.size(); ++i) m[i + 1] = bits[i] == '1' ? 1 : 0;
    BuildMarkedLists();
  }

  std::vector<std::string> messages;
};

}  // namespace zk::test
