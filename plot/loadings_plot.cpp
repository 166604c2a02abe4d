// The event loop of the loadings plot; see loadings_plot.h. The loop reads keys through the key
// input layer (forced to Normal) and the mouse, in pixels while graphics is open, from the
// platform; what it draws is plot_picture.cpp, the final turn plot_rotation.cpp.
#include "plot/loadings_plot.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <numbers>
#include <string>
#include <vector>

#include "dataset/history.h"
#include "dataset/marked_criteria.h"

#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "plot/plot_geometry.h"
#include "plot/plot_picture.h"
#include "plot/plot_rotation.h"
#include "tui/key_input.h"
#include "tui/messages.h"
#include "tui/stacks.h"
#include "tui/menu_text.h"
#include "platform/keys.h"

namespace zk::plot {

namespace {

using platform::GraphicsImage;
using platform::GraphicsSurface;
using platform::MouseState;

constexpr int kLeft = 1, kRight = 2, kBoth = kLeft | kRight;

struct PlotSession {
  AnalysisSet& s;
  GraphicsSurface& g;
  PlotFrame frame;
  AxisDirection direction;
  GraphicsImage cross;
  int current = 1;  // a place 1..count, 0 on an axis line, count + 1 elsewhere
  int shown = 0;    // the place whose label stands in the status field
  int lastX = 0, lastY = 0;
  int axisX = 0, axisY = 0;
  bool dragNoteShown = false;
  std::vector<double> turnedX{}, turnedY{};  // the plotted pair turned as dragged, for the criteria

