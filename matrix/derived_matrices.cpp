// Computation of the derived matrices from the marked part; see derived_matrices.h.
#include "matrix/derived_matrices.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "matrix/matrix_memory.h"
#include "platform/cp437.h"
#include "dataset/analysis_set.h"

namespace zk {

namespace {

// The display values of the marked block: at(i, k) = d(markedVars[i], markedAxes[k]).
class MarkedBlock {
 public:
  // The values are read once, through the marked lists, into a flat array, so the builders can use
  // positions 1..m and 1..n without looking up the set again. Position i is the place in the
  // marked list, not the variable's own number.
  explicit MarkedBlock(const AnalysisSet& s) : m_(s.markedVarCount), n_(s.markedAxisCount) {
    values_.resize(static_cast<std::size_t>(m_) * n_);
    for (int i = 1; i <= m_; ++i)
      for (int k = 1; k <= n_; ++k)
        values_[index(i, k)] = DisplayValue(s.loadings, s.markedAxes[k], s.markedVars[i]);
  }
  int vars() const { return m_; }
  int axes() const { return n_; }
  double at(int i, int k) const { return values_[index(i, k)]; }
  // P(i, j) = Σ_k d(Vi, Ak)·d(Vj, Ak).
  double product(int i, int j) const {
    double sum = 0.0;
    for (int k = 1; k <= n_; ++k) sum += at(i, k) * at(j, k);
    return sum;
  }
  // Q(i) = P(i, i) for i = 1..m (element 0 unused).
  std::vector<double> lengthsSquared() const {
    // One element more than there are variables, so that q shares the 1-based positions of
    // product() and at().
    std::vector<double> q(m_ + 1);
    for (int i = 1; i <= m_; ++i) q[i] = product(i, i);
    return q;
  }

