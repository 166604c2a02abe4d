// Test fixture of the exports: a fresh headless platform, a small live set from a table of
// loadings, the messages and notes shown, a fixed date, and a scratch directory that is the
// current directory while the test runs (the word variant writes there).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/run_state_fixture.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "dataset/analysis_set.h"
#include "tui/colours.h"
#include "tui/key_input.h"
#include "tui/messages.h"
#include "tui/stacks.h"

namespace zk::test {

class ExportFixture : public test::RunStateTest {
 protected:
  void SetUp() override {
    RunStateTest::SetUp();
    platform::useBackend(std::make_unique<platform::HeadlessBackend>("", "", 25));
    tui::InitColours(false);
    tui::InitStacks();
    tui::InitKeyInput();
    messages.clear();
    tui::setMessageObserver([this](std::string_view text) { messages.emplace_back(text); });
    ::setenv("ZK_DATETIME", "1998-03-07 14:05", 1);
    // A short name of its own, so paths in messages fit the 80-column boxes uncut.
    std::string pattern = ::testing::TempDir() + "zkexp_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    oldCwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
  }
  void TearDown() override {
    tui::setMessageObserver({});
    std::filesystem::current_path(oldCwd);
    ::unsetenv("ZK_DATETIME");
    if (!HasFailure()) std::filesystem::remove_all(dir);  // kept for a look when a test failed
  }

  // A loaded set; rows[v] holds the loadings of variable v + 1 on axes 1, 2, ... Variables are
  // named V1, V2, ... with the given labels (missing ones empty); standard deviations 1.
  void loadRows(const std::vector<std::vector<double>>& rows, const std::vector<std::string>& labels = {}) {
    AnalysisSet& s = analysisSet();
    s.varCount = static_cast<int>(rows.size());
    s.axisCount = static_cast<int>(rows[0].size());
    ASSERT_TRUE(AllocMatrix(s.loadings, s.axisCount, s.varCount));
    for (int v = 1; v <= s.varCount; ++v) {
      for (int a = 1; a <= s.axisCount; ++a) s.loadings[a][v] = rows[static_cast<std::size_t>(v - 1)][static_cast<std::size_t>(a - 1)];
      s.varNames[v] = "V" + std::to_string(v);
      if (static_cast<std::size_t>(v) <= labels.size()) s.varLabels[v] = labels[static_cast<std::size_t>(v - 1)];
      s.stdDevs[v] = 1.0;
    }
    s.loaded = true;
    s.fileBase = "TEST";
    s.caseCount = 301;
    s.description = "Holzinger data";
    ResetDisplay();
    BuildMarkedLists();
    UpdateSums(s.loadings);
  }

  std::string read(const std::string& name) const {
    const auto bytes = platform::readWholeFile((dir / name).string());
    return bytes ? *bytes : std::string("<missing>");
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(dir / name); }

  // Keys for the remarks box: the text typed, then Enter to the end of the third line.
  static void typeRemarks(std::string_view line1 = "", std::string_view line2 = "", std::string_view line3 = "") {
    for (std::string_view line : {line1, line2, line3}) {
      for (char c : line) tui::PushKey(static_cast<unsigned char>(c), 0);
      tui::PushKey(13, 0x1C);
    }
  }
  static void pressEsc() { tui::PushKey(27, 0x01); }

  std::filesystem::path dir, oldCwd;
  std::vector<std::string> messages;
};

// The lines of a text split at CR LF (the last empty piece dropped).
inline std::vector<std::string> crlfLines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2) out.push_back(text.substr(from, at - from));
  if (from < text.size()) out.push_back(text.substr(from));
  return out;
}

inline std::size_t countOf(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

}  // namespace zk::test