  bool onPoint() const { return current >= 1 && current <= frame.count; }
};

std::string Number5(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.5f", x);
  return buf;
}

bool BothButtons(const MouseState& m) { return (m.buttons & kBoth) == kBoth; }

// The idle wait of the plot, then the mouse as it now stands.
MouseState NextMouse() {
  platform::waitInput(-1);
  return platform::mouseState();
}

// The status fields for the mouse at (x, y): the coordinates inside their field, the place
// under the mouse, and the label of a newly reached point.
void UpdateStatus(PlotSession& p, int x, int y) {
  const PlotCoordinates c = CoordinatesAt(x, y, p.direction, p.frame.scaleX, p.frame.scaleY);
  if (InCoordinateField(x, y)) ShowCoordinates(p.g, c);
  p.current = PlaceUnderMouse(p.frame, x, y, p.current, p.direction);
  if (p.onPoint() && p.current != p.shown) {
    if (p.dragNoteShown) ClearDragNote(p.g), p.dragNoteShown = false;
    ShowPointLabel(p.g, p.s, p.frame.variableAt(p.current));
    p.shown = p.current;
  }
  p.lastX = x;
  p.lastY = y;
}

// A point key moved the current place: the pointer goes onto that point.
void MoveToPlace(PlotSession& p, int place) {
  p.current = place;
  const PlotPoint& pt = p.frame.pointAt(place);
  platform::setMousePosition(pt.px, pt.py);
  UpdateStatus(p, pt.px, pt.py);
}

// Waits until the buttons are up. False when both were down together (the mode ends); a key
// ends the wait early and is left for the main loop.
bool WaitRelease() {
  for (;;) {
    if (tui::keyAvailable()) return true;
    const MouseState m = NextMouse();
    if (BothButtons(m)) return false;
    if (m.buttons == 0) return true;
  }
}

// Keys typed while a button is held: true for ESC, every other key is dropped.
bool EscTyped() {
  bool esc = false;
  while (tui::keyAvailable() && !esc) esc = tui::keyChar(tui::readKeyCode()) == key::kEsc;
  return esc;
}

// The right button on a point: the point is highlighted while the button is held; on release a
// line runs to the mouse and the caption is written there. ESC meanwhile cancels.
bool LabelDrag(PlotSession& p, int var) {
  const PlotPoint& pt = p.frame.points[static_cast<std::size_t>(var)];
  XorPointHighlight(p.g, pt);
  MouseState m = platform::peekMouseState();
  bool cancelled = false, end = false;
  for (;;) {
    if (EscTyped()) {
      cancelled = true;
      break;
    }
    m = NextMouse();
    if (BothButtons(m)) end = true;
    if (end || m.buttons == 0) break;
  }
  XorPointHighlight(p.g, pt);
  if (end) return false;
  if (cancelled) return WaitRelease();
  WriteCaptionAt(p.g, p.s, p.frame, var, m.col, m.row);
  return true;
}

// The turn of the plotted pair for direction d in degrees, as the journal books it.
double TurnDegrees(AxisDirection d) { return -std::atan2(d.sinA, d.cosA) * 180.0 / std::numbers::pi; }

// The criterion values of the marked part with the plotted pair turned to d, and the turn,
// in the label field while the drag goes on.
void ShowDragCriteria(PlotSession& p, AxisDirection d) {
  const AnalysisSet& s = p.s;
  const double* x = s.loadings[p.axisX];
  const double* y = s.loadings[p.axisY];
  if (!x || !y) return;
  p.turnedX.resize(static_cast<std::size_t>(s.varCount) + 1);
  p.turnedY.resize(p.turnedX.size());
  for (int v = 1; v <= s.varCount; ++v) {
    p.turnedX[static_cast<std::size_t>(v)] = x[v] * d.cosA + y[v] * d.sinA;
    p.turnedY[static_cast<std::size_t>(v)] = y[v] * d.cosA - x[v] * d.sinA;
  }
  const CriterionValues c = MarkedCriteria(LiveCriterionPart(), [&](int a) -> const double* {
    if (a == p.axisX) return p.turnedX.data();
    if (a == p.axisY) return p.turnedY.data();
    return s.loadings[a];
  });
  ShowDragNote(p.g, AngleText(TurnDegrees(d)) + " Varimax " + Number5(c.varimax) + " Quartimax " + Number5(c.quartimax));
  p.dragNoteShown = true;
}

// Either button on an axis line: a rubber band from the centre follows the mouse; on release
// the cross turns so that the first axis points to the release position. ESC cancels the drag.
bool RotationDrag(PlotSession& p, int x, int y) {
  XorDragMark(p.g, x, y);
  XorRubberBand(p.g, x, y);
  int bandX = x, bandY = y;
  for (;;) {
    if (EscTyped()) {
      XorRubberBand(p.g, bandX, bandY);
      XorDragMark(p.g, x, y);
      return WaitRelease();
    }
    const MouseState m = NextMouse();
    if (BothButtons(m)) {
      XorRubberBand(p.g, bandX, bandY);
      return false;
    }
    if (m.col != bandX || m.row != bandY) {
      XorRubberBand(p.g, bandX, bandY);
      bandX = m.col;
      bandY = m.row;
      XorRubberBand(p.g, bandX, bandY);
      if (const auto d = DragDirection(bandX, bandY)) ShowDragCriteria(p, *d);
    }
    if (m.buttons == 0) break;
  }
  XorRubberBand(p.g, bandX, bandY);
  XorDragMark(p.g, bandX, bandY);
  if (const auto d = DragDirection(bandX, bandY)) {
    GraphicsImage next = AxisCrossImage(*d);
    XorImage(p.g, p.cross);
    XorImage(p.g, next);
    p.cross = std::move(next);
    p.direction = *d;
  }
  return true;
}

// A button went down at m with the status already updated for that spot. False: the mode ends.
bool HandleButtons(PlotSession& p, const MouseState& m) {
  if (BothButtons(m)) return false;
  if (p.onPoint()) {
    const int var = p.frame.variableAt(p.current);
    if (m.buttons & kLeft) {
      WriteCaptionBeside(p.g, p.s, p.frame, var);
      return WaitRelease();
    }
    if (m.buttons & kRight) return LabelDrag(p, var);
  } else if (p.current == 0 && (m.buttons & kBoth)) {
    return RotationDrag(p, m.col, m.row);
  }
  return WaitRelease();
}

// Until ESC or both buttons.
void RunEventLoop(PlotSession& p) {
  for (;;) {
    const MouseState m = platform::mouseState();
    if (m.col != p.lastX || m.row != p.lastY || m.buttons != 0) UpdateStatus(p, m.col, m.row);
    if (tui::keyAvailable()) {
      const tui::KeyCode key = tui::readKeyCode();
      if (tui::keyChar(key) == key::kEsc) return;
      if (const auto place = PlaceAfterKey(key, p.current, p.frame.count)) MoveToPlace(p, *place);
      continue;
    }
    if (m.buttons != 0) {
      if (!HandleButtons(p, m)) return;
      continue;
    }
    platform::waitInput(-1);
  }
}

// The plot between opening and closing graphics; the direction the first axis was left in.
AxisDirection PlotOnGraphics(AnalysisSet& s, PlotFrame&& frame, int axisX, int axisY) {
  PlotSession p{s, platform::graphics(), std::move(frame), {}, {}};
  p.axisX = axisX;
  p.axisY = axisY;
  DrawPicture(p.g, p.frame);
  p.cross = AxisCrossImage(p.direction);
  XorImage(p.g, p.cross);
  DrawPoints(p.g, s, p.frame);
  const MouseState start = platform::mouseState();
  p.lastX = start.col;
  p.lastY = start.row;
  RunEventLoop(p);
  // Both buttons may still be down: the text mode must not see them as a click.
  if (platform::peekMouseState().buttons != 0) WaitRelease();
  return p.direction;
}

}  // namespace

void RunPlot(LoadingMatrix& loadings) {
  AnalysisSet& s = analysisSet();
  BuildMarkedLists();
  if (s.markedAxisCount < 2) return;
  if (s.options.showKaiser) UpdateNormFactors(loadings);
  const int axisX = s.markedAxes[1], axisY = s.markedAxes[2];
  PlotFrame frame;
  if (!BuildPlotFrame(s, loadings, axisX, axisY, frame)) return;

  if (!tui::EnterGraphicsScreen()) return;
  const MouseState textMouse = platform::peekMouseState();
  tui::SaveKeyMode();
  tui::ForceNormalMode();
  AxisDirection direction;
  try {
    direction = PlotOnGraphics(s, std::move(frame), axisX, axisY);
  } catch (const std::bad_alloc&) {
    direction = {};  // the picture could not be drawn: leave as if nothing was dragged
  }
  platform::closeGraphics();
  MouseState stale;
  platform::takeMousePress(stale);
  platform::setMousePosition(textMouse.col, textMouse.row);
  tui::RestoreKeyMode();
  if (ApplyPlotRotation(s, axisX, axisY, direction)) {
    StepInfo info;
    info.label = cp("Drehung im Plot");
    info.text = cp("Drehung im Plot Achsen ") + std::to_string(axisX) + "/" + std::to_string(axisY) + " um " + AngleText(TurnDegrees(direction));
    info.rotation = true;
    DescribeStep(std::move(info));
  }
  tui::PopScreen();
}

}  // namespace zk::plot
