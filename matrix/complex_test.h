// The complex test computation of the matrix view (F3): a small complex arithmetic on pairs of
// reals, the complex matrix built from the square top-left block of the loadings (cos 4θ of
// each loading read as cos θ), its symmetric factorisation M = L·Lᵀ, and the printout on a
// cleared screen. The calculator, the view's other numeric tool, is calculator*.
#pragma once

#include <string>
#include <vector>

namespace zk {

struct ComplexNumber {
  double re = 0.0, im = 0.0;
};

// The operations change a in place. Divide and RealPower leave a unchanged and return false in
// their degenerate cases (b = 0; a = 0), where the caller writes the diagnostic line.
void ComplexAdd(ComplexNumber& a, ComplexNumber b);
void ComplexSubtract(ComplexNumber& a, ComplexNumber b);
void ComplexMultiply(ComplexNumber& a, ComplexNumber b);
bool ComplexDivide(ComplexNumber& a, ComplexNumber b);
bool ComplexRealPower(ComplexNumber& a, double p);

// The two diagnostic lines.
inline constexpr const char* kComplexDivideByZero = "Komplx-div: Div durch 0 ignoriert";
inline constexpr const char* kComplexZeroRadicand = "Komplx-Expz: |Radikand|=0 (wird ignoriert)";

// A square complex matrix of order n, rows and columns 1..n.
class ComplexMatrix {
 public:
  explicit ComplexMatrix(int n) : n_(n), cells_(static_cast<std::size_t>(n) * n) {}
  int order() const { return n_; }
  ComplexNumber& at(int r, int k) { return cells_[static_cast<std::size_t>(r - 1) * n_ + (k - 1)]; }
  const ComplexNumber& at(int r, int k) const { return cells_[static_cast<std::size_t>(r - 1) * n_ + (k - 1)]; }

 private:
  int n_;
  std::vector<ComplexNumber> cells_;
};

// The steps of the test, each writing its diagnostic lines through `line`.
using DiagnosticLine = void (*)(const char* text);
// M[r][k] := (T(T(x)), 0) with T(u) = 2u² − 1 and x = loadings[r][k], r, k = 1..n.
void FillComplexTestMatrix(ComplexMatrix& m);
// In place: the lower-triangular L with M = L·Lᵀ (plain transpose), upper part 0.
void FactorComplexMatrix(ComplexMatrix& m, DiagnosticLine line);
// Rows 1..n−2 added to row n−1; row n scaled by Re M[n−1][1] / Re M[n][1] (skipped when the
// denominator is 0).
void CombineComplexRows(ComplexMatrix& m);
// One printed row: "(" re "," im ") " per element, both 6 wide with 3 decimals.
std::string ComplexRowText(const ComplexMatrix& m, int r);

// F3: refused with a note when there are fewer axes than variables; otherwise the printout on
// a cleared screen, the wait for Enter, and the screen restored.
void ComplexTest();

}  // namespace zk
