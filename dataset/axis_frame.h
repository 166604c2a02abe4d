// The axis frame of the live data set since its load: the first loadings L0, the accumulated
// orthogonal transformation T of the axes and which first row each live variable is, so that
// live loadings = L0[origin, ·] · T as long as only rotations, axis moves, sign changes and
// variable moves or deletions happened. The commands report what they do through the Frame*
// calls; anything else (an edit, an inserted axis or variable) ends the representation.
#pragma once

#include <string>
#include <vector>

namespace zk {

class DeferredFrameTurn;

struct AxisFrame {
  bool active = false;         // a frame was started by a load
  bool representable = false;  // live loadings = L0[origin, ·] · T
  int rows0 = 0, axes0 = 0;    // shape of L0
  std::vector<double> first;   // L0, axes0 columns of rows0 values (column j at j·rows0)
  std::vector<double> t;       // T, axes0 columns of axes0 values (column a at a·axes0)
  std::vector<int> origin;     // origin[v − 1]: the L0 row (1-based) of live variable v
  std::vector<std::string> names0;  // the variables' names at the load, CP437
  int suspended = 0;           // open sub-analyses, whose reports the frame ignores
  // While a sweep keeps its last turn of T for later: that turn; T is current only after
  // FrameSettle.
  DeferredFrameTurn* deferred = nullptr;

  const double* firstColumn(int j) const { return first.data() + static_cast<std::size_t>(j - 1) * rows0; }
  const double* tColumn(int a) const { return t.data() + static_cast<std::size_t>(a - 1) * axes0; }
  double* tColumn(int a) { return t.data() + static_cast<std::size_t>(a - 1) * axes0; }
};

struct AnalysisSet;

// The turns of T while a sweep runs, each kept until the sweep has asked for the next pair's
// direction: applied then (catchUp), the turn of T needs nothing of that direction, so the
// processor does it while the direction's square roots are still being taken. FrameTurn keeps
// the turn (applying one kept before), and every other report to the frame and every reader of
// T applies it first (FrameSettle). The same kernel in the same order: the same bits as at once.
class DeferredFrameTurn {
 public:
  explicit DeferredFrameTurn(AnalysisSet& s);  // for the frame that follows s, if it tracks
  ~DeferredFrameTurn();                        // applies the kept turn, lets go of the frame
  DeferredFrameTurn(const DeferredFrameTurn&) = delete;
  DeferredFrameTurn& operator=(const DeferredFrameTurn&) = delete;

  void keep(int a, int b, double p, double q);
  void catchUp();

 private:
  AxisFrame* frame_ = nullptr;
  bool kept_ = false;
  int a_ = 0, b_ = 0;
  double p_ = 0.0, q_ = 0.0;
};
// The kept turn of T applied, if there is one.
void FrameSettle(const AxisFrame& f);

// After a successful load: L0 := the set's loadings, T := I, origin := 1..varCount.
void StartAxisFrame(AxisFrame& f, const AnalysisSet& s);
void ClearAxisFrame(AxisFrame& f);
// While a sub-analysis runs the live matrix is another one: the frame ignores the reports.
void SuspendAxisFrame(AxisFrame& f);
void ResumeAxisFrame(AxisFrame& f);

// What a command did to the matrix of set s, in terms of its axis slots and variable rows,
// reported to the frame that follows it (AnalysisSet::frame; a set without one has none).
void FrameTurn(AnalysisSet& s, int a, int b, double p, double q);  // as ApplyPlaneRotation
void FrameSwapAxes(AnalysisSet& s, int a, int b);
void FrameNegateAxis(AnalysisSet& s, int a);
void FrameSwapRows(AnalysisSet& s, int r1, int r2);
void FrameDropRow(AnalysisSet& s, int r);
// Row t of the new order is old row source[t], t = 1..count.
void FramePermuteRows(AnalysisSet& s, const std::vector<int>& source, int count);
// The matrix is no longer a rotation of L0 (edit, insert or delete of an axis, new row).
void FrameBreak(AnalysisSet& s);

// The largest |loadings of s − L0[origin, ·]·T| over the given axis slots (all when empty). The
// frame must be active and representable with axes0 axes of s.
double FrameDeviation(const AxisFrame& f, const AnalysisSet& s, const std::vector<int>& axes = {});

// The tolerance FrameDeviation is held to: rounding of many plane rotations, far below any shown digit.
constexpr double kFrameTolerance = 1e-9;

// The run's frame and the reports on the live set, for the screens (live_run.cpp).
AxisFrame& axisFrame();
void FrameTurn(int a, int b, double p, double q);
void FrameSwapAxes(int a, int b);
void FrameNegateAxis(int a);
void FrameSwapRows(int r1, int r2);
void FrameDropRow(int r);
void FramePermuteRows(const std::vector<int>& source, int count);
void FrameBreak();
double FrameDeviation(const std::vector<int>& axes = {});

}  // namespace zk
