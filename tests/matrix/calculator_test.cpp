// The calculator's registers and commands, its exchange with the cursor cell, and the complex
// arithmetic and factorisation of the complex test.
#include <gtest/gtest.h>

#include <cmath>

#include "matrix/calculator.h"
#include "matrix/complex_test.h"
#include "platform/cp437.h"
#include "tests/matrix/matrix_fixture.h"

namespace zk {
namespace {

using test::MatrixFixture;

// The tests put operands straight into the registers through c, a reference to the one state the
// commands work on, and use run for the command keys.
class Calc : public MatrixFixture {
 protected:
  CalculatorState& c = calculatorState();
  // Each key must be recognised: a command that leaves the registers alone, such as a divide by
  // zero, still has to return true. ASSERT_TRUE leaves only run, so the calling test goes on after
  // a failure.
  void run(std::string_view commands) {
    for (char k : commands) ASSERT_TRUE(CalculatorCommand(c, k)) << k;
  }
};

// Single bytes of code page 437 (², √ and ±), written as escapes because run passes one char at a
// time and a UTF-8 literal would take several.
const char kSquare = '\xFD', kRoot = '\xFB', kNegate = '\xF1';

TEST_F(Calc, FreshStartShowsNoRegisterUntilInitialised) {
  EXPECT_EQ(c.count, 0);
  const std::string empty = CalculatorMenuText(c);
  // cp gives one byte per character, so 11 is the length of this ending.
  EXPECT_EQ(empty.substr(empty.size() - 11), cp("#Tausche \\─"));
  run("I");
  EXPECT_EQ(c.count, 1);
  EXPECT_EQ(CalculatorMenuText(c), empty + cp("\\  0.000000000E+00 "));
}

TEST_F(Calc, ThreeTimesFour) {
  run("I");
  c.s[1] = 3;  // "3" typed
  // U lifts the 3 into S[2] and leaves S[1] free for the 4; the product then ends in S[1] and the
  // count falls from 2 to 1.
  run("U");
  c.s[1] = 4;  // "4" typed
  run("*");
  EXPECT_EQ(c.s[1], 12);
  EXPECT_EQ(c.count, 1);
}

TEST_F(Calc, StackLimits) {
  run("I");
  // Nine pushes raise the count from 1 to 10. The 7.0 put into the top register next would be lost
  // if one more push shifted the stack.
  for (int k = 1; k < 10; ++k) run("U");
  EXPECT_EQ(c.count, 10);
  c.s[10] = 7.0;
  run("U");  // full: nothing
  EXPECT_EQ(c.count, 10);
  EXPECT_EQ(c.s[10], 7.0);
  run("I");
  c.s[1] = 5.0;
  run("O");  // one register: nothing
  EXPECT_EQ(c.count, 1);
  EXPECT_EQ(c.s[1], 5.0);
}

TEST_F(Calc, Commands) {
  struct Case {
    const char* what;
    double x, y;  // S[1], S[2] with two registers shown
    std::string commands;
    double s1;
    int count;
  } const cases[] = {
      {"plus", 2, 5, "+", 7, 1},
      {"minus takes S[1] from S[2]", 2, 5, "-", 3, 1},
      {"divide", 2, 5, "/", 2.5, 1},
      {"divide by zero does nothing", 0, 5, "/", 0, 2},
      {"square", -3, 0, std::string(1, kSquare), 9, 2},
      {"root", 16, 0, std::string(1, kRoot), 4, 2},
      {"root of a negative number does nothing", -4, 0, std::string(1, kRoot), -4, 2},
      {"negate", 2, 0, std::string(1, kNegate), -2, 2},
      {"exchange", 2, 5, "T", 5, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Clears what the previous case left; the count is then set by hand, which makes S[2] a shown
    // register without a push.
    InitCalculator();
    c.count = 2;
    c.s[1] = k.x;
    c.s[2] = k.y;
    run(k.commands);
    EXPECT_EQ(c.s[1], k.s1);
    EXPECT_EQ(c.count, k.count);
  }
  EXPECT_FALSE(CalculatorCommand(c, 'Q'));
}

TEST_F(Calc, WithOneRegisterTheResultStaysInTheSecond) {
  run("I");
  c.s[1] = 2;
  c.s[2] = 3;
  // With one register shown nothing drops: 2 + 3 = 5 stays in S[2] and S[1] keeps its 2.
  run("+");
  EXPECT_EQ(c.s[1], 2);
  EXPECT_EQ(c.s[2], 5);
}

TEST_F(Calc, CursorCellInEachValueMode) {
  loadRows({{0.3, -0.5, 0.4}});
  AnalysisSet& s = analysisSet();
  s.display.curAxis = 2;
  // For the loading -0.5 under the cursor, mode 1 gives the value, 2 its square, 3 the square with
  // the loading's sign, and 4 the sum of squares from axis 1 to the cursor, 0.09 + 0.25. The 0.4
  // on axis 3 lies past the cursor and does not count.
  const std::pair<int, double> modes[] = {{1, -0.5}, {2, 0.25}, {3, -0.25}, {4, 0.09 + 0.25}};
  for (auto [mode, expected] : modes) {
    s.display.valueMode = mode;
    EXPECT_DOUBLE_EQ(CursorCellForCalculator(), expected) << mode;
  }
  setMarks(s.axisMarks, "010");
  EXPECT_DOUBLE_EQ(CursorCellForCalculator(), 0.25);  // mode 4, earlier axis unmarked
  // Axis 1 is marked again, yet its 0.09 is not added, because the cursor's own axis is unmarked.
  setMarks(s.axisMarks, "101");
  EXPECT_DOUBLE_EQ(CursorCellForCalculator(), 0.25);  // cursor axis unmarked: t² alone
}

TEST_F(Calc, ToMatrixThenFromMatrix) {
  loadRows({{0.3, -0.5}});
  AnalysisSet& s = analysisSet();
  // Cleared first, so that the check below proves that storing a value sets it.
  s.sumsDirty = false;
  StoreCalculatorValue(0.123456789);
  EXPECT_EQ(s.loadings[1][1], 0.123456789);
  EXPECT_TRUE(s.sumsDirty);
  EXPECT_EQ(CursorCellForCalculator(), 0.123456789);
}

// ---- complex arithmetic -------------------------------------------------------------------

TEST(ComplexArithmetic, Operations) {
  ComplexNumber a{1, 2};
  ComplexAdd(a, {3, -1});
  EXPECT_EQ(a.re, 4);
  EXPECT_EQ(a.im, 1);
  ComplexSubtract(a, {1, 1});
  EXPECT_EQ(a.re, 3);
  EXPECT_EQ(a.im, 0);
  a = {1, 2};
  ComplexMultiply(a, {3, 4});  // (1+2i)(3+4i) = −5 + 10i
  EXPECT_EQ(a.re, -5);
  EXPECT_EQ(a.im, 10);
  // Undoes the product: (−5 + 10i)(3 − 4i) / 25 = (25 + 50i) / 25 = 1 + 2i. A zero divisor is
  // refused below and leaves a as it was.
  ASSERT_TRUE(ComplexDivide(a, {3, 4}));
  EXPECT_NEAR(a.re, 1, 1e-15);
  EXPECT_NEAR(a.im, 2, 1e-15);
  EXPECT_FALSE(ComplexDivide(a, {0, 0}));
  EXPECT_NEAR(a.re, 1, 1e-15);
}

TEST(ComplexArithmetic, RealPowers) {
  struct Case {
    ComplexNumber a;
    double p;
    ComplexNumber expected;
  } const cases[] = {
      {{-1, 0}, 0.5, {0, 1}},             // φ = π for ar < 0, ai ≥ 0
      {{-1, -1e-300}, 0.5, {0, -1}},      // φ = −π just below the axis
      {{0, 4}, 0.5, {std::sqrt(2.0), std::sqrt(2.0)}},
      {{0, -4}, 0.5, {std::sqrt(2.0), -std::sqrt(2.0)}},
      {{2, 0}, 3, {8, 0}},
      {{1, 1}, 2, {0, 2}},
  };
  for (const Case& c : cases) {
    ComplexNumber a = c.a;
    // The modulus is raised to p and the angle multiplied by it: 4i has modulus 4 and angle 90°,
    // so its root has modulus 2 at 45°, which is √2 + √2i.
    ASSERT_TRUE(ComplexRealPower(a, c.p));
    EXPECT_NEAR(a.re, c.expected.re, 1e-14) << c.a.re << "," << c.a.im;
    EXPECT_NEAR(a.im, c.expected.im, 1e-14) << c.a.re << "," << c.a.im;
  }
  ComplexNumber zero{};
  EXPECT_FALSE(ComplexRealPower(zero, 0.5));
}

class ComplexTestRun : public MatrixFixture {};

TEST_F(ComplexTestRun, FactorGivesLTimesLTransposed) {
  loadRows({{0.9, 0.2, 0.1}, {0.3, 0.8, 0.4}, {0.2, 0.1, 0.7}});
  ComplexMatrix m(3), original(3);
  FillComplexTestMatrix(m);
  original = m;
  // The fill applies 2u² − 1 twice to a loading. Element (2, 1) reads axis 2 of variable 1, here
  // 0.2, which gives −0.92 and then 0.6928.
  auto t = [](double u) { return 2 * u * u - 1; };
  EXPECT_EQ(original.at(2, 1).re, t(t(analysisSet().loadings[2][1])));
  FactorComplexMatrix(m, [](const char*) { FAIL(); });
  for (int r = 1; r <= 3; ++r) {
    for (int k = 1; k <= 3; ++k) {
      if (k > r) {
        EXPECT_EQ(m.at(r, k).re, 0.0);
        EXPECT_EQ(m.at(r, k).im, 0.0);
      }
      // The second factor is transposed but not conjugated, so the sum is the plain product L·Lᵀ
      // even where elements are complex.
      ComplexNumber sum{};
      for (int j = 1; j <= 3; ++j) {
        ComplexNumber p = m.at(r, j);
        ComplexMultiply(p, m.at(k, j));
        ComplexAdd(sum, p);
      }
      // M is not symmetric; the factor reproduces its lower triangle.
      if (k <= r) {
        EXPECT_NEAR(sum.re, original.at(r, k).re, 1e-12) << r << "," << k;
        EXPECT_NEAR(sum.im, original.at(r, k).im, 1e-12) << r << "," << k;
      }
    }
  }
}

std::vector<std::string> diagnostics;
void collect(const char* line) { diagnostics.emplace_back(line); }

TEST_F(ComplexTestRun, ZeroPivotsWriteTheDiagnosticsAndGoOn) {
  // The new matrix is all zeros, so both pivots have a zero radicand, and the one element below
  // the first pivot asks for a division by zero in between. The order of the three lines is part
  // of the check.
  ComplexMatrix m(2);
  diagnostics.clear();
  FactorComplexMatrix(m, collect);
  EXPECT_EQ(diagnostics, (std::vector<std::string>{kComplexZeroRadicand, kComplexDivideByZero, kComplexZeroRadicand}));
}

TEST_F(ComplexTestRun, RowsCombinedAndScaled) {
  ComplexMatrix m(3);
  for (int r = 1; r <= 3; ++r)
    for (int k = 1; k <= 3; ++k) m.at(r, k) = {double(10 * r + k), 1.0};
  CombineComplexRows(m);
  EXPECT_EQ(m.at(2, 1).re, 21 + 11);  // row 1 added to row 2
  EXPECT_EQ(m.at(2, 1).im, 2);
  // Row 3 is scaled by Re M[2][1] / Re M[3][1] after row 1 has been added to row 2, hence 21 + 11
  // = 32 over 31, not 21 over 31.
  const double g = 32.0 / 31.0;
  EXPECT_DOUBLE_EQ(m.at(3, 2).re, 32 * g);
  EXPECT_DOUBLE_EQ(m.at(3, 2).im, g);
  // The imaginary part is left at 5 to show that the real part alone decides whether the row is
  // scaled.
  m.at(3, 1) = {0.0, 5.0};
  const ComplexNumber before = m.at(3, 3);
  CombineComplexRows(m);  // Re M[3][1] = 0: no scaling
  EXPECT_EQ(m.at(3, 3).re, before.re);
}

TEST_F(ComplexTestRun, RowText) {
  ComplexMatrix m(2);
  m.at(1, 1) = {0.5, -0.25};
  EXPECT_EQ(ComplexRowText(m, 1), "( 0.500,-0.250) ( 0.000, 0.000) ");
}

TEST_F(ComplexTestRun, RefusedWithFewerAxesThanVariables) {
  loadRows({{0.5, 0.5}, {0.1, 0.2}, {0.3, 0.3}});
  ComplexTest();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Verweigert"), std::string::npos);
}

TEST_F(ComplexTestRun, PrintsOnAClearedScreenAndRestoresIt) {
  loadRows({{0.9, 0.2}, {0.3, 0.8}});
  platform::screen().setCell(10, 10, 0x1741);
  ComplexTest();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(platform::screen().cell(10, 10), 0x1741);
}

}  // namespace
}  // namespace zk