 private:
  // Maps the 1-based pair to a 0-based cell, variable by variable: with three marked axes, (1, 1)
  // is cell 0 and (2, 1) is cell 3.
  std::size_t index(int i, int k) const { return static_cast<std::size_t>(i - 1) * n_ + (k - 1); }
  int m_, n_;
  std::vector<double> values_;
};

// The first index of out.m runs to axisCount, the second to varCount. When this fails the builders
// return false at once and leave out.note empty, whereas a refusal fills the note.
bool allocate(DerivedMatrix& out, int axisCount, int varCount) {
  out.axisCount = axisCount;
  out.varCount = varCount;
  return AllocMatrixOrSay(out.m, axisCount, varCount);
}

// Writes both halves, so callers need only loop over j ≥ i; with i = j the same cell is written
// twice.
void setSymmetric(Matrix& m, int i, int j, double x) {
  m[i][j] = x;
  m[j][i] = x;
}

bool buildStandard(const MarkedBlock& b, DerivedMatrix& out) {
  if (!allocate(out, b.axes(), b.vars())) return false;
  for (int k = 1; k <= b.axes(); ++k)
    for (int i = 1; i <= b.vars(); ++i) out.m[k][i] = b.at(i, k);
  return true;
}

// The counts change places: here the first index of out.m runs over the marked variables and the
// second over the marked axes.
bool buildTransposed(const MarkedBlock& b, DerivedMatrix& out) {
  if (!allocate(out, b.vars(), b.axes())) return false;
  for (int i = 1; i <= b.vars(); ++i)
    for (int k = 1; k <= b.axes(); ++k) out.m[i][k] = b.at(i, k);
  return true;
}

// cp() runs over the assembled text, so both arguments must be passed in unconverted.
std::string zeroLengthNote(const char* title, const char* what) {
  return cp(std::string(" ") + title + " \\ Variablen der Länge 0: ihre " + what +
            " \\ werden 0 gesetzt. ");
}

// Each value is P(i, j) / √(Qi·Qj), the cosine between the two vectors in the marked axes. For (3,
// 4) and (4, 3), P = 24 and both Q = 25, which gives 24 / 25 = 0.96.
bool buildCorrelations(const MarkedBlock& b, DerivedMatrix& out) {
  const int m = b.vars();
  if (!allocate(out, m, m)) return false;
  const std::vector<double> q = b.lengthsSquared();
  bool substituted = false;
  for (int i = 1; i <= m; ++i) {
    for (int j = i + 1; j <= m; ++j) {
      const double denominator = q[i] * q[j];
      // A zero vector makes the denominator 0; r then stays 0 instead of becoming a division by
      // zero, and the note tells the user.
      double r = 0.0;
      if (denominator > 0.0) r = b.product(i, j) / std::sqrt(denominator);
      else substituted = true;
      setSymmetric(out.m, i, j, r);
    }
    // Set rather than computed, so even a variable of length 0 has 1 here.
    out.m[i][i] = 1.0;
  }
  if (substituted) out.note = zeroLengthNote("Korrelationen", "Korrelationen");
  return true;
}

// The plain scalar products, not divided by a number of cases or by the lengths; the diagonal
// holds the squared lengths.
bool buildCovariances(const MarkedBlock& b, DerivedMatrix& out) {
  const int m = b.vars();
  if (!allocate(out, m, m)) return false;
  for (int i = 1; i <= m; ++i)
    for (int j = i; j <= m; ++j) setSymmetric(out.m, i, j, b.product(i, j));
  return true;
}

// Euclidean distance over the marked axes only: (3, 4) and (4, 3) differ by −1 and 1, giving √2.
bool buildDistances(const MarkedBlock& b, DerivedMatrix& out) {
  const int m = b.vars();
  if (!allocate(out, m, m)) return false;
  for (int i = 1; i <= m; ++i) {
    for (int j = i + 1; j <= m; ++j) {
      double sum = 0.0;
      for (int k = 1; k <= b.axes(); ++k) {
        const double d = b.at(i, k) - b.at(j, k);
        sum += d * d;
      }
      setSymmetric(out.m, i, j, std::sqrt(sum));
    }
  }
  return true;
}

// Angle between the vectors folded into 0°..90°, 90° giving 1, signed like P: from
// g = QiQj/P² − 1 = tan² of the angle. Orthogonal vectors (P = 0) take g = 1e16, which gives
// about 1; a pair with a zero vector gives 0.
double arcusOf(double p, double qi, double qj) {
  // Example: P = 1, Qi = 1, Qj = 2 give g = 1, so atan(1) = 45° and the result is 0.5; P = −1
  // gives −0.5. The fabs is needed because for parallel vectors rounding can push g just below 0,
  // where the root would be NaN.
  const double sign = p < 0.0 ? -1.0 : 1.0;
  double g = 0.0;
  if (p * p != 0.0) g = qi * qj / (p * p) - 1.0;
  else if (qi * qj > 0.0) g = 1e16;
  return sign * std::atan(std::sqrt(std::fabs(g))) * 2.0 / std::numbers::pi;
}

bool buildSpaceArcus(const MarkedBlock& b, DerivedMatrix& out) {
  const int m = b.vars();
  if (!allocate(out, m, m)) return false;
  const std::vector<double> q = b.lengthsSquared();
  for (int i = 1; i <= m; ++i)
    for (int j = i; j <= m; ++j) setSymmetric(out.m, i, j, arcusOf(b.product(i, j), q[i], q[j]));
  return true;
}

// Sine of the angle, √(1 − P²/(Qi·Qj)), without a sign: P = 24 with both Q = 25 gives √0.0784 =
// 0.28. The loop includes i = j, so a single zero-length variable is enough to set the note.
bool buildSpaceSine(const MarkedBlock& b, DerivedMatrix& out) {
  const int m = b.vars();
  if (!allocate(out, m, m)) return false;
  const std::vector<double> q = b.lengthsSquared();
  bool substituted = false;
  for (int i = 1; i <= m; ++i) {
    for (int j = i; j <= m; ++j) {
      const double p = b.product(i, j), qq = q[i] * q[j];
      double sine = 0.0;
      if (qq > 0.0) sine = std::sqrt(std::fabs(1.0 - p * p / qq));
      else substituted = true;
      setSymmetric(out.m, i, j, sine);
    }
  }
  if (substituted) out.note = zeroLengthNote("Raum-Sinus", "Sinuswerte");
  return true;
}

// Column j of the pattern passes through its marker variable Vj: eliminations on the columns,
// then each column scaled by its element in the marker's row. A zero pivot (markers linearly
// dependent on the marked axes) refuses.
bool buildOblique(const AnalysisSet& s, DerivedMatrix& out) {
  // Only the first n marked variables serve as markers, but the columns hold every variable of the
  // set, which is why this builder reads the loadings itself instead of using MarkedBlock.
  const int n = s.markedAxisCount, rows = s.varCount;
  const std::string refusal = cp(" Schiefwinklige Matrix... \\ \\  Verweigert - \\     ");
  if (s.markedVarCount < n) {
    out.note = refusal + cp("weniger aktive Variablen   \\     als aktive Achsen.  \\ \\─\\");
    return false;
  }
  if (!allocate(out, n, rows)) return false;
  Matrix& m = out.m;
  for (int k = 1; k <= n; ++k)
    for (int v = 1; v <= rows; ++v) m[k][v] = DisplayValue(s.loadings, s.markedAxes[k], v);
  // Subtracts a multiple of column j from column k so that column k becomes 0 in the row of marker
  // j. The factor e must be taken before the loop, since the loop overwrites m[k][r].
  auto eliminate = [&](int j, int k) {
    const int r = s.markedVars[j];
    if (std::fabs(m[j][r]) < 1e-12) return false;
    const double e = m[k][r] / m[j][r];
    for (int v = 1; v <= rows; ++v) m[k][v] -= m[j][v] * e;
    return true;
  };
  bool ok = true;
  // The forward pass clears each marker's row in the later columns. Column j is then 0 in the rows
  // of all earlier markers, so the backward pass can clear row j in the earlier columns without
  // disturbing zeros already made. Markers (2, 4) and (1, 3): e = 2 turns column 2 into 0, 1, then
  // e = 1 turns column 1 into 2, 0.
  for (int j = 1; j < n && ok; ++j)
    for (int k = j + 1; k <= n && ok; ++k) ok = eliminate(j, k);
  for (int j = n; j >= 2 && ok; --j)
    for (int k = j - 1; k >= 1 && ok; --k) ok = eliminate(j, k);
  // Scaling leaves marker j with 1 on axis j and 0 on the others. With a single marked axis no
  // elimination runs, so this is the only check of its pivot.
  for (int j = 1; j <= n && ok; ++j) {
    const double pivot = m[j][s.markedVars[j]];
    if (std::fabs(pivot) < 1e-12) {
      ok = false;
      break;
    }
    for (int v = 1; v <= rows; ++v) m[j][v] /= pivot;
  }
  if (!ok) {
    // The matrix is already allocated at this point, unlike in the refusal above, so it has to be
    // released before returning false.
    FreeMatrix(out.m, rows);
    out.note = refusal + cp("die Markiervariablen sind   \\     linear abhängig.  \\ \\─\\");
    return false;
  }
  return true;
}

// Copies the block like the standard matrix, but only when it is square; the check comes before
// the allocation, so a refusal has nothing to release.
bool buildLoadingsFromR(const MarkedBlock& b, DerivedMatrix& out) {
  const int m = b.vars();
  if (b.axes() != m) {
    out.note = cp(" Ladungsmatrix berechnen... \\ \\  Verweigert - \\     Zahl der aktiven Achsen und   \\"
                  "     Variablen sind nicht gleich.  \\ \\─\\");
    return false;
  }
  if (!allocate(out, m, m)) return false;
  for (int k = 1; k <= m; ++k)
    for (int i = 1; i <= m; ++i) out.m[k][i] = b.at(i, k);
  return true;
}

// The one-factor estimate: off the diagonal √Pij, on it the classic triad l1 = √(P12·P13/P23)
// and so on. It needs all three scalar products positive; a negative one has no root and a
// zero one would divide by zero.
bool buildCommonFactors(const MarkedBlock& b, DerivedMatrix& out) {
  if (b.vars() != 3 || b.axes() != 3) {
    out.note = cp("  CFA-Ansatz \\ Dies funktioniert nur, wenn sowohl die \\ Variablen- als auch Faktorenzahl = 3 ist.");
    return false;
  }
  const double p12 = b.product(1, 2), p13 = b.product(1, 3), p23 = b.product(2, 3);
  // Written as a negated conjunction so that a NaN product is refused too.
  if (!(p12 > 0.0 && p13 > 0.0 && p23 > 0.0)) {
    out.note = cp("  CFA-Ansatz \\ Verweigert - ein Skalarprodukt der drei \\ Variablen ist negativ oder Null.");
    return false;
  }
  if (!allocate(out, 3, 3)) return false;
  Matrix& m = out.m;
  // The diagonal values from this loop are provisional and are replaced below. The triads read
  // only off-diagonal elements, so the order of the three assignments doesn't matter. P12 = 4, P13
  // = 9, P23 = 36 give roots 2, 3, 6 and the diagonal 1, 4, 9.
  for (int i = 1; i <= 3; ++i)
    for (int j = i; j <= 3; ++j) setSymmetric(m, i, j, std::sqrt(b.product(i, j)));
  const double r12 = m[1][2], r13 = m[1][3], r23 = m[2][3];
  m[1][1] = r12 * r13 / r23;
  m[2][2] = r12 * r23 / r13;
  m[3][3] = r13 * r23 / r12;
  return true;
}

enum class Criterion { Lambda, Quarti, Okto };

// The pair term of axis positions i ≤ j for one variable, b on A_j and g on A_i, z = b + i·g.
inline double pairTerm(Criterion c, double b, double g, bool diagonal) {
  // With b = 2, g = 1: z² = 3 + 4i, z⁴ = −7 + 24i, so Quarti gives 24 and Okto 2·(−7)·24 = −336.
  // On the diagonal b = g makes Im(z⁴) vanish, hence Quarti's separate term, which amounts to 4b⁴;
  // Okto has none and gives 0 there.
  switch (c) {
    case Criterion::Lambda: return b * g;
    case Criterion::Quarti: {
      if (diagonal) return 4.0 * b * b * g * g;
      return 2.0 * (b * b - g * g) * (2.0 * b * g);  // Im(z⁴)
    }
    case Criterion::Okto: {
      const double re2 = b * b - g * g, im2 = 2.0 * b * g;
      const double re4 = re2 * re2 - im2 * im2, im4 = 2.0 * re2 * im2;
      return 2.0 * re4 * im4;  // Im(z⁸)
    }
  }
  return 0.0;
}

// Sums the pair terms over the marked variables into an axes × axes matrix. Exchanging b and g
// reverses the sign of the Quarti and Okto terms, so both halves carry the sign that belongs to i
// < j; changing the argument order would flip it.
bool buildCriterion(const MarkedBlock& b, Criterion c, DerivedMatrix& out) {
  const int n = b.axes();
  if (!allocate(out, n, n)) return false;
  for (int i = 1; i <= n; ++i) {
    for (int j = i; j <= n; ++j) {
      double sum = 0.0;
      for (int v = 1; v <= b.vars(); ++v) sum += pairTerm(c, b.at(v, j), b.at(v, i), i == j);
      setSymmetric(out.m, i, j, sum);
    }
  }
  return true;
}

}  // namespace

// Accepts upper-case letters only; for any other character kind keeps its old value.
bool DerivedKindForKey(char key, DerivedKind& kind) {
  switch (key) {
    case 'S': kind = DerivedKind::Standard; return true;
    case 'T': kind = DerivedKind::Transposed; return true;
    case 'R': kind = DerivedKind::Correlations; return true;
    case 'C': kind = DerivedKind::Covariances; return true;
    case 'D': kind = DerivedKind::Distances; return true;
    case 'I': kind = DerivedKind::SpaceSine; return true;
    case 'A': kind = DerivedKind::SpaceArcus; return true;
    case 'X': kind = DerivedKind::Oblique; return true;
    case 'L': kind = DerivedKind::LoadingsFromR; return true;
    case 'F': kind = DerivedKind::CommonFactors; return true;
    case 'H': kind = DerivedKind::Lambda; return true;
    case 'Q': kind = DerivedKind::Quarti; return true;
    default: return false;
  }
}

std::string DerivedTitle(DerivedKind kind) {
  switch (kind) {
    case DerivedKind::Standard: return "Kompon.";
    case DerivedKind::Transposed: return "Transp.";
    case DerivedKind::Correlations: return "Korrelationen";
    case DerivedKind::Covariances: return "Kovarianzen";
    case DerivedKind::Distances: return "Distanzen";
    case DerivedKind::SpaceArcus: return "Raum-Arcus";
    case DerivedKind::SpaceSine: return "Raum-Sinus";
    case DerivedKind::Oblique: return "Schiefwinkl.";
    case DerivedKind::Lambda: return "Lambda";
    case DerivedKind::Quarti: return "Quarti";
    case DerivedKind::Okto: return "Okto  ";
    case DerivedKind::CommonFactors: return "CFA-Typ";
    case DerivedKind::LoadingsFromR: return "Ladungen aus R";
  }
  return "";
}

// Must agree with what the builder puts on the second index of out.m: marked axes for the
// transposed and criterion matrices, the whole variable list for the oblique one. A newly added
// kind falls to the marked variables unless it is listed here.
RowNaming DerivedRowNaming(DerivedKind kind) {
  switch (kind) {
    case DerivedKind::Transposed:
    case DerivedKind::Lambda:
    case DerivedKind::Quarti:
    case DerivedKind::Okto: return RowNaming::MarkedAxes;
    case DerivedKind::Oblique: return RowNaming::AllVariables;
    default: return RowNaming::MarkedVariables;
  }
}

// Both kinds need as many marked axes as marked variables, and neither builder does any factoring
// itself.
bool DerivedIsFactored(DerivedKind kind) {
  return kind == DerivedKind::LoadingsFromR || kind == DerivedKind::CommonFactors;
}

// On false, a filled note means a refusal and an empty one a failed allocation; on true, a note
// reports values replaced by 0. Clearing it first keeps the text of an earlier call from being
// taken for this one's.
bool BuildDerivedMatrix(DerivedKind kind, DerivedMatrix& out) {
  const AnalysisSet& s = analysisSet();
  out.note.clear();
  if (kind == DerivedKind::Oblique) return buildOblique(s, out);
  const MarkedBlock block(s);
  switch (kind) {
    case DerivedKind::Standard: return buildStandard(block, out);
    case DerivedKind::Transposed: return buildTransposed(block, out);
    case DerivedKind::Correlations: return buildCorrelations(block, out);
    case DerivedKind::Covariances: return buildCovariances(block, out);
    case DerivedKind::Distances: return buildDistances(block, out);
    case DerivedKind::SpaceSine: return buildSpaceSine(block, out);
    case DerivedKind::SpaceArcus: return buildSpaceArcus(block, out);
    case DerivedKind::LoadingsFromR: return buildLoadingsFromR(block, out);
    case DerivedKind::CommonFactors: return buildCommonFactors(block, out);
    case DerivedKind::Lambda: return buildCriterion(block, Criterion::Lambda, out);
    case DerivedKind::Quarti: return buildCriterion(block, Criterion::Quarti, out);
    case DerivedKind::Okto: return buildCriterion(block, Criterion::Okto, out);
    // Already handled before the block was built; listed so that the switch names each kind
    // without a default, which lets compilers warn about a forgotten one.
    case DerivedKind::Oblique: break;
  }
  return false;
}

}  // namespace zk
