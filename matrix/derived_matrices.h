// The derived matrices of the marked part of the live set: what each is called, its shape, how
// its rows are named, when it is refused, and the computation itself from the display values.
// Running one as a sub-analysis (screen, enter, nested main loop, leave) is sub_analysis.*.
#pragma once

#include <string>

#include "dataset/matrix_store.h"

namespace zk {

enum class DerivedKind {
  Standard,       // "Kompon.": the marked block, n axes × m variables
  Transposed,     // "Transp.": the axes as rows
  Correlations,   // reproduced correlations of the marked variables
  Covariances,    // reproduced covariances (communalities on the diagonal)
  Distances,      // Euclidean distances of the variable points
  SpaceSine,      // sine of the angle between two variables
  SpaceArcus,     // angle folded into 0°..90°, scaled to 0..1, signed like the scalar product
  Oblique,        // "Schiefwinkl.": pattern with the first n marked variables as markers
  LoadingsFromR,  // the square marked block read as R and factored
  CommonFactors,  // "CFA-Typ": one-factor estimate of three variables, then factored
  Lambda,         // scalar products of the marked axes
  Quarti,         // Quartimax gradients of the axis pairs
  Okto,           // Oktomax gradients of the axis pairs
};

// How the rows of the sub-set are named.
enum class RowNaming {
  MarkedVariables,  // the parent's marked variables in order
  AllVariables,     // every parent variable in its place
  MarkedAxes,       // "Fakt" + axis number, labelled "Faktor " + axis number
};

// The hot key of the "Subprozeß" menu for each kind ("S", "T", "R", "C", "D", "I", "A", "X",
// "L", "F", "H", "Q"); Okto has none. False for any other key.
bool DerivedKindForKey(char key, DerivedKind& kind);
// The title of the sub-set, CP437 (at most 30 characters).
std::string DerivedTitle(DerivedKind kind);
RowNaming DerivedRowNaming(DerivedKind kind);
// True for the kinds whose matrix is read as a correlation matrix and factored into loadings.
bool DerivedIsFactored(DerivedKind kind);

// The matrix of a kind built from the marked lists of the live set (BuildMarkedLists must have
// returned true). On success m holds `axisCount` vectors of `varCount` reals and `note` may
// hold a note to show before the sub-analysis (values substituted by 0). On refusal false,
// m empty, and `note` the refusal note. For the factored kinds the matrix is the square one to
// factor.
struct DerivedMatrix {
  Matrix m;
  int axisCount = 0;
  int varCount = 0;
  std::string note;
};
bool BuildDerivedMatrix(DerivedKind kind, DerivedMatrix& out);

}  // namespace zk
