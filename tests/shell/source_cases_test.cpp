// The source of a loaded set read again for the reproduction script: loaded as the program loads
// it (a pair, a dBase table, a CSV table with semicolons, decimal commas and a text column), the
// file read again must give the load's cases (their correlations are the kept ones); a file that
// lost a case or is gone is reported by name and gives nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/run_state_fixture.h"
#include "dataset/analysis_set.h"
#include "dataset/data_source.h"
#include "dataset/run_state.h"
#include "input/source_cases.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "shell/data_loading.h"
#include "tests/test_paths.h"
#include "tui/messages.h"
#include "tui/stacks.h"

namespace zk {
namespace {

std::string readAll(const std::string& path) { return platform::readWholeFile(path).value_or(""); }
void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The sample as a German spreadsheet exports it: ";" and decimal commas, a name column first.
std::string germanCsv() {
  std::istringstream in(readAll(test::sourceDir() + "/data/holzinger9.csv"));
  std::string line, out;
  for (int i = 0; std::getline(in, line); ++i) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (char& c : line) c = c == ',' ? ';' : c == '.' ? ',' : c;
    out += (i == 0 ? "name;" : "\"P" + std::to_string(i) + "\";") + line + "\r\n";
  }
  return out;
}

// The last line of a text file dropped: the last case is lost or incomplete.
void dropLastLine(const std::string& path) {
  std::string text = readAll(path);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  writeAll(path, text.substr(0, text.rfind('\n') + 1));
}

// A dBase table's record count (bytes 4..7, little-endian) one less.
void dropLastRecord(const std::string& path) {
  std::string bytes = readAll(path);
  std::uint32_t n = 0;
  for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[4 + i])) << (8 * i);
  --n;
  for (int i = 0; i < 4; ++i) bytes[4 + static_cast<std::size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
  writeAll(path, bytes);
}

// The first two cases change places: lines 2 and 3 of a CSV table (after its header), the two
// lines each of the first two records of the raw-data file, records 1 and 2 of a dBase table.
void swapFirstCases(const std::string& path, bool header, int linesPerCase) {
  std::string text = readAll(path);
  const auto after = [&](std::size_t from, int lines) {
    for (int i = 0; i < lines; ++i) from = text.find('\n', from) + 1;
    return from;
  };
  const std::size_t a = header ? after(0, 1) : 0, b = after(a, linesPerCase), c = after(b, linesPerCase);
  text = text.substr(0, a) + text.substr(b, c - b) + text.substr(a, b - a) + text.substr(c);
  writeAll(path, text);
}
void swapFirstRecords(const std::string& path) {
  std::string bytes = readAll(path);
  const auto u16 = [&](std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
  };
  const std::size_t first = u16(8), size = u16(10);
  const std::string one = bytes.substr(first, size);
  bytes.replace(first, size, bytes.substr(first + size, size));
  bytes.replace(first + size, size, one);
  writeAll(path, bytes);
}

struct Source {
  const char* name;
  std::function<void(const std::string& dir)> place;  // puts the files into dir
  std::function<bool(const std::string& dir)> load;
  std::string changedFile;  // the file that loses its last case
  std::function<void(const std::string& path)> change;
  std::function<void(const std::string& path)> reorder;  // swaps its first two cases
};

void copySample(const std::string& dir, const char* file) {
  writeAll(dir + file, readAll(test::sourceDir() + "/data/" + file));
}

const std::vector<Source>& sources() {
  static const std::vector<Source> list = {
      {"pair", [](const std::string& d) { copySample(d, "HOLZ9.DEF"), copySample(d, "HOLZ9.RAW"); },
       [](const std::string& d) { return LoadRawPairSet(d + "HOLZ9"); }, "HOLZ9.RAW", dropLastLine,
       [](const std::string& path) { swapFirstCases(path, false, 2); }},
      {"dBase", [](const std::string& d) { copySample(d, "holz9.dbf"); },
       [](const std::string& d) { return LoadDbaseSet(d + "holz9"); }, "holz9.dbf", dropLastRecord, swapFirstRecords},
      {"csv", [](const std::string& d) { writeAll(d + "holz.csv", germanCsv()); },
       [](const std::string& d) { return LoadTableSet(d + "holz.csv"); }, "holz.csv", dropLastLine,
       [](const std::string& path) { swapFirstCases(path, true, 1); }},
  };
  return list;
}

