// The reproduction script on a set whose rows moved: a rotation, a deleted variable, a sort of
// the variables, swapped axes, a reversed axis and an unmarked variable and axis; R runs the
// script and must find the live loadings of the marked part. The first loadings are the
// program's own triangular factor of the cases' correlations, as after a raw-data load.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>

#include "dataset/axis_frame.h"
#include "dataset/data_source.h"
#include "dataset/history.h"
#include "input/coordinates.h"
#include "matrix/axis_ops.h"
#include "matrix/sort_items.h"
#include "matrix/variable_ops.h"
#include "numerics/rotation_kinds.h"
#include "output/r_script.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "tests/matrix/matrix_fixture.h"

namespace zk {
namespace {

class ReproductionScriptUnit : public test::MatrixFixture {
 protected:
  // n cases of p variables with two common factors; correlations and the triangular factor as
  // the program forms them; the cases kept as the source record keeps them.
  void loadCases(int n, int p) {
    std::mt19937 rng(5);
    std::normal_distribution<double> g;
    std::vector<double> values;
    for (int i = 0; i < n; ++i) {
      const double f1 = g(rng), f2 = g(rng);
      for (int j = 0; j < p; ++j) values.push_back((j % 2 ? f1 : f2) * (0.5 + 0.1 * j) + g(rng));
    }
    Matrix r;
    ASSERT_TRUE(AllocMatrix(r, p, p));
    std::vector<double> mean(p, 0.0);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < p; ++j) mean[j] += values[i * p + j] / n;
    for (int a = 0; a < p; ++a)
      for (int b = 0; b < p; ++b) {
        double sab = 0, saa = 0, sbb = 0;
        for (int i = 0; i < n; ++i) {
          const double x = values[i * p + a] - mean[a], y = values[i * p + b] - mean[b];
          sab += x * y, saa += x * x, sbb += y * y;
        }
        r[a + 1][b + 1] = sab / std::sqrt(saa * sbb);
      }
    std::vector<std::vector<double>> rows(p, std::vector<double>(p, 0.0));
    loadRows(rows);
    input::FactorTriangular(r, analysisSet().loadings, p);
    FreeMatrix(r, p);
    ClearDataSource();
    DataSource& src = dataSource();
    src.kind = SourceKind::RawPair;
    src.varCount = p;
    analysisSet().caseCount = n;
    for (int j = 1; j <= p; ++j) src.varNames.push_back(analysisSet().varNames[j].str());
    cases_ = values;
    StartHistory("Geladen");
  }
  // The source read again: the cases as loaded.
  SourceCaseReader reader() const {
    return [this](const CaseSink& sink, std::string&) {
      const std::size_t p = static_cast<std::size_t>(dataSource().varCount);
      for (std::size_t i = 0; i + p <= cases_.size(); i += p) sink.take(&cases_[i]);
      return true;
    };
  }
  std::vector<double> cases_;
  double runR(const std::string& dir) {
    const std::string cmd = "cd '" + dir + "' && Rscript --vanilla TEST.R > r.out 2>&1";
    if (std::system(cmd.c_str()) != 0) return -1.0;
    const std::string out = platform::readWholeFile(dir + "r.out").value_or("");
    std::smatch m;
    if (!std::regex_search(out, m, std::regex("Abweichung von den gezeigten Ladungen: (\\S+)"))) return -1.0;
    return std::stod(m[1].str());
  }
};

TEST_F(ReproductionScriptUnit, MovedAndDeletedRowsAndAxesAreFollowed) {
  if (std::system("Rscript --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "Rscript is not installed";
  loadCases(120, 6);
  AnalysisSet& s = analysisSet();
  numerics::RunRotation(s, numerics::RotationKind::Varimax);
  s.display.curVar = 2;
  DeleteVariable();
  SortByChoices("22122");  // all variables, descending by the cursor axis
  SwapAxes(1, 3);
  s.display.curAxis = 2;
  ReverseAxis();
  s.varMarks[4] = 0;
  s.axisMarks[5] = 0;
  BuildMarkedLists();
  ASSERT_TRUE(axisFrame().representable);

  std::string pattern = ::testing::TempDir() + "zk_r_script_XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string dir = pattern + "/";
  ScriptFiles files;
  std::string error;
  ASSERT_TRUE(WriteReproductionScript(dir + "TEST", reader(), files, error)) << error;
  const std::string script = platform::readWholeFile(files.script).value_or("");
  EXPECT_NE(script.find("achsen <- c(1, 2, 3, 4, 6)"), std::string::npos) << script;
  const double diff = runR(dir);
  EXPECT_GE(diff, 0.0) << platform::readWholeFile(dir + "r.out").value_or("");
  EXPECT_LE(diff, 1e-10);
}

TEST_F(ReproductionScriptUnit, TheScriptFollowsTheSourceAndTheHistory) {
  loadCases(40, 4);
  const std::string plain = ReproductionScriptText("TEST");
  EXPECT_NE(plain.find("R <- cor(daten)"), std::string::npos) << plain;
  EXPECT_NE(plain.find("L <- L0 %*% T"), std::string::npos);
  dataSource().covariance = true;  // the raw-data option "V-Kovarianzmatrix"
  EXPECT_NE(ReproductionScriptText("TEST").find("R <- cov(daten)"), std::string::npos);
  // Without case values the kept correlation matrix is the start.
  dataSource().kind = SourceKind::CorrelationTable;
  dataSource().correlation.assign(16, 0.0);
  EXPECT_NE(ReproductionScriptText("TEST").find("\"TEST_korrelation.csv\""), std::string::npos);
  // An edit: the script carries the final matrix.
  analysisSet().loadings[1][1] = 0.5;
  const std::string edited = ReproductionScriptText("TEST");
  EXPECT_NE(edited.find("L <- gezeigt"), std::string::npos) << edited;
  EXPECT_EQ(edited.find("L0 %*% T"), std::string::npos);
}

// The source no longer gives its cases: the reader's reason is the note, no NAME_daten.csv is
// left, and the script starts from the kept correlations and still reproduces the loadings.
TEST_F(ReproductionScriptUnit, AChangedSourceFallsBackToTheCorrelations) {
  loadCases(60, 5);
  const int p = 5;
  std::vector<double> r(static_cast<std::size_t>(p * p));
  for (int a = 0; a < p; ++a)
    for (int b = 0; b < p; ++b) {
      double s = 0;
      for (int k = 1; k <= p; ++k) s += analysisSet().loadings[k][a + 1] * analysisSet().loadings[k][b + 1];
      r[static_cast<std::size_t>(a * p + b)] = s;
    }
  dataSource().correlation = r;
  numerics::RunRotation(analysisSet(), numerics::RotationKind::Varimax);
  BuildMarkedLists();

  std::string pattern = ::testing::TempDir() + "zk_r_script_XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string dir = pattern + "/";
  const SourceCaseReader changed = [this](const CaseSink& sink, std::string& problem) {
    sink.take(&cases_[0]);  // a first case is written before the change shows
    problem = "300 statt 301";
    return false;
  };
  ScriptFiles files;
  std::string error;
  ASSERT_TRUE(WriteReproductionScript(dir + "TEST", changed, files, error)) << error;
  EXPECT_EQ(files.note, "300 statt 301");
  EXPECT_FALSE(platform::fileExists(dir + "TEST_daten.csv"));
  ASSERT_EQ(files.data, std::vector<std::string>{dir + "TEST_korrelation.csv"});
  const std::string script = platform::readWholeFile(files.script).value_or("");
  EXPECT_EQ(script.find("TEST_daten.csv"), std::string::npos) << script;
  EXPECT_NE(script.find("nicht mehr die Fälle"), std::string::npos) << script;
  if (std::system("Rscript --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "Rscript is not installed";
  const double diff = runR(dir);
  EXPECT_GE(diff, 0.0) << platform::readWholeFile(dir + "r.out").value_or("");
  EXPECT_LE(diff, 1e-10);
}

// The set is one unit: when NAME.R cannot be written (a folder of that name), the cases file
// already streamed is not put in place, the old one stays and the failure names the file.
TEST_F(ReproductionScriptUnit, TheSetIsWrittenWholeOrNotAtAll) {
  loadCases(40, 4);
  std::string pattern = ::testing::TempDir() + "zk_r_script_XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string dir = pattern + "/";
  ASSERT_TRUE(platform::writeFileAtomic(dir + "TEST_daten.csv", "alt"));
  ASSERT_EQ(::mkdir((dir + "TEST.R").c_str(), 0755), 0);
  EXPECT_EQ(ReproductionScriptSuffixes(dir + "TEST"), (std::vector<std::string>{".R", "_daten.csv", "_start.csv"}))
      << "the cases, or the loadings when the cases cannot be read again";
  ScriptFiles files;
  std::string error;
  EXPECT_FALSE(WriteReproductionScript(dir + "TEST", reader(), files, error));
  EXPECT_EQ(files.failed, dir + "TEST.R");
  EXPECT_EQ(error, cp("ist ein Verzeichnis"));
  EXPECT_EQ(platform::readWholeFile(dir + "TEST_daten.csv").value_or(""), "alt");
  for (const auto& e : std::filesystem::directory_iterator(dir))
    EXPECT_NE(e.path().filename().string().rfind(".zktmp", 0), 0u) << "a temporary file is left";
}

}  // namespace
}  // namespace zk
