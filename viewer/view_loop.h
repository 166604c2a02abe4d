// The viewer's main loop: one view level from its start to Esc, Esc, with the spin paced by the
// timer tick, the main-loop keys and the common keys that every mode passes on. The modes it
// opens are view_modes.h; the real screen-and-keyboard side of the rotations is ViewUi.
#pragma once

#include "viewer/rotations.h"
#include "viewer/view_level.h"

namespace zk::viewer {

// The rotations' screen and keyboard: keys through the toolkit's key input, drawing through
// view_drawing.*.
class ViewUi final : public RotationUi {
 public:
  bool keyWaiting() override;
  KeyCode readKey() override;
  void commonKey(ViewLevel& level, KeyCode key) override;
  void markRows(ViewLevel& level, int rowX, int rowY) override;
  void redrawRows(ViewLevel& level, int a, int b) override;
  void redrawSpin(ViewLevel& level) override;
  void redrawPanels(ViewLevel& level) override;
  void redrawPicture(ViewLevel& level) override;
  void showTableOf(ViewLevel& level, const Grid& m) override;
  void pause(int ms) override;
  void bellAndWaitForKey() override;
};

// Runs a view level on a copy of the matrix, N and names until Esc, Esc. Nested view levels
// (key S) come back here.
void RunViewLevel(const Grid& coords, int n, const Names& names);

// The common keys (Ctrl+C, #, 1-4, K, L, P, R, S, x/y/z, + and -); false when the key is none
// of them. Extended keys are not common keys.
bool HandleCommonKey(ViewLevel& level, ViewUi& ui, KeyCode key);
// The main loop's own keys, then the common keys; false when the view level ends.
bool HandleMainKey(ViewLevel& level, ViewUi& ui, KeyCode key);

// A criterion rotation of the main loop or the method choice with its label at (540, 0); the
// picture and the table are redrawn afterwards.
enum class Criterion { Centroid, PrincipalAxes, Quartimax, Varimax, MaximumX, Triangular };
void RunCriterion(ViewLevel& level, ViewUi& ui, Criterion criterion);

// The extended scan codes the viewer uses.
inline unsigned ScanOf(KeyCode key) { return key >> 8; }
inline unsigned char CharOf(KeyCode key) { return static_cast<unsigned char>(key & 0xFF); }

}  // namespace zk::viewer
