// The methods of the differentiated mode beyond the criteria of rotations.*: the mark string
// that records the vector choice, regression, three axes, tilting, search, transposition and
// the recombination of vectors. Like the criteria they change only the work matrix of a view
// level and talk to the screen and keyboard through a RotationUi.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "viewer/rotations.h"
#include "viewer/view_level.h"

namespace zk::viewer {

// Marks of the vector choice: '+', '-', '0' or ' ' (not selected), per vector 1..N.
using VectorMarks = std::array<char, kMaxVectors + 1>;

// The mark string: the numbers of the "+" vectors as characters with those codes, then "0",
// the "0" vectors, then "-", the "-" vectors, each group in increasing order. Marks {+ 1, - 3,
// 0 4} give "\x01" "0" "\x04" "-" "\x03".
std::string MarkString(const VectorMarks& marks, int n);
// The selection a mark string stands for: reading from the left with code "+", a character with
// a code from 1 to N appends that vector, "0" switches to code "0", "-" to code "-".
std::vector<SelectedVector> SelectionFromMarkString(const std::string& marks, int n);

// Exchanges work[i][j] and work[j][i] for 1 <= i < j <= N.
void Transpose(ViewLevel& level);

// Regression: each axis k of the range (from "to" - 1 down to "from") is turned into the
// direction of the weighted cross-products of axis k with the axes k .. "to"; passes repeat
// until one turns nothing. False when Esc ended it.
bool Regression(ViewLevel& level, RotationUi& ui);

// Three axes: the listed vectors' doubled-angle images within the range are summed, the sum is
// halved back into a direction and the axes are turned so that axis "from" points along it.
// Each pass shows the doubled matrix and the sum, rings and waits for a key; Esc ends.
bool ThreeAxes(ViewLevel& level, RotationUi& ui);
// The doubled-angle image of the work matrix within the range (step 1 of three axes).
Grid DoubledImage(const ViewLevel& level);
// The halving of a normalised sum G over the range: H[from..to] (step 5 of three axes).
Row HalvedDirection(const Row& g, int from, int to);

// Tilting: in every block of axes i < k and vectors i, k of the range the block becomes
// diagonal with the same sum of squares and the same product of its diagonal. Not a rotation.
bool Tilting(ViewLevel& level, RotationUi& ui);
// The tilt of one block: work[i][i], work[k][i], work[i][k], work[k][k].
void TiltBlock(ViewLevel& level, int i, int k);

// Search: for adjacent axes the angle that maximises the summed squares of the "+" vectors on
// the first and of the "-" vectors on the second axis, found by a climb in steps from 1 degree
// down to 1/64 degree. Sweeps until Esc.
bool Search(ViewLevel& level, RotationUi& ui);
// The climb of one pair (a, a + 1): the angle in radians; its finest step is 1/16 degree.
double SearchAngle(const ViewLevel& level, int a);

// Recombination: vector 1 becomes the unit vector along the signed sum of the listed "+" and
// "-" vectors, named `name` ("++computed++" when empty), vectors 2, 3, ... the listed vectors
// themselves (times their sign) in increasing vector order, all brought into triangular form
// by plane rotations of adjacent axes from the last axis upwards (vector 1 on axis 1, vector 2
// in the plane of axes 1 and 2, ...). N becomes 1 + their number (at most 19 are taken). False
// (nothing changed) when no "+" or "-" vector is listed.
bool Recombine(ViewLevel& level, const std::string& name);

inline constexpr const char* kComputedName = "++computed++";

}  // namespace zk::viewer
