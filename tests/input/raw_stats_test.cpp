// Case sums, statistics and the triangular factorisation, checked against the defining formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "input/case_sums.h"
#include "input/coordinates.h"
#include "input/raw_statistics.h"
#include "platform/cp437.h"
#include "reader_screens/reader_loads.h"
#include "tests/input/input_test_support.h"
#include "tui/menu_text.h"

namespace zk {
namespace {

using input::CaseSums;
using input::CellRule;
using input::RawLoad;
using input::StatsStatus;
using test::MessageLog;

// cases × vars values, case c in row c; each row stored from index 1 as the readers hand them.
std::vector<std::vector<double>> randomCases(int cases, int vars, double mean, unsigned seed) {
  // The seed fixes the data only within one standard library, since std::normal_distribution may
  // draw other numbers in another. The tests therefore compare with formulas applied to the same x
  // and not with stored figures.
  std::mt19937 gen(seed);
  std::normal_distribution<double> d(0.0, 1.0);
  std::vector<std::vector<double>> x(static_cast<std::size_t>(cases), std::vector<double>(vars + 1, 0.0));
  for (auto& row : x) {
    // One draw per case, shared by its variables, makes them correlate. It enters variable i with
    // weight 0.5·i, so variables 1 and 2 have variances 1.25 and 2, covariance 0.5 and a
    // correlation near 0.32.
    const double common = d(gen);
    for (int i = 1; i <= vars; ++i) row[i] = mean + common * 0.5 * i + d(gen);
  }
  return x;
}

CaseSums sumsOf(const std::vector<std::vector<double>>& x, int vars, int block) {
  CaseSums s;
  // EXPECT and not ASSERT: gtest's ASSERT macros return without a value and do not compile in a
  // function that returns one. If start fails, the test is marked failed but runs on.
  EXPECT_TRUE(s.start(vars, block));
  for (const auto& row : x) s.accumulateCase(row.data());
  s.flush();
  return s;
}

// Two-pass co-deviation Σ (x_i − mean_i)(x_j − mean_j).
double twoPassCoDev(const std::vector<std::vector<double>>& x, int i, int j) {
  double mi = 0, mj = 0;
  for (const auto& r : x) {
    mi += r[i];
    mj += r[j];
  }
  // Needs at least one case, otherwise 0/0 makes the means NaN. The sum returned is not yet
  // divided by n − 1; callers do that where they want a variance or covariance.
  mi /= static_cast<double>(x.size());
  mj /= static_cast<double>(x.size());
  double s = 0;
  for (const auto& r : x) s += (r[i] - mi) * (r[j] - mj);
  return s;
}

// Every case added goes to the sink in its order, also after the sums start again (a reader
// starting over), while the sums are those without a sink.
TEST(CaseSums, HandsEveryCaseToTheSink) {
  std::vector<double> seen;
  CaseSums sums;
  // accumulateCase is given the row from its unused element 0, but the sink must get a pointer to
  // the first value, so x to x + 2 covers both variables.
  sums.setCaseSink([&seen](const double* x) { seen.insert(seen.end(), x, x + 2); });
  ASSERT_TRUE(sums.start(2, 2));
  const std::vector<std::vector<double>> rows = {{0, 1.5, -2}, {0, 3, 4}, {0, 0.25, 8}};
  for (const auto& r : rows) sums.accumulateCase(r.data());
  // Compared before any flush: with blocks of 2 the third case stands in an unfinished block and
  // must have reached the sink all the same.
  EXPECT_EQ(seen, (std::vector<double>{1.5, -2, 3, 4, 0.25, 8}));
  seen.clear();
  ASSERT_TRUE(sums.start(2, 2));
  for (const auto& r : rows) sums.accumulateCase(r.data());
  sums.flush();
  EXPECT_EQ(seen.size(), 6u);
  CaseSums plain;
  ASSERT_TRUE(plain.start(2, 2));
  for (const auto& r : rows) plain.accumulateCase(r.data());
  plain.flush();
  // 3 and not 6: the second start has to drop the cases of the first run, which was left without a
  // flush.
  EXPECT_EQ(sums.count(), 3);
  // Exact equality is fair here, because both objects took the same cases in the same order with
  // the same block size.
  EXPECT_EQ(sums.coDeviation(1, 2), plain.coDeviation(1, 2));
}

TEST(CaseSums, BlockSizeChangesOnlyTheRounding) {
  const int vars = 13;  // not a multiple of the tile width
  const auto x = randomCases(1000, vars, 0.0, 1);
  const CaseSums ref = sumsOf(x, vars, 1);
  // Of the 1000 cases, blocks of 7 leave 6 over for flush, 64 leaves 40 and 128 leaves 104; 1000
  // fills one block exactly and 4096 is not filled at all.
  for (int block : {7, 64, 128, 1000, 4096}) {
    SCOPED_TRACE(block);
    const CaseSums s = sumsOf(x, vars, block);
    EXPECT_EQ(s.count(), 1000);
    for (int i = 1; i <= vars; ++i)
      for (int j = 1; j <= vars; ++j) {
        // The tolerance scales with the squared deviations of variable i, not with the cell
        // itself, which may be small through cancellation.
        EXPECT_NEAR(s.coDeviation(i, j), ref.coDeviation(i, j), 1e-10 * std::fabs(ref.coDeviation(i, i)));
        // The reference comes from the same class, so an error common to all block sizes shows
        // only against the formula.
        EXPECT_NEAR(s.coDeviation(i, j), twoPassCoDev(x, i, j), 1e-10 * std::fabs(ref.coDeviation(i, i)));
      }
  }
}

TEST(CaseSums, LargeMeansKeepTheDigitsOfTheVariances) {
  // Values near 10^7 with unit spread: sums of squares about zero would lose eight digits.
  const auto x = randomCases(500, 3, 1e7, 2);
  const CaseSums s = sumsOf(x, 3, 64);
  // 500 squares of about 10^14 add up to 5·10^16, where neighbouring doubles are 8 apart; the
  // tolerance here is 5·10^-7.
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(s.coDeviation(i, j), twoPassCoDev(x, i, j), 1e-9 * 500);
  // The sums about zero shown by the debug display follow from the same sums.
  double sumX1 = 0, sumX1X2 = 0;
  for (const auto& r : x) {
    sumX1 += r[1];
    sumX1X2 += r[1] * r[2];
  }
  EXPECT_NEAR(s.sumX(1), sumX1, 1e-12 * std::fabs(sumX1));
  EXPECT_NEAR(s.sumXY(1, 2), sumX1X2, 1e-12 * std::fabs(sumX1X2));
}

TEST(ComputeStatistics, CorrelationsCovariancesAndTooFewCases) {
  // By hand: the squared deviations of variables 1 and 2 both sum to 14/3 and their products to
  // 13/3, so the correlation is 13/14 and the covariance 13/6.
  const std::vector<std::vector<double>> x = {{0, 1, 2, 5}, {0, 2, 4, 5}, {0, 4, 5, 5}};
  const CaseSums s = sumsOf(x, 3, 2);
  RawLoad corr;
  ASSERT_EQ(input::ComputeStatistics(s, false, CellRule::Plain, corr), StatsStatus::Ok);
  EXPECT_EQ(corr.validCases, 3);
  EXPECT_NEAR(corr.stdDevs[1], std::sqrt(twoPassCoDev(x, 1, 1) / 2), 1e-15);
  EXPECT_NEAR(corr.corrMatrix[1][2], twoPassCoDev(x, 1, 2) / std::sqrt(twoPassCoDev(x, 1, 1) * twoPassCoDev(x, 2, 2)),
              1e-15);
  EXPECT_DOUBLE_EQ(corr.corrMatrix[1][1], 1.0);
  // The constant third variable has no variance: all its cells are 0, the diagonal too.
  EXPECT_EQ(corr.stdDevs[3], 0.0);
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(corr.corrMatrix[3][j], 0.0);

  RawLoad cov;
  // With true the covariances arrive in the same field, corrMatrix.
  ASSERT_EQ(input::ComputeStatistics(s, true, CellRule::Plain, cov), StatsStatus::Ok);
  EXPECT_NEAR(cov.corrMatrix[1][2], twoPassCoDev(x, 1, 2) / 2, 1e-15);

  RawLoad one, none;
  EXPECT_EQ(input::ComputeStatistics(sumsOf({{0, 1, 2, 3}}, 3, 8), false, CellRule::Plain, one), StatsStatus::OneCase);
  EXPECT_EQ(input::ComputeStatistics(sumsOf({}, 3, 8), false, CellRule::Plain, none), StatsStatus::NoCase);
  // A refused load must hold no matrix rows, so a caller has to test the status before reading
  // cells.
  EXPECT_EQ(one.corrMatrix.allocatedCount(), 0);
}

TEST(ComputeStatistics, SumsThatOverflowAreRefusedNamingTheVariable) {
  struct Case {
    const char* what;
    std::vector<std::vector<double>> x;  // x[case][1..2]
    int badVar;                          // 0: the statistics are fine
    double r12;                          // the correlation then
  } cases[] = {
      {"one value of 1e200", {{0, 1, 2}, {0, 1e200, 3}, {0, 3, 5}}, 1, 0},
      {"a value of -1e200 in the second variable", {{0, 1, 2}, {0, 2, -1e200}, {0, 3, 5}}, 2, 0},
      {"two values of 2e154 whose squares overflow", {{0, 1, 2}, {0, 2, 2e154}, {0, 3, -2e154}}, 2, 0},
      {"values of 1e120: the product of the sums is beyond a double", {{0, 1e120, 2e120}, {0, 2e120, 4e120}, {0, 4e120, 8e120}},
       0, 1.0},
      {"values of 1e-100: the product underflows", {{0, 1e-100, 2e-100}, {0, 2e-100, 4e-100}, {0, 4e-100, 8e-100}}, 0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (CellRule rule : {CellRule::Plain, CellRule::Noted}) {
      RawLoad load;
      // Set before the call, because the failure text is built from load and must still find the
      // names there.
      load.varNames[1] = "ALPHA";
      load.varNames[2] = "BETA";
      const StatsStatus status = input::ComputeStatistics(sumsOf(c.x, 2, 8), false, rule, load);
      if (c.badVar == 0) {
        // ASSERT, since the cells below may be read only if the matrix was allocated.
        ASSERT_EQ(status, StatsStatus::Ok);
        EXPECT_NEAR(load.corrMatrix[1][2], c.r12, 1e-12);
        EXPECT_NEAR(load.corrMatrix[1][1], 1.0, 1e-12);
        continue;
      }
      EXPECT_EQ(status, StatsStatus::NotFinite);
      EXPECT_EQ(load.nonFiniteVar, c.badVar);
      EXPECT_EQ(load.corrMatrix.allocatedCount(), 0);
      const std::string text = tui::WithoutVerbatimMarks(input::StatsFailureText(status, load));
      // rfind with position 0 looks only at the start of the text, so the variable's name must
      // come first.
      EXPECT_EQ(text.rfind(cp("Variable ") + (c.badVar == 1 ? "ALPHA" : "BETA") + cp(": Werte zu groß"), 0), 0u) << text;
    }
  }
}

TEST(ComputeStatistics, NotedSquareRootAndDivision) {
  std::string note;
  EXPECT_EQ(input::NotedSqrt(4.0, note), 2.0);
  EXPECT_EQ(input::NotedDivide(1.0, 4.0, note), 0.25);
  EXPECT_TRUE(note.empty());
  EXPECT_EQ(input::NotedSqrt(-1.0, note), 0.0);
  EXPECT_EQ(note, "sqrt of nev. value");
  EXPECT_EQ(input::NotedDivide(1.0, 0.0, note), 0.0);
  EXPECT_EQ(note, "sqrt of nev. value") << "the first problem of a cell is the one reported";
  // The note keeps its first text, so without clearing it the message of the next division could
  // not show.
  note.clear();
  // The divisor is not 0 and 1e33 would fit a double: tiny divisors count as zero too.
  EXPECT_EQ(input::NotedDivide(1.0, 1e-33, note), 0.0);
  EXPECT_EQ(note, "div by 0");
}

// L from a small matrix given row by row.
Matrix factor(const std::vector<std::vector<double>>& r) {
  const int n = static_cast<int>(r.size());
  Matrix rm, l;
  AllocMatrix(rm, n, n);
  AllocMatrix(l, n, n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) rm[i][j] = r[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
  // The factorisation only returns its notes; this call turns them into messages, so a caller that
  // checks them needs its MessageLog in place beforehand.
  ShowFactorNotes(input::FactorTriangular(rm, l, n));
  return l;
}

TEST(FactorTriangular, DegenerateMatrices) {
  struct Row {
    const char* what;
    std::vector<std::vector<double>> r;
    std::vector<std::vector<double>> l;  // l[axis][variable]
    bool message;
  } rows[] = {
      {"first loading is the root of R11", {{4, 2}, {2, 2}}, {{2, 1}, {0, 1}}, false},
      {"two identical variables: the second axis is empty", {{1, 1}, {1, 1}}, {{1, 1}, {0, 0}}, false},
      {"loadings below 1e-8 become exactly 0", {{1, 1e-9}, {1e-9, 1}}, {{1, 0}, {0, 1}}, false},
      {"rounding below 1e-8 leaves no message", {{1, 1}, {1, 1 - 1e-10}}, {{1, 1}, {0, 0}}, false},
      {"a negative remainder is reported and set to 0", {{1, 1}, {1, 0.5}}, {{1, 1}, {0, 0}}, true},
      {"a zero variable gives a zero row", {{1, 0, 0.5}, {0, 0, 0}, {0.5, 0, 1}},
       {{1, 0, 0.5}, {0, 0, 0}, {0, 0, std::sqrt(0.75)}}, false},
  };
  // First row traced: √4 = 2, 2/2 = 1, then the remainder 2 − 1² = 1 has root 1. In the fifth the
  // remainder is 0.5 − 1 = −0.5, hence the message; in the fourth it is only −1e-10.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    MessageLog log;
    const Matrix l = factor(row.r);
    const int n = static_cast<int>(row.r.size());
    for (int a = 1; a <= n; ++a)
      for (int v = 1; v <= n; ++v)
        EXPECT_NEAR(l[a][v], row.l[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(v - 1)], 1e-15)
            << a << "," << v;
    // Comparing with row.message checks both ways: the text must appear where it is due and be
    // absent elsewhere.
    EXPECT_EQ(log.contains(" Division durch Null!!  \\ 2 2 : "), row.message) << log.all();
  }
  // −0.0 == 0.0 is true and the tolerance above hides the sign as well, so signbit is asked
  // separately.
  const Matrix tiny = factor({{1, 1e-9}, {1e-9, 1}});
  EXPECT_TRUE(tiny[1][2] == 0.0 && !std::signbit(tiny[1][2]));
}

TEST(FactorTriangular, ReproducesARandomCorrelationMatrix) {
  // Far more cases than variables keep the correlation matrix positive definite, so no axis comes
  // out empty.
  const int n = 40;
  const auto x = randomCases(300, n, 3.0, 3);
  RawLoad load;
  ASSERT_EQ(input::ComputeStatistics(sumsOf(x, n, 128), false, CellRule::Plain, load), StatsStatus::Ok);
  Matrix l;
  AllocMatrix(l, n, n);
  input::FactorTriangular(load.corrMatrix, l, n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      double s = 0;
      // Multiplying the loadings back over all axes must give R again: r_ij = Σ_a l[a][i]·l[a][j].
      for (int a = 1; a <= n; ++a) s += l[a][i] * l[a][j];
      EXPECT_NEAR(s, load.corrMatrix[i][j], 1e-12);
      // Checked for exact 0, because a small leftover would pass the product test: variable 1 may
      // load on axis 1 only, variable 2 on axes 1 and 2.
      if (j > i) {
        EXPECT_EQ(l[j][i], 0.0) << "variable " << i << " has nothing on axis " << j;
      }
    }
}

}  // namespace
}  // namespace zk
