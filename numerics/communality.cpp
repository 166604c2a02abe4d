// Communality split-off and the space-angle transforms; see communality.h.
#include "numerics/communality.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "dataset/axis_frame.h"
#include "numerics/engine_ui.h"
#include "numerics/geometric.h"
#include "numerics/rotation_frame.h"
#include "numerics/rotation_kinds.h"
#include "numerics/sweep.h"
#include "platform/cp437.h"
#include "platform/keys.h"

namespace zk::numerics {

namespace {
constexpr double kTinyLoading = 1e-16;
constexpr double kSplitDone = 1e-8;
constexpr double kEmptySumSq = 1e-4;

// Asks for the number of variables per factor until it is 1..8; false on ESC.
bool AskVariablesPerFactor(int& f) {
  const std::string prompt = cp("Abzutrennende Faktoren\\ \\ Anzahl Variablen pro Faktor? \\");
  const std::string again =
      prompt + cp(" Bitte Zahl von 1 bis 8 angeben \\ ");
  std::string text = "1";
  bool first = true;
  for (;;) {
    if (!AskValue(text, first ? prompt : again, 1, 25, kMiddleRow))
      return false;
    first = false;
    const std::size_t from = text.find_first_not_of(' ');
    const std::size_t to = text.find_last_not_of(' ');
    if (from == std::string::npos) continue;
    const std::string digits = text.substr(from, to - from + 1);
    // Exactly one digit from 1 to 8 passes, so "0", "9" and "12" ask again. Only the accepted
    // answer is recorded, without its blanks.
    if (digits.size() == 1 && digits[0] >= '1' && digits[0] <= '8') {
      f = digits[0] - '0';
      rotationState().answers.push_back(digits);
      return true;
    }
  }
}

// Inserts count zero axes at curAxis; fewer when the 200 axes are reached.
void InsertAxes(AnalysisSet& s, int count) {
  for (int i = 0; i < count; ++i) {
    if (InsertAxis(s)) continue;
    // At the axis limit the loop ends without a message, so callers must check how many axes they
    // really have.
    if (s.axisCount < kMaxAxes) ShowMessage(OutOfMemoryText());
    return;
  }
}

void WriteAngle(double radians) {
  char text[32];
  std::snprintf(text, sizeof text, "%8.4f", radians);
  WriteCountField(text);
}

void OpenPhaseWindow(AnalysisSet& s, const char* title) { OpenIterationWindow(cp(title), s.options); }

// Doubling squares the pair as a complex number; halving takes the half-angle root of a unit
// vector ((0, 1) when p ≤ −1).
void DoublePair(double& p, double& q) { ComplexSquare(p, q); }
void HalvePair(double& p, double& q) {
  // Needs p² + q² = 1. Example: (0.6, 0.8) gives half = √0.8 ≈ 0.894 and q = 0.4 / 0.894 ≈ 0.447,
  // again of length 1. q is computed before p is overwritten.
  const double half = SafeSqrt((p + 1.0) / 2.0);
  q = half != 0.0 ? q * 0.5 / half : 1.0;
  p = half;
}

// Puts the first marked variable on the first marked axis, then each later one into the plane
// of the first two, and replaces its own two coordinates by transform(p, q).
void TransformSpaceAngles(AnalysisSet& s, void (*transform)(double&, double&)) {
  const int n = s.markedAxisCount, m = s.markedVarCount;
  if (n < m) return;
  FrameBreak(s);  // the angles between the variables change: no rotation any more
  GivensInto(s, s.markedVars[1], 1, n);
  const int a1 = s.markedAxes[1], a2 = s.markedAxes[2];
  for (int i = 2; i <= m; ++i) {
    ShowIteration(i);
    const int v = s.markedVars[i];
    // Starting at axis 2 leaves the coordinate on a1 alone, so p stays the part along the first
    // variable and q takes up the rest. Variables already transformed keep their angle to the
    // first one, as these turns do not touch a1.
    GivensInto(s, v, 2, n);
    double p = s.loadings[a1][v], q = s.loadings[a2][v];
    transform(p, q);
    s.loadings[a1][v] = p;
    s.loadings[a2][v] = q;
  }
}
}  // namespace

// Takes the marked variables cyclically from the t-th and clears the loadings of the i-th one
// taken on the axes behind the i-th. With m = 3 and t = 3 the order is 3, 1, 2: variable 3 keeps
// one axis, variable 1 two, variable 2 three. Later turns use only axes where the earlier
// variables are already zero, so their zeros stay. t must lie in 1..m, since the index wraps once.
void CyclicTriangulate(AnalysisSet& s, int t, bool allAxes) {
  const int n = s.markedAxisCount, m = s.markedVarCount;
  const int upper = allAxes ? n : std::min(m, n);
  for (int i = 1; i <= m; ++i) {
    int o = t - 1 + i;
    if (o > m) o -= m;
    const int v = s.markedVars[o];
    for (int j = i; j <= upper - 1; ++j) {
      for (int k = upper; k >= j + 1; --k) {
        const int a = s.markedAxes[j], b = s.markedAxes[k];
        const double x = RotationValue(s, a, v), y = RotationValue(s, b, v);
        // Skipping a loading that is already zero also keeps r above zero for the divisions.
        if (std::fabs(y) > kTinyLoading) {
          const double r = SafeSqrt(x * x + y * y);
          ApplyPlaneRotation(s, a, b, x / r, -y / r);
        }
      }
    }
  }
}

// Collects what v has on the marked axes from..to onto the axis at from, one plane at a time. The
// arguments are positions in the marked list, not axis numbers; axes before from are not turned.
void GivensInto(AnalysisSet& s, int v, int from, int to) {
  const int a = s.markedAxes[from];
  for (int k = from + 1; k <= to; ++k) {
    const int b = s.markedAxes[k];
    const double x = RotationValue(s, a, v), y = RotationValue(s, b, v);
    const double r = SafeSqrt(x * x + y * y);
    if (r > 0.0) ApplyPlaneRotation(s, a, b, x / r, -y / r);
  }
}

void ProportionalCommunalities(AnalysisSet& s) {
  RunRotation(s, RotationKind::ProportionalCommunalities);
}

void ProportionalCommunalitiesBody(AnalysisSet& s) {
  const int m = s.markedVarCount;
  if (s.markedAxisCount < m) return;
  int f = 1;
  if (!AskVariablesPerFactor(f)) return;
  // At least m marked axes behind the m-th, for the specific factors.
  const int spare = s.markedAxisCount - m;
  // New axes go in directly behind the m-th marked one. With m = 4 and 5 marked axes, spare is 1
  // and three are inserted, making 8.
  s.display.curAxis = s.markedAxes[m] + 1;
  if (spare < m) InsertAxes(s, m - spare);
  if (!BeginRotation(s)) return;
  const int last = m + 1 - f;
  // At the limit of 200 axes there may be too few for the specific factors: stop then rather
  // than split off onto axes that are not there.
  if (last < 1 || m + last > s.markedAxisCount) return;
  int t = 1, sweeps = 0;
  ShowIteration(0);
  // Leaves the marked variables with loadings on the first m marked axes only, so the axes behind
  // them are empty and can take the specific factors.
  CyclicTriangulate(s, 1, true);
  // After a triangulation only the last f variables of the cyclic order load on this axis. With m
  // = 4 and f = 2 it is the third axis: variables 3 and 4 for t = 1, variables 1 and 2 for t = 3,
  // split off onto the fifth and seventh axes.
  const int u = s.markedAxes[m + 1 - f];
  int key = 0;
  double sb = 0.0;
  do {
    if (t == 1) ShowIteration(++sweeps);
    const int v = s.markedAxes[m + t];
    double sa = 0.0;
    sb = 0.0;
    for (int i = 1; i <= m; ++i) {
      sa += RotationValue(s, v, s.markedVars[i]);
      sb += RotationValue(s, u, s.markedVars[i]);
    }
    if (std::fabs(sb) > kSplitDone) {
      // Keeps the division defined while the specific axis is still empty. Taking the sign of sb
      // makes the ratio positive: the angle is then close to π/2 and the first turn close to π/8.
      if (std::fabs(sa) < kTinyLoading) sa = sb >= 0.0 ? kTinyLoading : -kTinyLoading;
      // Only a quarter of the angle is turned at a time; the triangulation for the next t then
      // redistributes what is left on the common axes.
      const double phi = std::atan(sb / sa) * 0.25;
      WriteAngle(phi);
      ApplyPlaneRotation(s, v, u, std::cos(phi), -std::sin(phi));
    }
    t += f;
    if (t > last) t = 1;
    const int typed = EscapePoll::readWaitingKey();
    // A poll without a key does not erase an earlier one. ESC skips the next triangulation and
    // ends the loop, but the empty axes are still moved last.
    if (typed != 0) key = typed;
    if (key != key::kEsc) CyclicTriangulate(s, t, false);
  } while (std::fabs(sb) >= kSplitDone && key != key::kEsc);
  MoveEmptyAxesLast(s);
  if (key == key::kEsc) return;
  HideIterationWindow();
  s.display.redraw = true;
  RedrawTable();
  ShowIterationWindowAgain();
  s.display.curAxis = s.markedAxes[std::max(1, m - 1)];
}

void EqualCommunalities(AnalysisSet& s) { RunRotation(s, RotationKind::EqualCommunalities); }

void EqualCommunalitiesBody(AnalysisSet& s) {
  if (s.markedAxisCount < s.markedVarCount) return;

  OpenPhaseWindow(s, " Gleiche Kommunalitäten :\\ Suche Hauptachsen");
  const bool found = SweepRotate(s, PrincipalAxesCriterion());
  CloseIterationWindow();
  if (!found) return;

  OpenPhaseWindow(s, " Gleiche Kommunalitäten :\\ Umorganisiseren...");
  s.sumsDirty = true;
  UpdateSums(s, s.loadings);
  SortAxesBySumSq(s);
  s.sumsDirty = true;
  UpdateSums(s, s.loadings);
  BuildMarkedLists(s);
  // Counts the leading axes that carry something, which relies on the sort by sum of squares: sums
  // of 3.1, 1.2 and 0.00005 give p = 2. Each of these axes is to have a partner p places behind
  // it, hence the 2p axes below.
  int p = 0;
  while (p < s.markedAxisCount && s.axisSumSq[s.markedAxes[p + 1]] > kEmptySumSq) ++p;
  if (s.markedAxisCount < 2 * p) {
    s.display.curAxis = s.markedAxes[p] + 1;
    InsertAxes(s, 2 * p - s.markedAxisCount);
    BuildMarkedLists(s);
  }
  CloseIterationWindow();

  OpenPhaseWindow(s, " Gleiche Kommunalitäten :\\ Achsen verkürzen...");
  const int savedCursor = s.display.curAxis;
  const int savedCount = s.markedAxisCount;
  // The marked list is borrowed below to hand EqualiseAxisLength three axes at a time, so the full
  // list and its count are kept for restoring.
  const auto list = s.markedAxes;
  if (p > 0) s.display.curAxis = list[p];
  // The p-th axis takes part in each triple: p = 3 gives positions (1, 3, 4) and (2, 3, 5). The
  // test on savedCount stops the loop where the axis limit left too few partners.
  for (int t = 1; t <= p - 1 && t + p <= savedCount; ++t) {
    s.markedAxes[1] = list[t];
    s.markedAxes[2] = list[p];
    s.markedAxes[3] = list[t + p];
    s.markedAxisCount = 3;
    EqualiseAxisLength(s);
  }
  s.markedAxes = list;
  // The triangular rotation sees only the first p axes; the full count returns after it.
  s.markedAxisCount = p;
  CloseIterationWindow();

  OpenPhaseWindow(s, " Gleiche Kommunalitäten :\\ Dreiecksrotation...");
  SweepRotate(s, TriangularCriterion());
  CloseIterationWindow();

  s.markedAxisCount = savedCount;
  s.display.curAxis = savedCursor;
  s.sumsDirty = true;
  s.display.redraw = true;
}

void CfaCommunalities(AnalysisSet& s) { RunRotation(s, RotationKind::Cfa); }

void CfaBody(AnalysisSet&) {
  ShowMessage(cp("-funktion nicht implementiert.s.FAKTSTAT,Zeile 1693"));
}

void DoubleSpaceAngles(AnalysisSet& s) { RunRotation(s, RotationKind::DoubleSpaceAngles); }
void HalveSpaceAngles(AnalysisSet& s) { RunRotation(s, RotationKind::HalveSpaceAngles); }
void DoubleSpaceAnglesBody(AnalysisSet& s) { TransformSpaceAngles(s, &DoublePair); }
void HalveSpaceAnglesBody(AnalysisSet& s) { TransformSpaceAngles(s, &HalvePair); }

}  // namespace zk::numerics
