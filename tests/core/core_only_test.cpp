// The core without the toolkit: a CSV table parsed into correlations, the first loadings, a
// Varimax rotation as one history step undone again, and a factor model stopped by its poll,
// in a program linked from the core libraries alone (tests/core/CMakeLists.txt checks that no
// toolkit or screen library is among them). Nothing here draws: the engine's screen record
// stays empty.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/analysis_set.h"
#include "dataset/history.h"
#include "dataset/marked_criteria.h"
#include "input/byte_source.h"
#include "input/coordinates.h"
#include "input/csv_reader.h"
#include "input/raw_load.h"
#include "input/raw_statistics.h"
#include "numerics/factor_models.h"
#include "numerics/rotation_kinds.h"
#include "platform/files.h"
#include "tests/run_state_fixture.h"
#include "tests/test_paths.h"

namespace zk {
namespace {

// Column `column` (1 = the first after the names) of a reference table with a header row.
std::vector<double> referenceColumn(const std::string& file, int column) {
  std::ifstream in(test::referenceDir() + "/" + file);
  std::string line;
  std::getline(in, line);
  std::vector<double> values;
  while (std::getline(in, line)) {
    std::stringstream ss(line);
    std::string cell;
    for (int c = 0; c <= column; ++c) std::getline(ss, cell, ',');
    values.push_back(std::stod(cell));
  }
  return values;
}

class CoreOnly : public test::RunStateTest {
 protected:
  // The sample table read and its correlations committed to the live set.
  input::RawLoad readSample() {
    input::TableRead t;
    const std::string bytes = platform::readWholeFile(test::sourceDir() + "/data/holzinger9.csv").value_or("");
    input::MemorySource src(bytes);
    long long counted = 0;
    input::TableProgress progress;
    progress.count = [&counted](long long valid, long long) { counted = valid; };
    EXPECT_TRUE(input::ReadCsvTable(src, t, progress)) << t.error;
    EXPECT_EQ(t.varCount, 9);
    EXPECT_EQ(t.validCases, 301);
    EXPECT_EQ(counted, 301);
    input::RawLoad load;
    load.varCount = t.varCount;
    for (int k = 1; k <= t.varCount; ++k) load.varNames[k] = t.varNames[k];
    EXPECT_EQ(input::ComputeStatistics(t.sums, false, input::CellRule::Plain, load), input::StatsStatus::Ok);
    return load;
  }
};

TEST_F(CoreOnly, ACsvTableGivesTheCorrelationsOfR) {
  input::RawLoad load = readSample();
  const std::vector<double> first = referenceColumn("holzinger9_cor.csv", 1);
  for (int v = 1; v <= 9; ++v) EXPECT_NEAR(load.corrMatrix[1][v], first[static_cast<std::size_t>(v - 1)], 1e-12) << v;
}

TEST_F(CoreOnly, AVarimaxRotationIsOneHistoryStepThatUndoes) {
  input::RawLoad load = readSample();
  AnalysisSet& s = analysisSet();
  input::CommitRawLoad(s, "holzinger9", load);
  Matrix loadings;
  ASSERT_TRUE(AllocMatrix(loadings, 9, 9));
  EXPECT_TRUE(input::FactorTriangular(s.corrMatrix, loadings, 9).empty());
  s.loadings = std::move(loadings);
  s.axisCount = 9;
  s.loaded = true;
  ResetDisplay();
  for (int a = 4; a <= 9; ++a) s.axisMarks[a] = 0;  // three axes kept
  BuildMarkedLists();
  std::vector<double> before;
  for (int a = 1; a <= 3; ++a)
    for (int v = 1; v <= 9; ++v) before.push_back(s.loadings[a][v]);
  const double varimaxBefore = LiveCriteria().varimax;

  BeginStep("Varimax");
  numerics::RunRotation(s, numerics::RotationKind::Varimax);
  EndStep();
  EXPECT_GT(LiveCriteria().varimax, varimaxBefore + 0.1);
  for (int v = 1; v <= 9; ++v) {  // a rotation keeps each variable's communality on the axes
    double h2 = 0.0, h2Before = 0.0;
    for (int a = 1; a <= 3; ++a) {
      h2 += s.loadings[a][v] * s.loadings[a][v];
      const double b = before[static_cast<std::size_t>((a - 1) * 9 + (v - 1))];
      h2Before += b * b;
    }
    EXPECT_NEAR(h2, h2Before, 1e-12) << v;
  }

  std::string message;
  ASSERT_TRUE(UndoStep(message)) << message;
  for (int a = 1; a <= 3; ++a)
    for (int v = 1; v <= 9; ++v)
      EXPECT_EQ(s.loadings[a][v], before[static_cast<std::size_t>((a - 1) * 9 + (v - 1))]) << a << "," << v;
}

// A load committed into a scratch set (a worker's copy, a test) carries how its matrix was
// formed in that set and leaves the run's set alone.
TEST_F(CoreOnly, ACommittedLoadKeepsHowItsMatrixWasFormedInItsOwnSet) {
  input::RawLoad load = readSample();
  load.matrixInfo.survey = true;
  load.matrixInfo.missing = MissingHandling::Pairwise;
  AnalysisSet scratch;
  input::CommitRawLoad(scratch, "holzinger9", load);
  EXPECT_TRUE(scratch.matrixInfo.survey);
  EXPECT_EQ(scratch.matrixInfo.missing, MissingHandling::Pairwise);
  EXPECT_FALSE(analysisSet().matrixInfo.survey);
  FreeMatrix(scratch.corrMatrix, scratch.varCount);
}

TEST_F(CoreOnly, AFactorModelAgreesWithRAndItsPollStopsIt) {
  input::RawLoad load = readSample();
  std::vector<double> r;
  for (int i = 1; i <= 9; ++i)
    for (int j = 1; j <= 9; ++j) r.push_back(load.corrMatrix[i][j]);
  numerics::FactorModelResult ml;
  ASSERT_TRUE(numerics::FitFactorModel(numerics::FactorMethod::Ml, r, 9, 3, ml));
  EXPECT_TRUE(ml.converged);
  const std::vector<double> u2 = referenceColumn("holzinger9_ml.csv", 4);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(ml.uniqueness[static_cast<std::size_t>(i)], u2[static_cast<std::size_t>(i)], 1e-6) << i;

  // The poll is how a screen stops a model (ESC): here it stops at the first iteration.
  numerics::FactorModelResult stopped;
  ASSERT_TRUE(numerics::FitFactorModel(numerics::FactorMethod::Ml, r, 9, 3, stopped, [](int, void*) { return true; }));
  EXPECT_TRUE(stopped.aborted);
}

}  // namespace
}  // namespace zk
