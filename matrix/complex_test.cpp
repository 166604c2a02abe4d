// Complex arithmetic and the complex test computation; see complex_test.h.
#include "matrix/complex_test.h"

#include <cmath>
#include <numbers>

#include "matrix/number_text.h"
#include "tui/stacks.h"
#include "platform/cp437.h"
#include "tui/screen.h"
#include "dataset/analysis_set.h"
#include "tui/messages.h"

namespace zk {

// Runs a small complex-number computation on the loadings and prints it. ComplexTest checks the
// dimensions, fills a square matrix from the loadings, factors it in place, prints it, combines
// its rows and prints it again. The arithmetic works in place on the first operand, and its
// degenerate cases come back as false, which the factorisation turns into diagnostic lines while
// it carries on. Those lines reach the screen through a file-wide console pointer that is set just
// for the duration of the run.
void ComplexAdd(ComplexNumber& a, ComplexNumber b) {
  a.re += b.re;
  a.im += b.im;
}

void ComplexSubtract(ComplexNumber& a, ComplexNumber b) {
  a.re -= b.re;
  a.im -= b.im;
}

void ComplexMultiply(ComplexNumber& a, ComplexNumber b) {
  // The new real part waits in a local because the imaginary part still needs the old a.re.
  const double re = a.re * b.re - a.im * b.im;
  a.im = a.re * b.im + b.re * a.im;
  a.re = re;
}

bool ComplexDivide(ComplexNumber& a, ComplexNumber b) {
  const double d = b.re * b.re + b.im * b.im;
  // Written as a negated comparison so that a NaN divisor is refused as well.
  if (!(d > 0.0)) return false;
  const double re = (b.re * a.re + b.im * a.im) / d;
  a.im = (-b.im * a.re + b.re * a.im) / d;
  a.re = re;
  return true;
}

bool ComplexRealPower(ComplexNumber& a, double p) {
  const double r = std::sqrt(a.re * a.re + a.im * a.im);
  // The logarithm below has no finite value for a zero modulus.
  if (r == 0.0) return false;
  double phi = 0.0;
  if (a.re == 0.0) {
    phi = a.im > 0.0 ? std::numbers::pi / 2.0 : -std::numbers::pi / 2.0;
  } else {
    phi = std::atan(a.im / a.re);
    // The arctangent covers just the right half-plane, so a negative real part needs half a turn
    // more. For −1 + i it gives −45°, corrected to 135°.
    if (a.re < 0.0) phi += a.im >= 0.0 ? std::numbers::pi : -std::numbers::pi;
  }
  const double rp = std::exp(p * std::log(r));
  a.re = rp * std::cos(p * phi);
  a.im = rp * std::sin(p * phi);
  return true;
}

void FillComplexTestMatrix(ComplexMatrix& m) {
  const AnalysisSet& s = analysisSet();
  auto t = [](double u) { return 2.0 * u * u - 1.0; };
  // Reads loadings up to [n][n], so the caller must ensure at least n axes and n variables.
  for (int r = 1; r <= m.order(); ++r)
    for (int k = 1; k <= m.order(); ++k) m.at(r, k) = ComplexNumber{t(t(s.loadings[r][k])), 0.0};
}

void FactorComplexMatrix(ComplexMatrix& m, DiagnosticLine line) {
  const int n = m.order();
  for (int i = 1; i <= n; ++i) {
    // A negative pivot is no obstacle here: −4 becomes 2i. A zero pivot stays 0, and the divisions
    // of its column are then reported and skipped.
    if (!ComplexRealPower(m.at(i, i), 0.5)) line(kComplexZeroRadicand);
    const ComplexNumber p = m.at(i, i);
    for (int j = i + 1; j <= n; ++j) {
      if (!ComplexDivide(m.at(j, i), p)) line(kComplexDivideByZero);
      // The upper element is overwritten by its lower counterpart, so the result depends on the
      // lower triangle alone. The copy serves as the transposed factor in the update below.
      m.at(i, j) = m.at(j, i);
    }
    for (int k = i + 1; k <= n; ++k) {
      for (int l = i + 1; l <= n; ++l) {
        ComplexNumber product = m.at(k, i);
        ComplexMultiply(product, m.at(i, l));
        ComplexSubtract(m.at(k, l), product);
      }
    }
    // The copied row can be cleared only now, after the update has used it.
    for (int j = i + 1; j <= n; ++j) m.at(i, j) = ComplexNumber{};
  }
}

void CombineComplexRows(ComplexMatrix& m) {
  const int n = m.order();
  if (n < 2) return;
  for (int i = 1; i <= n - 2; ++i)
    for (int k = 1; k <= n; ++k) ComplexAdd(m.at(n - 1, k), m.at(i, k));
  const double denominator = m.at(n, 1).re;
  if (denominator == 0.0) return;
  // Taken after the rows were added up, and before row n changes. If the first elements of three
  // rows are 2, 1 and 6, row 2 becomes 3, g is 0.5 and row 3 then starts with 3 as well.
  const ComplexNumber g{m.at(n - 1, 1).re / denominator, 0.0};
  for (int k = 1; k <= n; ++k) ComplexMultiply(m.at(n, k), g);
}

std::string ComplexRowText(const ComplexMatrix& m, int r) {
  std::string text;
  for (int k = 1; k <= m.order(); ++k)
    text += "(" + FormatFixed(m.at(r, k).re, 6, 3) + "," + FormatFixed(m.at(r, k).im, 6, 3) + ") ";
  return text;
}

namespace {

// A console on the cleared screen: text goes on from the cursor, wraps at column 80 and scrolls
// up at the bottom, as plain console output does, so that the last rows stay in view.
class ScreenConsole {
 public:
  ScreenConsole() {
    tui::SetTextAttr(0x07);
    tui::ClrScr();
  }
  void write(std::string_view text) {
    for (char c : text) put(c);
  }
  void newLine() {
    int line = tui::WhereY() + 1;
    if (line > tui::screenLines()) {
      scroll();
      line = tui::screenLines();
    }
    tui::GotoXY(1, line);
    column_ = 1;
  }

