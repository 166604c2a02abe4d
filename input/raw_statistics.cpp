// Standard deviations and correlations from the case sums; see raw_statistics.h.
#include "input/raw_statistics.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/cp437.h"
#include "platform/text.h"

namespace zk::input {

namespace {
// Stores the variable's index and hands back the status, so a caller can fail in one return;
// StatsFailureText later reads the index to name the variable.
StatsStatus notFinite(RawLoad& load, int var) {
  load.nonFiniteVar = var;
  return StatsStatus::NotFinite;
}

// A product of two deviation sums that overflows or underflows a double; its root is then
// taken root by root (very large or very small values would otherwise correlate as 0).
bool outOfRange(double product, double a, double b) {
  return !std::isfinite(product) || (product == 0 && a != 0 && b != 0);
}
}  // namespace

double NotedSqrt(double x, std::string& note) {
  if (x < 0) {
    if (note.empty()) note = "sqrt of nev. value";
    return 0.0;
  }
  return std::sqrt(x);
}

double NotedDivide(double a, double b, std::string& note) {
  // The cutoff applies to the magnitude, so a tiny divisor of either sign counts as zero.
  if (std::fabs(b) < 1e-32) {
    if (note.empty()) note = "div by 0";
    return 0.0;
  }
  return a / b;
}

std::string StatsFailureText(StatsStatus status, const RawLoad& load) {
  switch (status) {
    case StatsStatus::NotFinite:
      // The clamp keeps the lookup inside 1..kMaxVars even if no variable was recorded.
      return cp("Variable ") + Verbatim(load.varNames[std::clamp(load.nonFiniteVar, 1, kMaxVars)].str()) +
             cp(": Werte zu groß, \\ Summen und Kennwerte sind nicht endlich. \\ Die Daten werden nicht übernommen. ");
    case StatsStatus::Ok: return "";
    case StatsStatus::NoCase: return cp("Kein vollständiger Fall in den Daten. ");
    case StatsStatus::OneCase:
      return cp("Nur ein vollständiger Fall: \\ Standardabweichungen und Korrelationen \\ brauchen mindestens zwei. ");
    case StatsStatus::OutOfMemory: return cp("Nicht genügend Speicher für die Korrelationsmatrix! ");
  }
  return "";
}

StatsStatus ComputeStatistics(const CaseSums& sums, bool covariance, CellRule rule, RawLoad& load) {
  const std::int64_t n = sums.count();
  // These two exits come before anything in load is written, and they keep nd - 1 below from being
  // zero.
  if (n == 0) return StatsStatus::NoCase;
  if (n == 1) return StatsStatus::OneCase;
  const int p = sums.varCount();
  const double nd = static_cast<double>(n);

  VarArray<double> devSq{};
  for (int i = 1; i <= p; ++i) {
    // Kept for the matrix loop, which needs the raw sums of squares and not the standard
    // deviations.
    devSq[i] = sums.coDeviation(i, i);
    // An overflowed sum would turn the whole analysis into NaN.
    if (!std::isfinite(sums.sumDev(i)) || !std::isfinite(devSq[i])) return notFinite(load, i);
    // A remainder below zero can only be rounding: the variable is constant.
    load.stdDevs[i] = devSq[i] > 0 ? std::sqrt(devSq[i] / (nd - 1)) : 0.0;
  }
  load.validCases = n;
  load.caseFingerprint = sums.fingerprint();

  bool allocated = false;
  {
    ClearMatrix(load.corrMatrix);
    allocated = true;
    // Stops at the first row that cannot be allocated; the rows obtained before it are given up
    // below.
    for (int k = 1; k <= p && allocated; ++k) allocated = load.corrMatrix.allocSlot(k, p);
  }
  if (!allocated) {
    ClearMatrix(load.corrMatrix);
    return StatsStatus::OutOfMemory;
  }

  for (int i = 1; i <= p; ++i) {
    double* row = load.corrMatrix[i];
    for (int j = 1; j <= p; ++j) {
      const double coDev = sums.coDeviation(i, j);
      // Covariances ignore the cell rule. With 4 cases and a co-deviation of 12 the cell is 12 / 3
      // = 4.
      if (covariance) {
        row[j] = coDev / (nd - 1);
        continue;
      }
      const double product = devSq[i] * devSq[j];
      // With both sums at 1e200 the product is infinite, but the roots multiply to 1e100 * 1e100 =
      // 1e200, which still fits.
      if (outOfRange(product, devSq[i], devSq[j])) {
        row[j] = coDev / (std::sqrt(std::fabs(devSq[i])) * std::sqrt(std::fabs(devSq[j])));
      } else if (product == 0) {
        // Underflow was caught above, so a zero here means that a variable is constant; even its
        // diagonal cell becomes 0.
        row[j] = 0.0;
      } else if (rule == CellRule::Plain) {
        // Sums 4 and 9 with co-deviation 3 give 3 / √36 = 0.5.
        row[j] = coDev / std::sqrt(std::fabs(product));
      } else {
        // A fresh note for each cell. A negative product makes NotedSqrt note it and return 0;
        // NotedDivide then returns 0 and leaves that first note in place.
        std::string note;
        row[j] = NotedDivide(coDev, NotedSqrt(product, note), note);
        if (!note.empty())
          load.cellNotes.push_back("+++" + note + " (" + std::to_string(i) + "," + std::to_string(j) + ")");
      }
      // The co-deviation itself can overflow although both sums of squares are finite. The row's
      // variable is reported.
      if (!std::isfinite(row[j])) {
        FreeMatrix(load.corrMatrix, p);
        return notFinite(load, i);
      }
    }
  }
  return StatsStatus::Ok;
}

}  // namespace zk::input