class SourceCases : public test::RunStateTest {
 protected:
  void SetUp() override {
    RunStateTest::SetUp();
    platform::useBackend(std::make_unique<platform::HeadlessBackend>("", "", 25));
    tui::InitStacks();
    tui::setMessageObserver([](std::string_view) {});
    dir_ = ::testing::TempDir() + "zk_source_cases_" + std::to_string(++runs_) + "/";
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { tui::setMessageObserver({}); }

  // The source read again; the cases it gave, row-major.
  bool reread(std::vector<double>& cases, std::string& problem, int& restarts) {
    CaseSink sink;
    const std::size_t p = static_cast<std::size_t>(dataSource().varCount);
    sink.take = [&cases, p](const double* x) { cases.insert(cases.end(), x, x + p); };
    sink.restart = [&cases, &restarts] { cases.clear(), ++restarts; };
    return input::ReadSourceCases(dataSource(), analysisSet().caseCount, sink, problem);
  }
  std::string dir_;
  static inline int runs_ = 0;
};

// Correlation of variables a and b (0-based) over the row-major cases.
double correlation(const std::vector<double>& x, std::size_t p, std::size_t a, std::size_t b) {
  const std::size_t n = x.size() / p;
  double ma = 0, mb = 0;
  for (std::size_t i = 0; i < n; ++i) ma += x[i * p + a] / n, mb += x[i * p + b] / n;
  double sab = 0, saa = 0, sbb = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double u = x[i * p + a] - ma, v = x[i * p + b] - mb;
    sab += u * v, saa += u * u, sbb += v * v;
  }
  return sab / std::sqrt(saa * sbb);
}

TEST_F(SourceCases, AnUnchangedSourceGivesTheCasesOfTheLoad) {
  for (const Source& s : sources()) {
    SCOPED_TRACE(s.name);
    s.place(dir_);
    ASSERT_TRUE(s.load(dir_));
    const DataSource& src = dataSource();
    EXPECT_EQ(analysisSet().caseCount, 301);
    std::vector<double> cases;
    std::string problem;
    int restarts = 0;
    ASSERT_TRUE(reread(cases, problem, restarts)) << problem;
    const auto p = static_cast<std::size_t>(src.varCount);
    ASSERT_EQ(p, 9u);
    ASSERT_EQ(cases.size(), 301 * p);
    for (std::size_t a = 0; a < p; ++a)
      for (std::size_t b = 0; b < p; ++b)
        EXPECT_NEAR(correlation(cases, p, a, b), src.correlation[a * p + b], 1e-12) << a << "," << b;
  }
}

TEST_F(SourceCases, AChangedOrMissingSourceIsNamedAndGivesNoCases) {
  for (const Source& s : sources()) {
    SCOPED_TRACE(s.name);
    s.place(dir_);
    ASSERT_TRUE(s.load(dir_));
    const std::string path = dir_ + s.changedFile;
    s.change(path);
    std::vector<double> cases;
    std::string problem;
    int restarts = 0;
    EXPECT_FALSE(reread(cases, problem, restarts));
    EXPECT_NE(problem.find(s.changedFile), std::string::npos) << problem;
    EXPECT_NE(problem.find(cp("300 statt 301 vollständige Fälle")), std::string::npos) << problem;

    ASSERT_TRUE(platform::removeFile(path));
    problem.clear();
    EXPECT_FALSE(reread(cases, problem, restarts));
    EXPECT_NE(problem.find(cp("ist nicht mehr lesbar")), std::string::npos) << problem;
  }
}

// The same cases in another order give the same correlations, but no longer the rows of the
// load: a re-read that numbers the cases by row must refuse them.
TEST_F(SourceCases, ReorderedCasesAreAChange) {
  for (const Source& s : sources()) {
    SCOPED_TRACE(s.name);
    s.place(dir_);
    ASSERT_TRUE(s.load(dir_));
    s.reorder(dir_ + s.changedFile);
    std::vector<double> cases;
    std::string problem;
    int restarts = 0;
    EXPECT_FALSE(reread(cases, problem, restarts));
    EXPECT_NE(problem.find(cp("in anderer Reihenfolge")), std::string::npos) << problem;
    EXPECT_NE(problem.find(s.changedFile), std::string::npos) << problem;
  }
}

