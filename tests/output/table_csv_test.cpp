// The live matrix as CSV: the file's layout (header, marked axes and variables, quoting, UTF-8,
// the display weighting), its asking before it replaces a file, the refusal to replace the file
// the set was read from, and R's read.csv and Python's csv module reading every value back to
// the last bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <sstream>

#include "dataset/data_source.h"
#include "export_screens/export_files.h"
#include "output/table_csv.h"
#include "export_screens/table_export.h"
#include "tests/output/export_fixture.h"

namespace zk::test {
namespace {

class CsvMatrixExport : public ExportFixture {
 protected:
  int run(const std::string& command, std::string& out) {
    const std::string log = (dir / "peer.log").string();
    const int rc = std::system(("cd '" + dir.string() + "' && " + command + " > '" + log + "' 2>&1").c_str());
    out = read("peer.log");
    return rc;
  }
  void writeFile(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  std::vector<std::string> lines(const std::string& name) { return crlfLines(read(name)); }
};

TEST_F(CsvMatrixExport, HeaderMarkedAxesAndVariablesQuotingAndWeights) {
  loadRows({{0.5, -0.25, 1.0 / 3}, {0.125, 0.0, -2.0 / 3}, {1, 2, 3}},
           {"Gr\x94\xE1" "e, in cm", "sagt \"ja\"", ""});
  AnalysisSet& s = analysisSet();
  s.axisMarks[2] = 0;
  s.varMarks[3] = 0;
  s.stdDevs[2] = 2.0;
  s.options.showSdLength = true;  // the display weighting goes into the file
  BuildMarkedLists();
  ASSERT_TRUE(WriteTable(s.loadings, kCsvMatrix, true)) << "append mode does not matter";
  const auto l = lines("TEST_matrix.csv");
  ASSERT_EQ(l.size(), 3u) << read("TEST_matrix.csv");
  EXPECT_EQ(l[0], "variable,label,F1,F3");
  EXPECT_EQ(l[1], "V1,\"Gr\xC3\xB6\xC3\x9F" "e, in cm\",0.5,0.33333333333333331");
  EXPECT_EQ(l[2], "V2,\"sagt \"\"ja\"\"\",0.25,-1.3333333333333333");
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find("TEST_matrix.csv"), std::string::npos) << "the box names the file";
}

TEST_F(CsvMatrixExport, AResultTableHeadsItsColumnsByTheirNames) {
  // A result table (MAP-Test, residuals) names its axes; an axis without a name keeps "F" and
  // its number.
  loadRows({{0.5, 0.25, 0.125}, {0.1, 0.2, 0.3}});
  AnalysisSet& s = analysisSet();
  s.axisNames.push_back({s.loadings[1], "MAP\xFD"});
  s.axisNames.push_back({s.loadings[3], "Zufall 95%, K"});
  BuildMarkedLists();
  ASSERT_TRUE(WriteCsvMatrix(s.loadings));
  EXPECT_EQ(lines("TEST_matrix.csv")[0], "variable,label,MAP\xC2\xB2,F2,\"Zufall 95%, K\"");
}

TEST_F(CsvMatrixExport, AsksBeforeReplacingAFileAndNeverAppends) {
  loadRows({{0.5}, {0.25}});
  writeFile("TEST_matrix.csv", "old\r\n");
  // The message observer answers every question with ESC: the old file stays.
  EXPECT_FALSE(WriteCsvMatrix(analysisSet().loadings));
  EXPECT_EQ(read("TEST_matrix.csv"), "old\r\n");
  std::filesystem::remove(dir / "TEST_matrix.csv");
  ASSERT_TRUE(WriteCsvMatrix(analysisSet().loadings));
  EXPECT_EQ(read("TEST_matrix.csv"), "variable,label,F1\r\nV1,,0.5\r\nV2,,0.25\r\n");
}

TEST_F(CsvMatrixExport, NoExportReplacesTheFileTheSetWasReadFrom) {
  loadRows({{0.5}, {0.25}});
  writeFile("TEST.txt", "x1,x2\n1,2\n");
  ClearDataSource();
  dataSource().kind = SourceKind::Table;
  dataSource().path = "TEST.txt";
  // The plain-text table would be TEST.TXT, the very file under another case: it asks for
  // another name (ESC here), and nothing is written.
  typeRemarks();
  EXPECT_FALSE(WriteTable(analysisSet().loadings, kPlainText, false));
  EXPECT_EQ(read("TEST.txt"), "x1,x2\n1,2\n");
  bool asked = false;
  for (const auto& m : messages) asked = asked || m.find("Aus dieser Datei wurde der Datensatz gelesen") != std::string::npos;
  EXPECT_TRUE(asked);
  ClearDataSource();
}

TEST_F(CsvMatrixExport, RAndPythonReadEveryValueBackToTheLastBit) {
  std::mt19937_64 rng(15);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<std::vector<double>> rows(12, std::vector<double>(5));
  for (auto& row : rows)
    for (double& v : row) v = u(rng);
  // Values that test the number text: extremes, tiny, negative zero, integers, thirds.
  rows[0] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::min(), 5e-324, -0.0, 1e22};
  rows[1] = {1.0 / 3, -2.0 / 3, 0.1, 123456789012345678.0, 1e-300};
  loadRows(rows, {"\x84\x94\x81 umlauts", "comma, label", "quote \" label"});
  ASSERT_TRUE(WriteCsvMatrix(analysisSet().loadings));

