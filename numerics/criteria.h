// The criterion rotations: Quartimax, Oktomax, Varimax, Anti-Varimax, FaktorVarimax, equal
// loading sums and maximal correlation. Each is a criterion pair for the sweep engine (sweep.h)
// that turns a pair by a fixed fraction of the argument of a sum of complex powers; the
// commands run in the common frame of rotation_kinds.h.
#pragma once

#include "numerics/sweep.h"

namespace zk::numerics {

Criterion QuartimaxCriterion();         // −arg(Σz⁴)/4: Σ(x⁴ + y⁴) maximal
Criterion OktomaxCriterion();           // −arg(Σz⁸)/8
Criterion VarimaxCriterion();           // −arg(Σz⁴ − (Σz²)²/n)/4: raw Varimax maximal
Criterion AntiVarimaxCriterion();       // (π − arg W′)/4: the same criterion minimal
Criterion FaktorVarimaxCriterion();     // (π − arg Σ(z − z̄)²)/2
Criterion EqualLoadingSumsCriterion();  // π/4 − arg(Σz²)/2: equal sums of squares
Criterion MaxCorrelationCriterion();    // −arg(Σ g·zᵢ·z_i2)/2 over variable pairs

void QuartimaxRotation(AnalysisSet& s);
void OktomaxRotation(AnalysisSet& s);
void VarimaxRotation(AnalysisSet& s);
void FaktorVarimaxRotation(AnalysisSet& s);
void EqualLoadingSumsRotation(AnalysisSet& s);
void MaxCorrelationRotation(AnalysisSet& s);

}  // namespace zk::numerics
