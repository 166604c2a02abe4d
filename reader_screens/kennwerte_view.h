// The "Kennwerte" debug display of a pair load: a one-line menu over the intermediate matrices
// (Σ(X*Y), (ΣX*ΣY)/N, their difference, the correlations), each shown as a scrollable table
// with its title on the last line. The pair and table loads call it with the debug option; the
// interactive matrix view can take it over through setKennwerteDisplay.
#pragma once

#include <functional>
#include <string>

#include "input/case_sums.h"
#include "dataset/analysis_set.h"

namespace zk::input {

struct KennwerteData {
  int varCount = 0;
  const VarArray<VarName>* names = nullptr;
  const CaseSums* sums = nullptr;
  const Matrix* corrMatrix = nullptr;
};

// Which matrix a key of the one-line menu shows, and its value in cell (i, j).
enum class KennwerteMatrix { None, Correlation, ProductOfSums, SumOfProducts, CoDeviation };
double KennwerteValue(const KennwerteData& data, KennwerteMatrix which, int i, int j);
std::string KennwerteTitle(KennwerteMatrix which);  // CP437

// Runs the display until ESC or Backspace; the screen is put back afterwards.
void ShowKennwerte(const KennwerteData& data);

// Replaces the built-in display (an empty function brings it back).
using KennwerteDisplay = std::function<void(const KennwerteData&)>;
void setKennwerteDisplay(KennwerteDisplay display);

}  // namespace zk::input
