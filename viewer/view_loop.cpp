// The viewer's main loop and common keys; see view_loop.h. The modes it opens are
// axis_setting.cpp, variance_graph.cpp, differentiated.cpp and new_vector.cpp.
#include "viewer/view_loop.h"

#include <cmath>

#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "tui/key_input.h"
#include "viewer/graphic_text.h"
#include "viewer/projection.h"
#include "viewer/view_drawing.h"
#include "viewer/view_modes.h"
#include "viewer/viewer_data.h"
#include "viewer/viewer_log.h"

namespace zk::viewer {

namespace {

constexpr int kLabelColour = 13;
constexpr int kMessageRow = 440;

// Waits until the 18.2 Hz tick count differs from the one of the last frame; input that arrives
// meanwhile ends the wait so it is handled at once.
void waitForNextTick() {
  static std::uint32_t lastTick = 0;
  while (platform::ticks() == lastTick) {
    const std::uint64_t nextTickMs = (static_cast<std::uint64_t>(platform::ticks()) + 1) * 10000 / 182 + 1;
    const std::uint64_t now = platform::nowMs();
    const int wait = nextTickMs > now ? static_cast<int>(nextTickMs - now) : 1;
    if (platform::waitInput(wait)) break;
  }
  lastTick = platform::ticks();
}

void clearAndRedraw(ViewLevel& level) {
  platform::graphics().clear(platform::graphics().backgroundColour());
  DrawWholeScreen(level);
}

// Ctrl+C: colour = rnd(w1^2) + 2 rnd(w2^2) + 4 rnd(w3^2) + 8 rnd(s), s the sum of squares on
// axes 4..N, rnd to the nearest integer with halves to the even neighbour.
void recolourVectors(ViewLevel& level) {
  auto rnd = [](double x) { return static_cast<int>(std::nearbyint(x)); };
  for (int v = 1; v <= level.n; ++v) {
    const double w1 = level.work[1][v], w2 = level.work[2][v], w3 = level.work[3][v];
    double s = 0;
    for (int a = 4; a <= level.n; ++a) s += level.work[a][v] * level.work[a][v];
    level.vectorColour[v] = rnd(w1 * w1) + 2 * rnd(w2 * w2) + 4 * rnd(w3 * w3) + 8 * rnd(s);
  }
}

// A write error of the log: said in the message row until a key is pressed.
void showLogError(const std::string& error) {
  OutText(0, kMessageRow, "Schreibfehler " + std::string(kLogFileName) + ": " + error, 12);
  tui::readKeyCode();
  EraseRow(kMessageRow);
}

// Esc: waiting keys are dropped, then a second Esc ends the view level; any other key goes on.
bool pauseEndsLevel() {
  while (tui::keyAvailable()) {
    tui::readKeyCode();
    platform::delayMs(10);
  }
  return IsEsc(tui::readKeyCode());
}

// Enter: the spin made permanent. The plane of axisY and axisZ is turned so that the vectors
// keep the orientation the spinning panel shows (the projection turns them by +angle).
void makeSpinPermanent(ViewLevel& level) {
  const double angle = level.spinAngle;
  if (angle != 0) RotatePlane(level, level.axisY, level.axisZ, std::cos(angle), -std::sin(angle));
  level.spinAngle = 0;
  level.frameCount = 0;
  RedrawPicture(level);
  ShowLoadingsTable(level);
}

void turnByDegrees(ViewLevel& level, double degrees) {
  RotateByDegrees(level, degrees);
  RedrawPictureAndTable(level);
}

}  // namespace

// ---- ViewUi ----

bool ViewUi::keyWaiting() {
  platform::presentGraphics(false);  // a window shows the rotation while it runs
  return tui::keyAvailable();
}

KeyCode ViewUi::readKey() { return tui::readKeyCode(); }

void ViewUi::commonKey(ViewLevel& level, KeyCode key) {
  if (CharOf(key) == 0) {
    if (ScanOf(key) == key::scan::kIns) AddVector(level);
    return;
  }
  HandleCommonKey(level, *this, key);
}

void ViewUi::markRows(ViewLevel& level, int rowX, int rowY) { MarkPlaneRows(level, rowX, rowY); }

void ViewUi::redrawRows(ViewLevel& level, int a, int b) {
  DrawTableRow(level, a);
  DrawTableRow(level, b);
}

void ViewUi::redrawSpin(ViewLevel& level) {
  ComputeSpinProjection(level);
  DrawSpinFrame(level);
}

void ViewUi::redrawPanels(ViewLevel& level) { RedrawPicture(level); }
void ViewUi::redrawPicture(ViewLevel& level) { RedrawPictureAndTable(level); }
void ViewUi::showTableOf(ViewLevel& level, const Grid& m) { DrawTableOf(level, m); }
void ViewUi::pause(int ms) { platform::delayMs(ms); }

void ViewUi::bellAndWaitForKey() {
  platform::tone(880, 120);
  while (!tui::keyAvailable()) platform::waitInput(-1);
}

// ---- keys ----

void RunCriterion(ViewLevel& level, ViewUi& ui, Criterion criterion) {
  switch (criterion) {
    case Criterion::Centroid:
      ShowLabel("Zentroid...", kLabelColour);
      Centroid(level);
      break;
    case Criterion::PrincipalAxes:
      ShowLabel("Hauptachsen", kLabelColour);
      PrincipalAxes(level, ui);
      break;
    case Criterion::Quartimax:
      ShowLabel("Quartimax  ", kLabelColour);
      Quartimax(level, ui);
      break;
    case Criterion::Varimax:
      ShowLabel("Varimax    ", kLabelColour);
      Varimax(level, ui);
      break;
    case Criterion::MaximumX:
      ShowLabel("Max X-Achse", kLabelColour);
      MaximumXAxis(level, ui);
      break;
    case Criterion::Triangular:
      ShowLabel("Dreieck", kLabelColour);
      Triangular(level);
      break;
  }
  ClearPlaneMarks(level);
  RedrawPictureAndTable(level);
  ClearLabel();
}

bool HandleCommonKey(ViewLevel& level, ViewUi& ui, KeyCode key) {
  const unsigned char c = CharOf(key);
  switch (c) {
    case 0: return false;
    case 3:
      recolourVectors(level);
      clearAndRedraw(level);  // the spinning lines of the old colours cannot be taken away by XOR
      return true;
    case '#':
      clearAndRedraw(level);
      return true;
    case '1':
    case '2':
    case '3':
    case '4':
      viewerState().displayMode = c - '0';
      ShowLoadingsTable(level);
      return true;
    case 'K':
    case 'k':
      ShowCorrelationTable(level, viewerData().corr);
      return true;
    case 'L':
    case 'l':
      if (level.tableShown) HideTable(level);
      else ShowLoadingsTable(level);
      return true;
    case 'P':
    case 'p': {
      std::string error;
      if (!AppendLogBlock(level, error)) showLogError(error);
      return true;
    }
    case 'R':
    case 'r':
      level.spinning = !level.spinning;
      return true;
    case 'S':
    case 's':
      RunViewLevel(level.work, level.n, level.names);
      clearAndRedraw(level);
      return true;
    case 'x':
    case 'y':
    case 'z':
    case 'X':
    case 'Y':
    case 'Z':
      if (!level.tableShown) ShowLoadingsTable(level);
      AxisSettingMode(level, ui, static_cast<char>(c | 0x20));
      return true;
    case '+':
      if (level.tableMarksLevel < 3) ++level.tableMarksLevel;
      return true;
    case '-':
      if (level.tableMarksLevel > 0) --level.tableMarksLevel;
      return true;
    default: return false;
  }
}

bool HandleMainKey(ViewLevel& level, ViewUi& ui, KeyCode key) {
  switch (CharOf(key)) {
    case 0: return true;  // extended keys do nothing here
    case key::kEsc: return !pauseEndsLevel();
    case key::kEnter: makeSpinPermanent(level); return true;
    case '+': turnByDegrees(level, 1); return true;
    case '-': turnByDegrees(level, -1); return true;
    case '*': turnByDegrees(level, 10); return true;
    case '_': turnByDegrees(level, -10); return true;
    case 'C':
    case 'c':
      SelectAllVectors(level);
      RunCriterion(level, ui, Criterion::Centroid);
      return true;
    case 'H':
    case 'h':
      SelectAllVectors(level);
      RunCriterion(level, ui, Criterion::PrincipalAxes);
      return true;
    case 'Q':
    case 'q':
      SelectAllVectors(level);
      RunCriterion(level, ui, Criterion::Quartimax);
      return true;
    case 'V':
    case 'v':
      SelectAllVectors(level);
      RunCriterion(level, ui, Criterion::Varimax);
      return true;
    case 'M':
    case 'm': RunCriterion(level, ui, Criterion::MaximumX); return true;
    case 'G':
    case 'g': VarianceGraph(level, ui); return true;
    case 'D':
    case 'd': DifferentiatedMode(level, ui); return true;
    default: HandleCommonKey(level, ui, key); return true;
  }
}

void RunViewLevel(const Grid& coords, int n, const Names& names) {
  ViewLevel level;
  InitViewLevel(level, coords, n, names);
  ViewerState& state = viewerState();
  ++state.nestingLevel;
  clearAndRedraw(level);
  ViewUi ui;
  for (;;) {
    if (level.spinning) {
      AdvanceSpin(level);
      ComputeSpinProjection(level);
      DrawSpinFrame(level);
      waitForNextTick();
    } else if (!tui::keyAvailable()) {
      platform::waitInput(-1);
    }
    if (!tui::keyAvailable()) continue;
    if (!HandleMainKey(level, ui, tui::readKeyCode())) break;
  }
  --state.nestingLevel;
  if (state.lastDrawn == &level) state.lastDrawn = nullptr;
}

}  // namespace zk::viewer
