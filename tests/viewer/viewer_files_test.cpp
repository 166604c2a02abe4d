// The viewer's input files: loadings files as zelkoran writes them and as hands damage them,
// correlation-matrix files with their free layout, the factorisation into vectors, and the
// choice by extension. Every bad file ends with a message or with what could be read, never
// with a crash.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "viewer/viewer_files.h"

namespace zk::viewer {
namespace {

struct Read {
  ViewerData data;
  std::vector<std::string> printed;
};

std::string tempFile(const std::string& name, const std::string& bytes) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

Read readAs(const std::string& name, const std::string& bytes) {
  Read r;
  ReadInputFile(tempFile(name, bytes), r.data, [&](std::string_view line) { r.printed.emplace_back(line); });
  return r;
}

std::string field(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%8.5f", v);
  return buf;
}

std::string label24(const std::string& s) { return std::string(24 - s.size(), ' ') + s; }

// A loadings file as zelkoran writes it: N, then rows of values, then "-  ".
std::string loadingsFile(int n, const std::vector<std::pair<std::string, std::vector<double>>>& rows) {
  char head[64];
  std::snprintf(head, sizeof head, "ZK(ANIM):FACTORLOADINGS.%4d\r\n", n);
  std::string out = head;
  for (const auto& [name, values] : rows) {
    out += label24(name);
    for (double v : values) out += field(v);
    out += "\r\n";
  }
  return out + "-  \r\n";
}

const std::string kExampleLad = loadingsFile(3, {{"Rechnen", {0.71234, -0.10250, 0.00310}},
                                                 {"Lesen", {0.52, 0.44, -0.01}},
                                                 {"Schreiben", {0.1, 0.8, 0.3}}});

TEST(LoadingsFile, ReadsVectorsAsColumnsOfTheAxes) {
  const Read r = readAs("ex.LAD", kExampleLad);
  ASSERT_EQ(r.data.vectorCount, 3);
  EXPECT_EQ(r.data.vectorNames[1], "Rechnen");
  EXPECT_EQ(r.data.vectorNames[3], "Schreiben");
  EXPECT_DOUBLE_EQ(r.data.coords[1][1], 0.71234);
  EXPECT_DOUBLE_EQ(r.data.coords[2][1], -0.10250);  // axis 2 of vector 1
  EXPECT_DOUBLE_EQ(r.data.coords[3][2], -0.01);
  EXPECT_TRUE(r.printed.empty());
}

TEST(LoadingsFile, MoreVariablesThanAxesGiveZerosOnTheMissingAxes) {
  // 4 variables on 2 axes: N = 4, axes 3 and 4 are 0.
  const Read r = readAs("four.LAD", loadingsFile(4, {{"a", {0.1, 0.2}}, {"b", {0.3, 0.4}}, {"c", {0.5, 0.6}}, {"d", {0.7, 0.8}}}));
  ASSERT_EQ(r.data.vectorCount, 4);
  EXPECT_DOUBLE_EQ(r.data.coords[2][4], 0.8);
  for (int v = 1; v <= 4; ++v) {
    EXPECT_EQ(r.data.coords[3][v], 0);
    EXPECT_EQ(r.data.coords[4][v], 0);
  }
}

TEST(LoadingsFile, OnlyTheFirstNVariablesAreTaken) {
  // zelkoran writes N = 15 for 20 variables on 3 axes.
  std::vector<std::pair<std::string, std::vector<double>>> rows;
  for (int i = 1; i <= 20; ++i) rows.push_back({"V" + std::to_string(i), {i / 100.0, 0.5, -0.5}});
  const Read r = readAs("twenty.LAD", loadingsFile(15, rows));
  ASSERT_EQ(r.data.vectorCount, 15);
  EXPECT_EQ(r.data.vectorNames[15], "V15");
  EXPECT_TRUE(r.data.vectorNames[16].empty());
  EXPECT_DOUBLE_EQ(r.data.coords[1][15], 0.15);
}

TEST(LoadingsFile, NegativeValuesFillTheirColumnsAndReadBack) {
  const Read r = readAs("neg.LAD", loadingsFile(2, {{"x", {-0.99999, -0.00001}}, {"y", {-0.5, 0.5}}}));
  ASSERT_EQ(r.data.vectorCount, 2);
  EXPECT_EQ(field(-0.99999).size(), 8u);
  EXPECT_DOUBLE_EQ(r.data.coords[1][1], -0.99999);
  EXPECT_DOUBLE_EQ(r.data.coords[2][1], -0.00001);
}

TEST(LoadingsFile, LinesOfOtherLengthsAreSkipped) {
  // A hand-made 30-character label plus values: 30 + 16 - 24 is no multiple of 8.
  std::string text = "ZK(ANIM):FACTORLOADINGS.   2\r\n";
  text += std::string(30, 'L') + field(0.9) + field(0.9) + "\r\n";
  text += "a short line\r\n";
  text += label24("eins") + field(0.25) + field(0.5) + "\r\n";
  text += label24("zwei") + field(-0.25) + "\r\n";  // the second value is missing: 0
  const Read r = readAs("skip.LAD", text);
  ASSERT_EQ(r.data.vectorCount, 2);
  EXPECT_EQ(r.data.vectorNames[1], "eins");
  EXPECT_DOUBLE_EQ(r.data.coords[2][1], 0.5);
  EXPECT_DOUBLE_EQ(r.data.coords[1][2], -0.25);
  EXPECT_EQ(r.data.coords[2][2], 0);
}

TEST(LoadingsFile, UnreadableValuesAreZero) {
  const std::string text = "ZK(ANIM):FACTORLOADINGS.   2\n" + label24("a") + "  abcdef" + "     nan" + "\n" +
                           label24("b") + "   1e400" + "  0x1p-2" + "\n";
  const Read r = readAs("bad.LAD", text);  // LF alone ends lines too
  ASSERT_EQ(r.data.vectorCount, 2);
  EXPECT_EQ(r.data.coords[1][1], 0);
  EXPECT_EQ(r.data.coords[2][1], 0);
  EXPECT_EQ(r.data.coords[1][2], 0);
  EXPECT_EQ(r.data.coords[2][2], 0);
  EXPECT_TRUE(r.printed.empty());
}

TEST(LoadingsFile, ValuesASixByteRealCannotHoldAreRefused) {
  struct Case {
    const char* field;  // 8 columns
    double read;
  } cases[] = {
      {"-1.0e+99", 0},           // far beyond the range: unreadable, so 0
      {"  1.8e38", 0},           // just beyond (2 - 2^-39) * 2^126
      {"  1.7e38", 1.7e38},      // just within
      {"  1e-99 ", 0},           // below 2^-128 a 6-byte real is 0
      {" 0.71234", 0.71234},
  };
  for (const Case& c : cases) {
    const std::string text = "ZK(ANIM):FACTORLOADINGS.   2\n" + label24("a") + c.field + " 0.50000\n" +
                             label24("b") + " 0.10000 0.20000\n";
    const Read r = readAs("range.LAD", text);
    ASSERT_EQ(r.data.vectorCount, 2) << c.field;
    EXPECT_EQ(r.data.coords[1][1], c.read) << c.field;
    EXPECT_EQ(r.data.coords[2][1], 0.5) << c.field;
  }
  // The correlation file has no exponents: 10^39 written out.
  const Read m = readAs("range.MAT", "+\n(1,-1" + std::string(39, '0') + ",0.5) a\n");
  EXPECT_EQ(m.data.corr[1][2], 0) << "the correlation file refuses it too";
  EXPECT_EQ(m.data.corr[1][3], 0.5);
}

struct BadHeader {
  const char* why;
  std::string firstLine;
  std::string message;
};

TEST(LoadingsFile, BadFirstLinesGiveTheirMessageAndNoVectors) {
  const std::string wrongSize = cp("Falsche Matrixgrösse");
  const BadHeader cases[] = {
      {"one column short", "ZK(ANIM):FACTORLOADINGS.  3", "falscher Kennsatz"},
      {"one column long", "ZK(ANIM):FACTORLOADINGS.    3", "falscher Kennsatz"},
      {"other signature of the right length", "ZK(ANIM):FACTORLADUNGEN.   3", "falscher Kennsatz"},
      {"empty file", "", "falscher Kennsatz"},
      {"N is not a number", "ZK(ANIM):FACTORLOADINGS.  x3", wrongSize},
      {"N blank", "ZK(ANIM):FACTORLOADINGS.    ", wrongSize},
      {"N = 1", "ZK(ANIM):FACTORLOADINGS.   1", wrongSize},
      {"N = 21", "ZK(ANIM):FACTORLOADINGS.  21", wrongSize},
      {"N negative", "ZK(ANIM):FACTORLOADINGS.  -3", wrongSize},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const Read r = readAs("hdr.LAD", c.firstLine + "\r\n" + label24("a") + field(0.5) + field(0.5) + "\r\n");
    EXPECT_EQ(r.data.vectorCount, 0);
    ASSERT_EQ(r.printed.size(), 1u);
    EXPECT_EQ(r.printed[0], c.message);
  }
}

TEST(LoadingsFile, FileCutAtAnyByteNeverCrashes) {
  for (std::size_t cut = 0; cut <= kExampleLad.size(); ++cut) {
    const Read r = readAs("cut.LAD", kExampleLad.substr(0, cut));
    EXPECT_GE(r.data.vectorCount, 0);
    EXPECT_LE(r.data.vectorCount, 3);
    for (int a = 1; a <= kMaxVectors; ++a)
      for (int v = 1; v <= kMaxVectors; ++v) ASSERT_TRUE(std::isfinite(r.data.coords[a][v]));
  }
}

const std::string kExampleMat =
    "Korrelationen der Tests\r\n"
    "+ correlations\r\n"
    "(1.000,0.520,0.310) Rechnen\r\n"
    "(1.000,0.450) Lesen\r\n"
    "\r\n"
    "(1.000) Schreiben\r\n"
    "-\r\n"
    "(1.000) after the end\r\n";

TEST(CorrelationFile, ReadsTheUpperTriangleAndLabels) {
  const Read r = readAs("ex.MAT", kExampleMat);
  ASSERT_EQ(r.data.vectorCount, 3);
  EXPECT_DOUBLE_EQ(r.data.corr[1][2], 0.52);
  EXPECT_DOUBLE_EQ(r.data.corr[2][1], 0.52);
  EXPECT_DOUBLE_EQ(r.data.corr[3][1], 0.31);
  EXPECT_DOUBLE_EQ(r.data.corr[2][3], 0.45);
  EXPECT_EQ(r.data.vectorNames[1], "Rechnen");
  EXPECT_EQ(r.data.vectorNames[3], "Schreiben");
  // The "+" line and the matrix lines are echoed; the "-" line and what follows are not read.
  const std::vector<std::string> echoed = {"+ correlations", "(1.000,0.520,0.310) Rechnen", "(1.000,0.450) Lesen",
                                           "(1.000) Schreiben"};
  EXPECT_EQ(r.printed, echoed);
}

TEST(CorrelationFile, TheFirstRowPresetsTheDiagonal) {
  // Row 2 leaves its diagonal out: a comma follows "(" at once.
  const Read r = readAs("diag.MAT", "+\n(1,0.2,0.3) a\n(,0.45) b\n(1) c\n");
  ASSERT_EQ(r.data.vectorCount, 3);
  EXPECT_EQ(r.data.corr[2][2], 1);
  EXPECT_DOUBLE_EQ(r.data.corr[2][3], 0.45);
}

TEST(CorrelationFile, RowsMayGoOnInTheNextLine) {
  // A row may end in the next line; a number at the very end of a line is lost ("0.3" of the
  // last line).
  const Read r = readAs("cont.MAT", "+\n(1,0.2,\n0.3) a\n(1,0.5) b\n(1,\n) c\n(1,0.7,0.3\n");
  ASSERT_EQ(r.data.vectorCount, 4);
  EXPECT_DOUBLE_EQ(r.data.corr[1][3], 0.3);
  EXPECT_DOUBLE_EQ(r.data.corr[2][3], 0.5);
  EXPECT_EQ(r.data.vectorNames[1], "a");
  EXPECT_DOUBLE_EQ(r.data.corr[4][5], 0.7);  // beyond N: read but not used
  EXPECT_EQ(r.data.corr[4][6], 0);           // the last number of the file is lost
}

TEST(CorrelationFile, WithoutAPlusLineThereAreNoVectors) {
  const Read r = readAs("none.MAT", "(1,0.5) a\n(1) b\n");
  EXPECT_EQ(r.data.vectorCount, 0);
  const Read empty = readAs("empty.MAT", "");
  EXPECT_EQ(empty.data.vectorCount, 0);
  const Read onlyHeader = readAs("head.MAT", "+ nothing follows\n");
  EXPECT_EQ(onlyHeader.data.vectorCount, 0);
}

TEST(CorrelationFile, AtMostTwentyRowsAndColumnsAreKept) {
  std::string text = "+\n(";
  for (int k = 0; k < 30; ++k) text += "0.1,";  // 30 commas: columns beyond 20 have no place
  text += "1) first row with a very long label\n";
  text += std::string(30, '(') + "\n";  // opens rows 2 .. 20 and no more
  text += "(1) never read\n";
  const Read r = readAs("big.MAT", text);
  EXPECT_EQ(r.data.vectorCount, 20);
  EXPECT_EQ(r.data.vectorNames[1], "first row with a ver");  // 20 characters kept
  for (int k = 1; k <= 20; ++k) EXPECT_EQ(r.data.corr[k][k] != 0, true);
}

TEST(CorrelationFile, UnreadableNumbersAreZeroAndDamageNeverCrashes) {
  const Read r = readAs("num.MAT", "+\n(1,1.2.3,-,+) a\n");
  ASSERT_EQ(r.data.vectorCount, 1);
  EXPECT_EQ(r.data.corr[1][2], 0);
  EXPECT_EQ(r.data.corr[1][3], 0);
  for (std::size_t cut = 0; cut <= kExampleMat.size(); ++cut) {
    std::string damaged = kExampleMat.substr(0, cut);
    if (cut < kExampleMat.size()) damaged += std::string(1, static_cast<char>(0xFF)) + kExampleMat.substr(cut);
    const Read d = readAs("dmg.MAT", damaged);
    EXPECT_LE(d.data.vectorCount, kMaxVectors);
    for (int a = 1; a <= kMaxVectors; ++a)
      for (int v = 1; v <= kMaxVectors; ++v) ASSERT_TRUE(std::isfinite(d.data.coords[a][v]));
  }
}

TEST(CorrelationFile, VectorsHaveTheCorrelationsAsCosines) {
  Read r = readAs("ex.MAT", kExampleMat);
  const Grid& c = r.data.coords;
  const int n = r.data.vectorCount;
  for (int p = 1; p <= n; ++p)
    for (int q = 1; q <= n; ++q) {
      double dot = 0;
      for (int a = 1; a <= n; ++a) dot += c[a][p] * c[a][q];
      EXPECT_NEAR(dot, r.data.corr[p][q], 1e-12) << p << "," << q;
    }
  // Vector v lies in the space of the first v axes.
  for (int v = 1; v <= n; ++v)
    for (int a = v + 1; a <= n; ++a) EXPECT_EQ(c[a][v], 0);
  for (int a = 1; a <= n; ++a) {
    EXPECT_EQ(r.data.firstThree[0][a], c[a][1]);
    EXPECT_EQ(r.data.firstThree[2][a], c[a][3]);
  }
}

TEST(CorrelationFile, AnInconsistentMatrixStillGivesFiniteVectors) {
  // |r| > 1 and a singular block: the pivots use |s| and a zero pivot gives 0.
  Read r = readAs("odd.MAT", "+\n(1,1,1.5) a\n(1,1) b\n(1) c\n");
  ASSERT_EQ(r.data.vectorCount, 3);
  for (int a = 1; a <= 3; ++a)
    for (int v = 1; v <= 3; ++v) EXPECT_TRUE(std::isfinite(r.data.coords[a][v]));
  EXPECT_EQ(r.data.coords[2][2], 0);
  EXPECT_EQ(r.data.coords[2][3], 0);
}

TEST(InputFile, TheExtensionDecidesWhateverItsCase) {
  EXPECT_EQ(readAs("lower.lad", kExampleLad).data.vectorCount, 3);
  EXPECT_EQ(readAs("lower.mat", kExampleMat).data.vectorCount, 3);
  ViewerData data;
  std::vector<std::string> printed;
  const std::string path = tempFile("data.TXT", kExampleLad);
  EXPECT_FALSE(ReadInputFile(path, data, [&](std::string_view l) { printed.emplace_back(l); }));
  EXPECT_EQ(data.vectorCount, 0);
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0], "Suffix der Datei ist falsch." + path + ":.TXT");
}

}  // namespace
}  // namespace zk::viewer
