// Communality split-off and the space-angle transforms: cyclic triangulation, proportional
// communalities with their prompt, equal communalities in four phases, the CFA entry, and the
// doubling and halving of the angles to the first marked variable. They build on the plane
// rotation (rotation_frame.h), the sweep engine (sweep.h) and EqualiseAxisLength (geometric.h), and
// insert axes through the data set's InsertAxis.
#pragma once

#include "dataset/analysis_set.h"

namespace zk::numerics {

// Triangular elimination of the marked variables in the cyclic order t, t+1, …, m, 1, …, t−1:
// the r-th of that order keeps loadings on the first r marked axes only (up to position n when
// allAxes, else up to min(m, n)).
void CyclicTriangulate(AnalysisSet& s, int t, bool allAxes);
// Rotates variable v's loadings on the marked axes at positions from+1..to into the axis at
// position from.
void GivensInto(AnalysisSet& s, int v, int from, int to);

// "Proportional multiple r²": asks for the variables per factor and splits off specific axes.
void ProportionalCommunalities(AnalysisSet& s);
void ProportionalCommunalitiesBody(AnalysisSet& s);  // inside its window
// "Gleich": principal axes, sort, shorten the leading axes to equal length, triangulate them.
void EqualCommunalities(AnalysisSet& s);
void EqualCommunalitiesBody(AnalysisSet& s);  // opens its four windows itself
// "CFA (Kommunalität nach PC-Faktoren)": says that it is not implemented.
void CfaCommunalities(AnalysisSet& s);
void CfaBody(AnalysisSet& s);
// "Verdoppele alle Raumwinkel" and "Raumwinkel wieder halbieren".
void DoubleSpaceAngles(AnalysisSet& s);
void HalveSpaceAngles(AnalysisSet& s);
void DoubleSpaceAnglesBody(AnalysisSet& s);
void HalveSpaceAnglesBody(AnalysisSet& s);

}  // namespace zk::numerics