// With a row sink every row comes in file order, a case with a missing value as null, each with
// the text of the table's first text column; a stray text cell (read once more to be described)
// does not hand its part's cases on twice.
TEST_F(SourceCases, TheRowSinkGetsEveryRowWithItsId) {
  std::string text = germanCsv();
  const std::string second = "\"P2\";5,3333333;";
  text.replace(text.find(second), second.size(), "\"P2\";;");  // case 2 misses x1
  const std::string fifth = "\"P5\";";
  text.replace(text.find(fifth), fifth.size() + 1, fifth + "x");  // case 5 has a stray text cell
  writeAll(dir_ + "holz.csv", text);
  ASSERT_TRUE(LoadTableSet(dir_ + "holz.csv"));
  ASSERT_EQ(analysisSet().caseCount, 299);
  std::vector<std::string> ids;
  std::vector<bool> complete;
  CaseSink sink;
  int taken = 0;
  sink.take = [&taken](const double*) { ++taken; };
  sink.restart = [&] { ids.clear(), complete.clear(), taken = 0; };
  sink.row = [&](const double*, bool whole, std::string_view id) { ids.emplace_back(id), complete.push_back(whole); };
  std::string problem;
  ASSERT_TRUE(input::ReadSourceCases(dataSource(), analysisSet().caseCount, sink, problem)) << problem;
  ASSERT_EQ(ids.size(), 301u);
  EXPECT_EQ(ids[0], "P1");
  EXPECT_EQ(ids[300], "P301");
  EXPECT_TRUE(complete[0]);
  EXPECT_FALSE(complete[1]);
  EXPECT_FALSE(complete[4]);
  EXPECT_EQ(taken, 299);
}

// Other variables in the same file (a renamed column), or the same count of cases with another
// value, with correlations or (raw-data option) covariances kept.
TEST_F(SourceCases, OtherVariablesOrValuesAreAChange) {
  struct Case {
    const char* from;
    const char* to;
    bool covariance;
    const char* says;
  };
  for (const Case& c : {Case{"x1", "y1", false, "andere Variablen"}, Case{"\"P2\";5,33", "\"P2\";6,33", false, "andere Werte"},
                        Case{"\"P2\";5,33", "\"P2\";6,33", true, "andere Werte"}, Case{"x1", "x1", true, ""}}) {
    SCOPED_TRACE(std::string(c.to) + (c.covariance ? " cov" : ""));
    analysisSet().options.rawCovariance = c.covariance;
    writeAll(dir_ + "holz.csv", germanCsv());
    ASSERT_TRUE(LoadTableSet(dir_ + "holz.csv"));
    std::string text = germanCsv();
    text.replace(text.find(c.from), std::string(c.from).size(), c.to);
    writeAll(dir_ + "holz.csv", text);
    std::vector<double> cases;
    std::string problem;
    int restarts = 0;
    EXPECT_EQ(reread(cases, problem, restarts), *c.says == 0) << problem;
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
  }
}

// A pairwise load with a missing-value code that leaves cases incomplete: its matrix is not the
// Pearson matrix of the complete cases and its N is the pairs' mean, so the file read again is
// checked by its cases alone, for a pair and a dBase table as for a CSV table.
TEST_F(SourceCases, APairwiseLoadOfEverySourceIsReadAgainByItsCases) {
  for (const Source& s : sources()) {
    SCOPED_TRACE(s.name);
    runState().tableChoices.missing = MissingHandling::Pairwise;
    runState().tableChoices.missingCodes = {5.75};
    s.place(dir_);
    ASSERT_TRUE(s.load(dir_));
    ASSERT_TRUE(dataSource().matrixInfo.survey);
    std::vector<double> cases;
    std::string problem;
    int restarts = 0;
    EXPECT_TRUE(reread(cases, problem, restarts)) << problem;
    EXPECT_GT(cases.size(), 0u);
    s.reorder(dir_ + s.changedFile);
    problem.clear();
    EXPECT_FALSE(reread(cases, problem, restarts));
    EXPECT_NE(problem.find(cp("in anderer Reihenfolge")), std::string::npos) << problem;
  }
}

}  // namespace
}  // namespace zk
