// A view level: the working copy of the vectors that one run of the viewer's main loop turns and
// shows, with its axes, spin, table and selection state. view_loop.* runs it; projection.*,
// view_drawing.*, rotations.* and experimental_methods.* work on it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "viewer/viewer_data.h"

namespace zk::viewer {

// Sign codes of a selected vector: "+" weight +1, "-" weight -1, "0" listed without weight.
enum SignCode : std::uint8_t { kPlus = 0, kMinus = 1, kZero = 2 };

struct SelectedVector {
  int vector = 0;
  SignCode code = kPlus;
  bool operator==(const SelectedVector&) const = default;
};

using Row = std::array<double, kMaxVectors + 1>;  // one value per vector 0..20
using Order = std::array<int, kMaxVectors + 1>;   // positions 1..N hold vector numbers

struct ViewLevel {
  Grid work{};  // work[a][v]; column 0 is vector 0 (all 1 at the start), turned but never drawn
  Names names;
  int n = 0;
  int axisX = 1, axisY = 2, axisZ = 3;
  double spinAngle = 0;  // radians
  int frameCount = 0;
  bool spinning = true;
  bool tableShown = false;
  std::array<int, kMaxVectors + 1> vectorColour{};  // vector i starts with colour i
  Order drawOrder{}, prevDrawOrder{};
  Row spinA{}, spinB{}, spinD{};  // the spinning panel's current frame
  Row prevA{}, prevB{};           // and the one on the screen
  int tableMarksLevel = 1;        // 0..3
  int rangeFrom = 1, rangeTo = 0;
  std::vector<SelectedVector> selection;
  std::string markString;

  // What is on the screen, so it can be taken away again.
  int markedRowX = 0, markedRowY = 0;  // rows with the "x" / "y" marks of a plane rotation
  std::array<int, kMaxVectors + 1> stillX{}, stillY{};  // end pixels of the still panel's lines
  int stillDrawn = 0;                                   // vectors drawn in the still panel
  int spinDrawn = 0;                                    // vectors drawn in the spinning panel
  std::vector<int> varianceCurve;                       // f(0..359) of the last variance graph
};

// Program-wide viewer state beside the loaded data.
struct ViewerState {
  int displayMode = 1;   // 1..4, the loadings table's display mode
  int nestingLevel = 0;  // open view levels
  bool logCreated = false;  // "ZKA-GRAF.TAB" has been created in this run
  const ViewLevel* lastDrawn = nullptr;  // the view level that drew the last spinning frame
};
ViewerState& viewerState();
void InitViewerState();

// View level start: copy of the caller's matrix, names and N, vector 0 set to 1 on every axis,
// axes 1/2/3, range 1..N, all vectors selected "+", colours 1..N, draw order 1..N.
void InitViewLevel(ViewLevel& level, const Grid& coords, int n, const Names& names);

// The weight of a sign code in the criteria's sums (+1, -1, 0).
inline double Weight(SignCode code) { return code == kPlus ? 1.0 : code == kMinus ? -1.0 : 0.0; }

// All vectors 1..N selected "+", range 1..N: what the main loop's criterion keys work on.
void SelectAllVectors(ViewLevel& level);

}  // namespace zk::viewer
