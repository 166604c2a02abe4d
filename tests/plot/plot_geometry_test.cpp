// The pure geometry and texts of the loadings plot: projection of loadings to pixels under the
// display options, the left-to-right places, coordinates under the mouse, the nearest point,
// the drag direction, the point keys and the status texts.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "plot/plot_geometry.h"
#include "plot/plot_labels.h"
#include "tests/plot/plot_fixture.h"

namespace zk::test {
namespace {

using plot::AxisDirection;

// ---- projection ----

struct ProjectionCase {
  const char* why;
  double x, y;           // loadings of the variable on axes 1 and 2
  double sd, otherSd;    // its standard deviation and that of a second variable at the origin
  double norm;           // its norm factor
  bool sdLength, kaiser;
  // Mode 1 plots the value as it is, 2 its square, 3 its square with the sign kept; 4 leaves the
  // value unchanged in these rows, as 1 does.
  int valueMode;
  int px, py;            // expected pixel
  double scale;          // expected scaleX = scaleY
};
// gtest prints a parameter through this operator, so a failing row is reported by its own
// description and not as raw bytes.
std::ostream& operator<<(std::ostream& o, const ProjectionCase& c) { return o << c.why; }

class Projection : public PlotFixture, public ::testing::WithParamInterface<ProjectionCase> {};

// Variable 1 is the one measured. Variable 2 has zero loadings, so its standard deviation can
// raise the common scale without moving its own pixel. With sds 2 and 4 the scale is 4, and 0.5 *
// 2 / 4 * 200 puts variable 1 50 pixels right of 320.
TEST_P(Projection, PixelAndScale) {
  const ProjectionCase& c = GetParam();
  loadRows({{c.x, c.y}, {0.0, 0.0}});
  AnalysisSet& s = analysisSet();
  // Variables are numbered from 1 here and in the frame's points. These values and the options
  // below must be in place before BuildPlotFrame, which turns them into pixels.
  s.stdDevs[1] = c.sd;
  s.stdDevs[2] = c.otherSd;
  s.normFactors[1] = c.norm;
  s.normFactors[2] = 1.0;
  s.options.showSdLength = c.sdLength;
  s.options.showKaiser = c.kaiser;
  s.display.valueMode = c.valueMode;
  plot::PlotFrame f;
  ASSERT_TRUE(plot::BuildPlotFrame(s, s.loadings, 1, 2, f));
  EXPECT_EQ(f.points[1].px, c.px);
  EXPECT_EQ(f.points[1].py, c.py);
  EXPECT_DOUBLE_EQ(f.scaleX, c.scale);
  EXPECT_DOUBLE_EQ(f.scaleY, c.scale);
  // Checked in each row: a zero loading stays at the centre whatever the sd, including the row
  // where both sds are 0 and the scale falls back to 1.
  EXPECT_EQ(f.points[2].px, 320);  // the origin
  EXPECT_EQ(f.points[2].py, 240);
}

// The pixels follow px = 320 + 200 * v / scale and py = 240 - 200 * v / scale. The value v is
// built in the order sd, value mode, Kaiser factor, and the scale divides last. With all three:
// 0.5 * 2 = 1, squared 1, times 0.5 is 0.5, over 2 is 0.25, so px = 320 + 50 = 370. Dividing
// before the square would give 345.
INSTANTIATE_TEST_SUITE_P(
    Table, Projection,
    ::testing::Values(
        ProjectionCase{"plain values, one unit is 200 pixels", 0.5, 0.25, 1, 1, 1, false, false, 1, 420, 190, 1},
        ProjectionCase{"negative values go left and down", -0.5, -0.25, 1, 1, 1, false, false, 1, 220, 290, 1},
        ProjectionCase{"sd length: times sd 2, scale is the largest sd 4", 0.5, 0.5, 2, 4, 1, true, false, 1, 370, 190, 4},
        ProjectionCase{"sd length with a negative sd: the scale is its magnitude", 0.5, 0.5, -2, 1, 1, true, false, 1,
                       220, 340, 2},
        ProjectionCase{"sd length with all sd 0: scale 1 and the point at the origin", 0.5, 0.5, 0, 0, 1, true, false, 1,
                       320, 240, 1},
        ProjectionCase{"sd shown only with the option", 0.5, 0.5, 3, 1, 1, false, false, 1, 420, 140, 1},
        ProjectionCase{"value mode 2 squares", -0.5, 0.5, 1, 1, 1, false, false, 2, 370, 190, 1},
        ProjectionCase{"value mode 3 keeps the sign: x|x|", -0.5, 0.5, 1, 1, 1, false, false, 3, 270, 190, 1},
        ProjectionCase{"value mode 4 leaves the values", -0.5, 0.5, 1, 1, 1, false, false, 4, 220, 140, 1},
        ProjectionCase{"Kaiser factor after the square", 0.5, 0.25, 1, 1, 2, false, true, 2, 420, 215, 1},
        ProjectionCase{"Kaiser factor only with the option", 0.5, 0.25, 1, 1, 2, false, false, 1, 420, 190, 1},
        ProjectionCase{"sd, square, then Kaiser", 0.5, 0.0, 2, 2, 0.5, true, true, 2, 370, 240, 2},
        ProjectionCase{"far outside: held to 16 bits", 1e6, -1e6, 1, 1, 1, false, false, 1, 32767, 32767, 1}));

// The second argument is the scale, so 0.5 at scale 200 is an offset of half a pixel. Centre and
// offset are added before rounding: 319.5 becomes 320, while rounding the -0.5 alone away from
// zero would give -1 and pixel 319.
TEST(PixelRounding, HalfAPixelGoesAwayFromZeroOfTheWholeSum) {
  EXPECT_EQ(plot::PixelX(0.5, 200), 321);   // 320.5
  EXPECT_EQ(plot::PixelX(-0.5, 200), 320);  // 319.5
  EXPECT_EQ(plot::PixelY(0.5, 200), 240);   // 239.5
  EXPECT_EQ(plot::PixelY(-0.5, 200), 241);  // 240.5
  EXPECT_EQ(plot::PixelX(-1000, 1), -32768);
  // Converting a NaN to an integer is undefined in C++, and it fails ordinary range comparisons,
  // so it needs a defined result of its own: the upper limit.
  EXPECT_EQ(plot::PixelX(std::nan(""), 1), 32767);
}

TEST_F(PlotFixture, PlacesRunLeftToRightAndKeepTheOrderOfEqualX) {
  loadRows({{0.3, 0.0}, {-0.2, 0.1}, {0.3, -0.5}, {-0.9, 0.0}, {0.0, 0.2}});
  plot::PlotFrame f;
  ASSERT_TRUE(plot::BuildPlotFrame(analysisSet(), analysisSet().loadings, 1, 2, f));
  // Entry 0 is a filler, so that place p is order[p]. V1 and V3 share x = 0.3 and keep their
  // variable order, which makes the places reproducible when points lie above one another.
  EXPECT_EQ(f.order, (std::vector<int>{0, 4, 2, 5, 1, 3}));
  EXPECT_EQ(f.count, 5);
}

TEST_F(PlotFixture, PlotsTheNamedAxesAndRefusesAnEmptyOne) {
  loadRows({{0.1, 0.2, 0.3}});
  plot::PlotFrame f;
  // The axis arguments are horizontal first, then vertical. Passing 3 and 1 shows that neither the
  // order nor the gap between the numbers is assumed.
  ASSERT_TRUE(plot::BuildPlotFrame(analysisSet(), analysisSet().loadings, 3, 1, f));
  EXPECT_EQ(f.points[1].px, 380);  // 0.3 on the horizontal axis
  EXPECT_EQ(f.points[1].py, 220);  // 0.1 on the vertical one
  analysisSet().loadings.freeSlot(2);
  EXPECT_FALSE(plot::BuildPlotFrame(analysisSet(), analysisSet().loadings, 2, 1, f));
  // A refused call must not half-fill the frame: it still describes axes 3 and 1 from the
  // successful call.
  EXPECT_EQ(f.axisX, 3);  // unchanged
}

// ---- the mouse ----

struct CoordinateCase {
  const char* why;
  // Mouse pixel. The cross is centred at (319, 239), one pixel left of and above the (320, 240)
  // where a zero loading is projected.
  int x, y;
  AxisDirection d;
  double scale;
  // Pixel distances along the turned first and second axis, already multiplied by the scale; the
  // text shows them divided by 200.
  double u, w;
  std::string text;
};
std::ostream& operator<<(std::ostream& o, const CoordinateCase& c) { return o << c.why; }

class Coordinates : public ::testing::TestWithParam<CoordinateCase> {};

TEST_P(Coordinates, UnderTheMouse) {
  const CoordinateCase& c = GetParam();
  const plot::PlotCoordinates got = plot::CoordinatesAt(c.x, c.y, c.d, c.scale, c.scale);
  EXPECT_NEAR(got.u, c.u, 1e-12);
  EXPECT_NEAR(got.w, c.w, 1e-12);
  EXPECT_EQ(plot::CoordinateText(got), c.text);
}

// Cosine and sine of 45 degrees alike, so {kR, kR} is a unit direction.
const double kR = std::sqrt(0.5);

// With dx = x - 319 and dy = 239 - y, u is (dx * cosA + dy * sinA) * scale and w is (dy * cosA -
// dx * sinA) * scale. For (419, 139) and direction (0.6, 0.8) both dx and dy are 100, so u = 60 +
// 80 = 140 and w = 60 - 80 = -20, shown as 0.70 and -0.10.
INSTANTIATE_TEST_SUITE_P(
    Table, Coordinates,
    ::testing::Values(
        CoordinateCase{"centre of the cross", 319, 239, {1, 0}, 1, 0, 0, " 0.00: 0.00"},
        CoordinateCase{"right on the first axis", 419, 239, {1, 0}, 1, 100, 0, " 0.50: 0.00"},
        CoordinateCase{"up is the second axis", 319, 189, {1, 0}, 1, 0, 50, " 0.00: 0.25"},
        CoordinateCase{"left and down", 219, 289, {1, 0}, 1, -100, -50, "-0.50:-0.25"},
        CoordinateCase{"first axis turned straight up", 319, 139, {0, 1}, 1, 100, 0, " 0.50: 0.00"},
        CoordinateCase{"turned up: right is minus the second axis", 419, 239, {0, 1}, 1, 0, -100, " 0.00:-0.50"},
        CoordinateCase{"turned to (0.6, 0.8)", 419, 139, {0.6, 0.8}, 1, 140, -20, " 0.70:-0.10"},
        CoordinateCase{"times the scale", 419, 189, {1, 0}, 2, 200, 100, " 1.00: 0.50"},
        CoordinateCase{"a rounded -0 has no sign", 318, 239, {1, 0}, 0.001, -0.001, 0, " 0.00: 0.00"},
        CoordinateCase{"whole pixels before the division: 0.4 pixel is 0", 320, 239, {1, 0}, 0.4, 0.4, 0, " 0.00: 0.00"},
        CoordinateCase{"wide values push the field", 319 + 200, 239, {1, 0}, 100, 20000, 0, "100.00: 0.00"}));

// The limits are inclusive and not symmetric about the cross: 200 pixels to the left of and above
// (319, 239), but 201 to the right and below.
TEST(CoordinateField, Bounds) {
  EXPECT_TRUE(plot::InCoordinateField(119, 39));
  EXPECT_TRUE(plot::InCoordinateField(520, 440));
  EXPECT_FALSE(plot::InCoordinateField(118, 200));
  EXPECT_FALSE(plot::InCoordinateField(521, 200));
  EXPECT_FALSE(plot::InCoordinateField(300, 38));
  EXPECT_FALSE(plot::InCoordinateField(300, 441));
}

struct NearCase {
  const char* why;
  int x, y, current;
  AxisDirection d;
  // 1 to count names a point, 0 means near an axis, and count + 1 means away from both. With three
  // points, "away" is therefore 4.
  int place;
};
std::ostream& operator<<(std::ostream& o, const NearCase& c) { return o << c.why; }

class NearestPoint : public PlotFixture, public ::testing::WithParamInterface<NearCase> {};

TEST_P(NearestPoint, PlaceUnderTheMouse) {
  // Points (pixels): V1 (420, 140), V2 (423, 143) close beside it, V3 (220, 340).
  // Places left to right: 1 = V3, 2 = V1, 3 = V2.
  loadRows({{0.5, 0.5}, {0.515, 0.485}, {-0.5, -0.5}});
  plot::PlotFrame f;
  ASSERT_TRUE(plot::BuildPlotFrame(analysisSet(), analysisSet().loadings, 1, 2, f));
  // Guards the setup: the rows with two near points only mean something while V2 is at place 3,
  // three pixels right of V1.
  ASSERT_EQ(f.pointAt(3).px, 423);
  const NearCase& c = GetParam();
  EXPECT_EQ(plot::PlaceUnderMouse(f, c.x, c.y, c.current, c.d), c.place);
}

// The first point within 4 pixels in both directions wins, not the closest. At (421, 141) V1 is 1
// pixel off and V2 is 2, yet a search from place 3 returns V2. At (418, 138) V2 is 5 off, so the
// search wraps past place 1 to V1. For the axes the limit is stricter: 3 pixels is near, exactly 4
// is away.
INSTANTIATE_TEST_SUITE_P(
    Table, NearestPoint,
    ::testing::Values(NearCase{"on a point", 220, 340, 1, {1, 0}, 1},
                      NearCase{"4 pixels off in both directions still counts", 224, 336, 2, {1, 0}, 1},
                      NearCase{"5 pixels off does not", 225, 340, 1, {1, 0}, 4},
                      NearCase{"two near: the search starts at the current place", 421, 141, 3, {1, 0}, 3},
                      NearCase{"two near: from place 2 the first is found", 421, 141, 2, {1, 0}, 2},
                      NearCase{"the search wraps round past the last place", 418, 138, 3, {1, 0}, 2},
                      NearCase{"a current place of count + 1 starts at 1", 421, 141, 4, {1, 0}, 2},
                      NearCase{"a current place of 0 starts at 1", 421, 141, 0, {1, 0}, 2},
                      NearCase{"near the first axis: 0, a drag turns the cross", 500, 242, 1, {1, 0}, 0},
                      NearCase{"near the second axis: 0", 316, 100, 1, {1, 0}, 0},
                      NearCase{"exactly 4 from both axes: away", 323, 235, 1, {1, 0}, 4},
                      NearCase{"away from points and axes: count + 1", 500, 100, 1, {1, 0}, 4},
                      NearCase{"the axes turned up: the horizontal line is the second axis", 500, 240, 1, {0, 1}, 0},
                      NearCase{"turned by 45 degrees: the old second axis is away", 319, 300, 1, {kR, kR}, 4}));

// A frame without points has count 0, so a search that wraps round must end at once even though it
// is told to start at place 1.
TEST_F(PlotFixture, NoPointsNoPlace) {
  plot::PlotFrame f;
  EXPECT_EQ(plot::FindPointNear(f, 320, 240, 1), 0);
}

struct DragCase {
  const char* why;
  int x, y;
  bool turns;
  double cosA, sinA;
};
std::ostream& operator<<(std::ostream& o, const DragCase& c) { return o << c.why; }

class Drag : public ::testing::TestWithParam<DragCase> {};

TEST_P(Drag, ReleaseGivesDirection) {
  const DragCase& c = GetParam();
  const auto d = plot::DragDirection(c.x, c.y);
  ASSERT_EQ(d.has_value(), c.turns);
  // The row on the centre ends here: it has no direction to dereference, and its cosA and sinA are
  // only fillers.
  if (!d) return;
  EXPECT_NEAR(d->cosA, c.cosA, 1e-15);
  EXPECT_NEAR(d->sinA, c.sinA, 1e-15);
  // The direction must have unit length, because a turn by it would otherwise stretch the
  // loadings.
  EXPECT_NEAR(d->cosA * d->cosA + d->sinA * d->sinA, 1.0, 1e-15);
}

// The direction is the offset from (319, 239), with up positive, divided by its length. For (316,
// 243) that is (-3, -4) / 5 = (-0.6, -0.8). On the centre the length is 0 and there is nothing to
// divide by.
INSTANTIATE_TEST_SUITE_P(Table, Drag,
                         ::testing::Values(DragCase{"to the right: unchanged", 500, 239, true, 1, 0},
                                           DragCase{"straight up", 319, 100, true, 0, 1},
                                           DragCase{"straight down", 319, 400, true, 0, -1},
                                           DragCase{"to the left: half a turn", 10, 239, true, -1, 0},
                                           DragCase{"up and right at 45 degrees", 419, 139, true, kR, kR},
                                           DragCase{"3-4-5 below left", 316, 243, true, -0.6, -0.8},
                                           DragCase{"one pixel from the centre is enough", 320, 239, true, 1, 0},
                                           DragCase{"on the centre: no direction", 319, 239, false, 0, 0}));

TEST(PointKeys, Table) {
  struct Row {
    const char* why;
    KeyCode key;
    int current, count;
    int place;  // -1: not a point key
  } rows[] = {
      {"Home to the first", kHome, 3, 5, 1},
      {"End to the last", kEnd, 2, 5, 5},
      {"Left one back", kLeft, 3, 5, 2},
      {"Up one back", kUp, 3, 5, 2},
      {"not below 1", kLeft, 1, 5, 1},
      {"from 'none' (0) to 1", kUp, 0, 5, 1},
      {"Right one on", kRight, 3, 5, 4},
      {"Down one on", kDown, 3, 5, 4},
      {"not above the count", kDown, 5, 5, 5},
      {"from 'away' (count + 1) back to the last", kLeft, 6, 5, 5},
      {"from 'away' Right stays on the last", kRight, 6, 5, 5},
      {"other extended keys are ignored", 0x4900, 3, 5, -1},
      {"characters are ignored", 'x', 3, 5, -1},
      {"keypad digit with its scan code is a character", 0x4F31, 3, 5, -1},
      {"no points: nothing to move to", kHome, 0, 0, -1},
  };
  for (const Row& r : rows) {
    const auto got = plot::PlaceAfterKey(r.key, r.current, r.count);
    // Real places start at 1, so -1 can stand for "no place" without hiding a wrong result.
    EXPECT_EQ(got.value_or(-1), r.place) << r.why;
  }
}

// ---- texts ----

TEST(PlotTexts, ScaleAndLegend) {
  EXPECT_EQ(plot::ScaleText(1.0), "1.00");
  EXPECT_EQ(plot::ScaleText(2.345), "2.35");
  EXPECT_EQ(plot::ScaleText(123456.0), "123456.00");
  // The number is right-aligned in two columns, and a longer one widens the text instead of being
  // cut.
  EXPECT_EQ(plot::LegendText(1), "Faktor  1:");
  EXPECT_EQ(plot::LegendText(12), "Faktor 12:");
  EXPECT_EQ(plot::LegendText(200), "Faktor 200:");
}

// The status text is 24 columns wide, padded or cut, and keeps leading blanks; the caption is
// trimmed. A blank label falls back to the variable's name. If that is blank too, the caption
// becomes V_ and the number, while the status stays blank.
TEST_F(PlotFixture, PointTexts) {
  loadRows({{0, 0}, {0, 0}, {0, 0}, {0, 0}});
  AnalysisSet& s = analysisSet();
  s.varLabels[1] = "  Holzart und Dichte  ";
  s.varLabels[2] = "   ";
  s.varNames[2] = " x2";
  s.varLabels[3] = "";
  s.varNames[3] = "  ";
  s.varLabels[4] = "Ein sehr langes Label mit mehr als 24 Zeichen";
  struct Row {
    int var;
    std::string status, caption;
  } rows[] = {
      {1, "  Holzart und Dichte    ", "Holzart und Dichte"},
      {2, " x2                     ", "x2"},
      {3, "                        ", "V_3"},
      {4, "Ein sehr langes Label mi", "Ein sehr langes Label mit mehr als 24 Ze"},  // labels hold 40,
  };
  for (const Row& r : rows) {
    EXPECT_EQ(plot::StatusLabel(s, r.var), r.status) << r.var;
    EXPECT_EQ(plot::PointCaption(s, r.var), r.caption) << r.var;
  }
}

}  // namespace
}  // namespace zk::test
