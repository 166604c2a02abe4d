// The ten-register stack calculator of the matrix view (F9): its registers, kept for the run,
// the commands on them, the exchange with the cursor cell, and the menu window that runs it.
// The complex test computation, the view's other numeric tool, is complex_test.*.
#pragma once

#include <array>
#include <string>

namespace zk {

struct CalculatorState {
  std::array<double, 11> s{};  // S[1..10]; S[1] is the working register "X"
  int count = 0;               // registers shown, 0..10
  bool cursorPending = false;  // following the matrix cursor
};
CalculatorState& calculatorState();
void InitCalculator();

// Command characters as the menu returns them (CP437): I, *, /, ² (0xFD), √ (0xFB), +, -,
// ± (0xF1), U (Push), O (Pop), T (Tausche). Two-operand commands combine S[2] and S[1], then
// pop. "/" by 0 and "√" of a negative number do nothing. False for any other character.
bool CalculatorCommand(CalculatorState& c, char command);

// "von Matrix": the cursor cell in the table's value mode (1 t, 2 t², 3 t·|t|, 4 the cumulative
// square over the marked axes up to a marked cursor axis, else t²).
double CursorCellForCalculator();
// "zu Matrix": the loading of the cursor cell := x; sums and norm factors dirty.
void StoreCalculatorValue(double x);

// The calculator menu text with one line per shown register.
std::string CalculatorMenuText(const CalculatorState& c);

// F9: the calculator window at line 2 beside the cursor cell, until ESC or Backspace. In cursor
// mode a cursor key closes it for the moment and queues that key and F9 for the view, so the
// cursor moves and the calculator opens again at once.
void Calculator();

}  // namespace zk
