// The Varimax and Quartimax criterion values of the marked part (marked variables × marked
// axes, each loading weighted as the rotations see it), for the journal's before/after values
// and the live display while turning by hand.
#pragma once

#include <cstdint>

#include "dataset/analysis_set.h"

namespace zk {

struct CriterionValues {
  double varimax = 0.0;    // Σ over marked axes of Σx⁴ − (Σx²)²/n, n marked variables (raw Varimax)
  double quartimax = 0.0;  // Σ over marked axes and variables of x⁴
};

// What the criteria read besides the columns; arrays indexed 1..count.
struct CriterionPart {
  int varCount = 0, axisCount = 0;
  const std::uint8_t* varMarks = nullptr;
  const std::uint8_t* axisMarks = nullptr;
  const double* stdDevs = nullptr;      // used when sdWeight
  const double* normFactors = nullptr;  // used when kaiserWeight
  bool sdWeight = false, kaiserWeight = false;
};

// column(a) gives axis a's loadings as a 1-based array.
template <typename ColumnOf>
CriterionValues MarkedCriteria(const CriterionPart& p, ColumnOf column) {
  CriterionValues c;
  int n = 0;
  for (int v = 1; v <= p.varCount; ++v) n += p.varMarks[v] == 1;
  if (n == 0) return c;
  for (int a = 1; a <= p.axisCount; ++a) {
    if (p.axisMarks[a] != 1) continue;
    const double* x = column(a);
    if (!x) continue;
    double s2 = 0.0, s4 = 0.0;
    for (int v = 1; v <= p.varCount; ++v) {
      if (p.varMarks[v] != 1) continue;
      double e = x[v];
      if (p.sdWeight) e *= p.stdDevs[v];
      if (p.kaiserWeight) e *= p.normFactors[v];
      const double e2 = e * e;
      s2 += e2;
      s4 += e2 * e2;
    }
    c.quartimax += s4;
    c.varimax += s4 - s2 * s2 / n;
  }
  return c;
}

// A set's counts, marks and rotation weights (rotSdLength, rotKaiser).
CriterionPart CriterionPartOf(const AnalysisSet& s);
// The values of a set.
CriterionValues CriteriaOf(const AnalysisSet& s);
// The same of the live set, for the screens (live_run.cpp).
CriterionPart LiveCriterionPart();
CriterionValues LiveCriteria();

}  // namespace zk