  writeFile("read.R",
            "d <- read.csv('TEST_matrix.csv', check.names = FALSE, fileEncoding = 'UTF-8')\n"
            "stopifnot(identical(names(d), c('variable', 'label', 'F1', 'F2', 'F3', 'F4', 'F5')))\n"
            "stopifnot(d$label[2] == 'comma, label', d$label[3] == 'quote \" label')\n"
            "stopifnot(d$label[1] == '\\u00e4\\u00f6\\u00fc umlauts')\n"
            "for (i in seq_len(nrow(d))) cat(sprintf('%a', as.numeric(d[i, 3:7])), '\\n')\n");
  std::string out;
  ASSERT_EQ(run("Rscript read.R", out), 0) << out;
  writeFile("read.py",
            "import csv\n"
            "with open('TEST_matrix.csv', newline='', encoding='utf-8') as f:\n"
            "    rows = list(csv.reader(f))\n"
            "assert rows[0] == ['variable', 'label', 'F1', 'F2', 'F3', 'F4', 'F5'], rows[0]\n"
            "assert rows[1][1] == '\\u00e4\\u00f6\\u00fc umlauts' and rows[3][1] == 'quote \" label'\n"
            "for r in rows[1:]:\n"
            "    print(' '.join(float(x).hex() for x in r[2:]))\n");
  std::string py;
  ASSERT_EQ(run("/usr/bin/python3 read.py", py), 0) << py;
  // Both peers print hex floats; compare them with ours value by value.
  std::istringstream rIn(out), pyIn(py);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      std::string rText, pyText;
      rIn >> rText;
      pyIn >> pyText;
      const double v = rows[r][c];
      EXPECT_EQ(std::strtod(rText.c_str(), nullptr), v) << "R, row " << r << " col " << c << ": " << rText;
      EXPECT_EQ(std::signbit(std::strtod(rText.c_str(), nullptr)), std::signbit(v)) << "R sign " << r << "," << c;
      EXPECT_EQ(std::strtod(pyText.c_str(), nullptr), v) << "Python, row " << r << " col " << c << ": " << pyText;
      EXPECT_EQ(std::signbit(std::strtod(pyText.c_str(), nullptr)), std::signbit(v)) << "Python sign";
    }
  }
}

}  // namespace
}  // namespace zk::test
