// The viewer's geometry: axis units to pixels in the still and the spinning panel, the spinning
// projection of a view level and the depth order its vectors are drawn in. Pure functions; the
// drawing itself is view_drawing.*.
#pragma once

#include "viewer/view_level.h"

namespace zk::viewer {

struct Pixel {
  int x = 0, y = 0;
  bool operator==(const Pixel&) const = default;
};

// Nearest integer, halves away from zero; far-off and undefined values are held at +-1e6 and 0.
int RoundPixel(double v);

// Still panel: (x, y) -> (100 x + 120, 100 - 100 y); unit circle of radius 100 around (120, 100).
Pixel StillPixel(double x, double y);
// Spinning panel: x moved on by 2.5 axis units -> (100 x + 370, 100 - 100 y).
Pixel SpinPixel(double x, double y);

inline constexpr double kSpinStep = 0.0349065850398866;  // 2 degrees in radians
inline constexpr int kFramesPerTurn = 179;

// For every v = 0..N at angle spinAngle:
//   A[v] = work[axisX][v]
//   B[v] = work[axisY][v] cos t - work[axisZ][v] sin t
//   D[v] = work[axisZ][v] cos t + work[axisY][v] sin t
// then the draw order sorted by increasing D (SortByDepth).
void ComputeSpinProjection(ViewLevel& level);

// Insertion sort of order[1..n] by increasing depth; an entry moves only past strictly greater
// depths, so vectors at equal depth keep their order.
void SortByDepth(const Row& depth, Order& order, int n);

// One step of the spin: the angle goes on by 2 degrees; after 179 frames angle and counter
// start again from 0.
void AdvanceSpin(ViewLevel& level);

}  // namespace zk::viewer
