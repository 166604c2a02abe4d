// The viewer's turns of the axes: the plane rotation every change goes through, and the
// criterion rotations (principal axes, Quartimax, Varimax, maximum x axis, centroid,
// triangular) over the dimension range and the selected vectors of a view level. They are the
// viewer's own and share no code with zelkoran's numerics/. The screen and keyboard side of an
// iterative rotation is a RotationUi: view_loop.cpp supplies the real one, tests a scripted one.
#pragma once

#include <string_view>

#include "platform/backend.h"
#include "platform/keys.h"
#include "viewer/view_level.h"

namespace zk::viewer {

using KeyCode = platform::KeyCode;

// What a rotation shows and reads between its steps. Everything does nothing by default.
class RotationUi {
 public:
  virtual ~RotationUi() = default;
  virtual bool keyWaiting() { return false; }
  virtual KeyCode readKey() { return 0; }
  // A key that is neither Esc nor taken by the rotation: the common keys of the view loop
  // (an extended key: Insert adds a vector, the others do nothing).
  virtual void commonKey(ViewLevel& /*level*/, KeyCode /*key*/) {}
  virtual void markRows(ViewLevel& /*level*/, int /*rowX*/, int /*rowY*/) {}
  virtual void redrawRows(ViewLevel& /*level*/, int /*a*/, int /*b*/) {}
  virtual void redrawSpin(ViewLevel& /*level*/) {}
  // Spinning panel and still panel.
  virtual void redrawPanels(ViewLevel& /*level*/) {}
  // Spinning panel, still panel and loadings table.
  virtual void redrawPicture(ViewLevel& /*level*/) {}
  // The loadings table drawn with another matrix in place of the work matrix.
  virtual void showTableOf(ViewLevel& /*level*/, const Grid& /*m*/) {}
  virtual void pause(int /*ms*/) {}
  // Sounds the bell and waits until a key is waiting; the key is left for readKey.
  virtual void bellAndWaitForKey() {}
};

inline constexpr KeyCode kEscKey = key::kEscKey;
inline bool IsEsc(KeyCode k) { return key::charOf(k) == key::kEsc; }

// Turns the plane of axes a and b for every vector 0..N (vector 0 included):
//   x = work[a][v], y = work[b][v];  work[a][v] := co x + si y;  work[b][v] := co y - si x.
void RotatePlane(ViewLevel& level, int a, int b, double co, double si);
// RotatePlane(axisX, axisY) by an angle in degrees.
void RotateByDegrees(ViewLevel& level, double degrees);

// After pair (j, i) of an iterative rotation: the "x"/"y" row marks (marks level above 0), the
// two rows and the spinning picture (level 3, or level 2 when j = from, and i = j + 1), then every
// waiting key: Esc ends the rotation (false), others go to commonKey.
bool PairStep(ViewLevel& level, RotationUi& ui, int from, int j, int i);
// The waiting keys as PairStep reads them, without marks or redrawing; false on Esc.
bool ReadWaitingKeys(ViewLevel& level, RotationUi& ui);

// The sweep criteria over the current range and selection. Each returns false when Esc ended it
// (the turns made so far stay). Sweeps repeat while a sweep turned some pair.
bool PrincipalAxes(ViewLevel& level, RotationUi& ui);
bool Quartimax(ViewLevel& level, RotationUi& ui);
bool Varimax(ViewLevel& level, RotationUi& ui);
bool MaximumXAxis(ViewLevel& level, RotationUi& ui);
// Axis "from" through the weighted centroid of the selection; not iterative.
void Centroid(ViewLevel& level);
// Each listed vector in turn onto the next axis of the range; the range stays narrowed.
void Triangular(ViewLevel& level);

// The range clamped to 1..N (from <= to), as the rotations use it.
void ClampRange(ViewLevel& level);

}  // namespace zk::viewer
