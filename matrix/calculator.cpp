// The calculator's registers and commands and its exchange with the matrix; see calculator.h.
// The window loop is calculator_window.cpp.
#include "matrix/calculator.h"

#include <cmath>

#include "matrix/number_text.h"
#include "platform/cp437.h"
#include "dataset/analysis_set.h"
#include "dataset/axis_frame.h"

namespace zk {

namespace {

// Keeps up to ten numbers on a stack and turns menu characters into operations on it, with
// register 1 as the working value. Two-operand commands leave their result in register 2 and then
// pop, which moves it into register 1. Reading the cursor cell goes through the display's value
// mode, while storing writes straight into the loadings and marks sums and norms as stale. One
// static state is shared by all callers until InitCalculator resets it.
constexpr char kSquare = '\xFD', kRoot = '\xFB', kNegate = '\xF1';

void push(CalculatorState& c) {
  if (c.count >= 10) return;
  // Copying from the deepest register upwards keeps values from being overwritten too early.
  // Register 1 stays, so it is duplicated: (5, 3) becomes (5, 5, 3).
  for (int k = c.count; k >= 1; --k) c.s[k + 1] = c.s[k];
  ++c.count;
}

void pop(CalculatorState& c) {
  // The last remaining register is not dropped.
  if (c.count < 2) return;
  for (int k = 2; k <= c.count; ++k) c.s[k - 1] = c.s[k];
  c.s[c.count] = 0.0;
  --c.count;
}

}  // namespace

CalculatorState& calculatorState() {
  static CalculatorState state;
  return state;
}
void InitCalculator() { calculatorState() = CalculatorState{}; }

bool CalculatorCommand(CalculatorState& c, char command) {
  double* s = c.s.data();
  switch (command) {
    case 'I':
      c.count = 1;
      c.s.fill(0.0);
      return true;
    case '*': s[2] = s[2] * s[1]; pop(c); return true;
    case '/':
      // With a zero divisor the pop is skipped too, so both operands stay.
      if (s[1] != 0.0) {
        s[2] = s[2] / s[1];
        pop(c);
      }
      return true;
    case kSquare: s[1] = s[1] * s[1]; return true;
    case kRoot:
      if (s[1] >= 0.0) s[1] = std::sqrt(s[1]);
      return true;
    case '+': s[2] = s[2] + s[1]; pop(c); return true;
    case '-': s[2] = s[2] - s[1]; pop(c); return true;
    case kNegate: s[1] = -s[1]; return true;
    case 'U': push(c); return true;
    case 'O': pop(c); return true;
    case 'T': std::swap(s[1], s[2]); return true;
    default: return false;
  }
}

double CursorCellForCalculator() {
  const AnalysisSet& s = analysisSet();
  const int axis = s.display.curAxis, v = s.display.curVar;
  const double t = s.loadings[axis][v];
  switch (s.display.valueMode) {
    case 2: return t * t;
    case 3: return t * std::fabs(t);
    case 4: {
      double sum = t * t;
      // With axes 1 and 3 marked, the cursor on axis 3 and loadings 0.6, 0.5, 0.3, this gives 0.09
      // + 0.36 = 0.45.
      if (s.axisMarks[axis] == 1)
        for (int a = 1; a < axis; ++a)
          if (s.axisMarks[a] == 1) sum += s.loadings[a][v] * s.loadings[a][v];
      return sum;
    }
    default: return t;
  }
}

void StoreCalculatorValue(double x) {
  AnalysisSet& s = analysisSet();
  s.loadings[s.display.curAxis][s.display.curVar] = x;
  FrameBreak();
  s.display.redraw = true;
  s.sumsDirty = true;
  s.normDirty = true;
}

std::string CalculatorMenuText(const CalculatorState& c) {
  std::string text = cp("Calc \\ #Initialisieren  \\─\\ #von #zu Matrix \\ #Eingeben  #Cursor \\─");
  text += cp("\\ #*   #/   #²   #√  \\ #+   #-   #±   \\─\\ P#ush P#op #Tausche \\─\\ ");
  for (int k = 1; k <= c.count; ++k) text += FormatExp(c.s[k], 16) + " \\ ";
  // Cuts the separator and blank after the last entry, so no empty line follows.
  text.resize(text.size() - 2);
  return text;
}

}  // namespace zk
