// The first loadings, the accumulated axis transformation and the row origins; see axis_frame.h.
#include "dataset/axis_frame.h"

#include <algorithm>
#include <cmath>

#include "dataset/analysis_set.h"
#include "dataset/plane_turn.h"

namespace zk {

namespace {

// The frame follows the set's matrix only while it is still a rotation and no sub-analysis
// runs on the set.
AxisFrame* tracking(AnalysisSet& s) {
  AxisFrame* f = s.frame;
  return f && f->active && f->representable && f->suspended == 0 ? f : nullptr;
}

// The same for every report but a turn: T is brought up to date first.
AxisFrame* settledTracking(AnalysisSet& s) {
  AxisFrame* f = tracking(s);
  // A kept turn names its columns by slot, so it has to reach T before a swap or sign change
  // alters those columns.
  if (f) FrameSettle(*f);
  return f;
}

// Slots are checked against the axis count at the load, not the live one: with axes0 = 5, a report
// on slot 6 fails and ends in FrameBreak.
bool validAxis(const AxisFrame& f, int a) { return a >= 1 && a <= f.axes0; }
// The bound is the current length of origin, which shrinks with each dropped row, while rows0
// keeps the height of L0.
bool validRow(const AxisFrame& f, int r) { return r >= 1 && r <= static_cast<int>(f.origin.size()); }

}  // namespace

void StartAxisFrame(AxisFrame& f, const AnalysisSet& s) {
  f = AxisFrame();
  if (!s.loaded || s.varCount < 1 || s.axisCount < 1) return;
  f.rows0 = s.varCount;
  f.axes0 = s.axisCount;
  f.first.assign(static_cast<std::size_t>(f.rows0) * f.axes0, 0.0);
  for (int j = 1; j <= f.axes0; ++j) {
    const double* col = s.loadings[j];
    // Live columns hold their values from element 1, the copy from 0. A column without storage
    // stays zero.
    if (col) std::copy(col + 1, col + f.rows0 + 1, f.first.begin() + static_cast<std::ptrdiff_t>(j - 1) * f.rows0);
  }
  f.t.assign(static_cast<std::size_t>(f.axes0) * f.axes0, 0.0);
  for (int a = 1; a <= f.axes0; ++a) f.tColumn(a)[a - 1] = 1.0;
  f.origin.resize(static_cast<std::size_t>(f.rows0));
  for (int v = 1; v <= f.rows0; ++v) f.origin[static_cast<std::size_t>(v - 1)] = v;
  for (int v = 1; v <= f.rows0; ++v) f.names0.push_back(s.varNames[v].str());
  f.active = true;
  f.representable = true;
}

void ClearAxisFrame(AxisFrame& f) { f = AxisFrame(); }

void SuspendAxisFrame(AxisFrame& f) { ++f.suspended; }
void ResumeAxisFrame(AxisFrame& f) {
  if (f.suspended > 0) --f.suspended;
}

void FrameTurn(AnalysisSet& s, int a, int b, double p, double q) {
  // Uses tracking rather than settledTracking, since settling here would apply the kept turn at
  // once and defeat the deferral.
  AxisFrame* f = tracking(s);
  if (!f) return;
  if (!validAxis(*f, a) || !validAxis(*f, b)) return FrameBreak(s);
  if (f->deferred) return f->deferred->keep(a, b, p, q);
  TurnVectors(f->tColumn(a), f->tColumn(b), f->axes0, p, q);
}

DeferredFrameTurn::DeferredFrameTurn(AnalysisSet& s) {
  AxisFrame* f = tracking(s);
  // If another object already holds the frame's turns, this one keeps frame_ null and its
  // destructor does nothing.
  if (!f || f->deferred) return;
  frame_ = f;
  f->deferred = this;
}

DeferredFrameTurn::~DeferredFrameTurn() {
  if (!frame_) return;
  // The last turn of a sweep has no successor to push it into T, so it is applied here before the
  // frame forgets this object.
  catchUp();
  frame_->deferred = nullptr;
}

void DeferredFrameTurn::keep(int a, int b, double p, double q) {
  // The earlier turn goes into T before its fields are overwritten; turns that share an axis do
  // not commute, so their order must hold.
  catchUp();
  kept_ = true;
  a_ = a;
  b_ = b;
  p_ = p;
  q_ = q;
}

void DeferredFrameTurn::catchUp() {
  if (!kept_) return;
  kept_ = false;
  TurnVectors(frame_->tColumn(a_), frame_->tColumn(b_), frame_->axes0, p_, q_);
}

void FrameSettle(const AxisFrame& f) {
  // T can change behind the const frame because the deferred object holds its own non-const
  // pointer to it.
  if (f.deferred) f.deferred->catchUp();
}

void FrameSwapAxes(AnalysisSet& s, int a, int b) {
  AxisFrame* f = settledTracking(s);
  if (!f || a == b) return;
  if (!validAxis(*f, a) || !validAxis(*f, b)) return FrameBreak(s);
  // Column a of T yields live axis a, so exchanging two columns of T exchanges the axes without
  // touching L0. Equal slots returned above, as swap_ranges needs ranges that do not overlap.
  std::swap_ranges(f->tColumn(a), f->tColumn(a) + f->axes0, f->tColumn(b));
}

void FrameNegateAxis(AnalysisSet& s, int a) {
  AxisFrame* f = settledTracking(s);
  if (!f) return;
  if (!validAxis(*f, a)) return FrameBreak(s);
  double* x = f->tColumn(a);
  for (int j = 0; j < f->axes0; ++j) x[j] = -x[j];
}

void FrameSwapRows(AnalysisSet& s, int r1, int r2) {
  AxisFrame* f = settledTracking(s);
  if (!f || r1 == r2) return;
  if (!validRow(*f, r1) || !validRow(*f, r2)) return FrameBreak(s);
  std::swap(f->origin[static_cast<std::size_t>(r1 - 1)], f->origin[static_cast<std::size_t>(r2 - 1)]);
}

void FrameDropRow(AnalysisSet& s, int r) {
  AxisFrame* f = settledTracking(s);
  if (!f) return;
  if (!validRow(*f, r)) return FrameBreak(s);
  // Later rows move up with their origins: {1, 2, 3, 4} without row 2 becomes {1, 3, 4}, so live
  // row 2 now reads L0 row 3.
  f->origin.erase(f->origin.begin() + (r - 1));
}

void FramePermuteRows(AnalysisSet& s, const std::vector<int>& source, int count) {
  AxisFrame* f = settledTracking(s);
  if (!f) return;
  if (count != static_cast<int>(f->origin.size())) return FrameBreak(s);
  // The new order is written in place, so it reads from a copy: old {1, 3, 4} with sources 3, 1, 2
  // gives {4, 1, 3}.
  const std::vector<int> old = f->origin;
  for (int t = 1; t <= count; ++t) {
    const int from = source[static_cast<std::size_t>(t)];
    if (!validRow(*f, from)) return FrameBreak(s);
    f->origin[static_cast<std::size_t>(t - 1)] = old[static_cast<std::size_t>(from - 1)];
  }
}

void FrameBreak(AnalysisSet& s) {
  if (!s.frame || s.frame->suspended > 0) return;
  FrameSettle(*s.frame);
  s.frame->representable = false;
}

double FrameDeviation(const AxisFrame& f, const AnalysisSet& s, const std::vector<int>& axes) {
  FrameSettle(f);
  std::vector<int> all;
  const std::vector<int>* which = &axes;
  if (axes.empty()) {
    for (int a = 1; a <= f.axes0; ++a) all.push_back(a);
    which = &all;
  }
  double worst = 0.0;
  std::vector<double> column(f.origin.size());
  for (const int a : *which) {
    const double* live = s.loadings[a];
    // Infinity exceeds every tolerance, so checkFrame in history.cpp then ends the representation.
    if (!live || a > f.axes0) return INFINITY;
    std::fill(column.begin(), column.end(), 0.0);
    const double* t = f.tColumn(a);
    for (int j = 1; j <= f.axes0; ++j) {
      const double tj = t[j - 1];
      // T starts as the identity, so an axis not yet turned costs one column of L0 instead of
      // axes0.
      if (tj == 0.0) continue;
      const double* l0 = f.firstColumn(j);
      for (std::size_t v = 0; v < column.size(); ++v) column[v] += l0[f.origin[v] - 1] * tj;
    }
    for (std::size_t v = 0; v < column.size(); ++v) {
      const double d = std::fabs(live[v + 1] - column[v]);
      if (!(d <= worst)) worst = d;  // a NaN counts as the largest deviation
    }
  }
  return worst;
}

}  // namespace zk