 private:
  void put(char c) {
    // Wrapping waits for the next character. Five elements of 16 characters fill exactly 80
    // columns, and the following newLine then leaves no blank row.
    if (column_ > tui::kScreenColumns) newLine();
    tui::PutCell(tui::WhereY(), column_, static_cast<std::uint16_t>(0x0700 | static_cast<unsigned char>(c)));
    ++column_;
    if (column_ <= tui::kScreenColumns) tui::GotoXY(column_, tui::WhereY());
  }
  void scroll() {
    const int lines = tui::screenLines();
    // Goes from top to bottom, so each row is read before it is overwritten.
    for (int line = 2; line <= lines; ++line)
      for (int c = 1; c <= tui::kScreenColumns; ++c) tui::PutCell(line - 1, c, tui::GetCell(line, c));
    for (int c = 1; c <= tui::kScreenColumns; ++c) tui::PutCell(lines, c, 0x0720);
  }
  int column_ = 1;
};

// DiagnosticLine is a plain function pointer without context, so the callback finds its console
// here.
ScreenConsole* activeConsole = nullptr;

void consoleLine(const char* text) {
  if (!activeConsole) return;
  activeConsole->newLine();
  activeConsole->write(text);
}

void printMatrix(ScreenConsole& console, const ComplexMatrix& m) {
  for (int r = 1; r <= m.order(); ++r) {
    console.write(ComplexRowText(m, r));
    console.newLine();
  }
}

}  // namespace

void ComplexTest() {
  const AnalysisSet& s = analysisSet();
  const int n = s.varCount;
  if (n < 1) return;
  if (s.axisCount < n) {
    tui::ShowNote(cp(" Komplex-Test \\ Verweigert - es gibt weniger Achsen \\ als Variablen. "));
    return;
  }
  // Must come before the console is built, because its constructor clears the screen.
  tui::PushScreen();
  {
    ScreenConsole console;
    activeConsole = &console;
    ComplexMatrix m(n);
    FillComplexTestMatrix(m);
    FactorComplexMatrix(m, consoleLine);
    printMatrix(console, m);
    CombineComplexRows(m);
    console.newLine();
    printMatrix(console, m);
    // The console ends with this block, so the pointer must not outlive it.
    activeConsole = nullptr;
  }
  tui::WaitEnter();
  tui::PopScreen();
}

}  // namespace zk
