// Texts of the loadings plot; see plot_labels.h.
#include "plot/plot_labels.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/text.h"

namespace zk::plot {

namespace {

// Fixed-point text of v, `width` wide (right-aligned, wider when it must be), 2 decimals.
std::string Fixed(double v, int width) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.2f", width, v);
  return unsignedZeroText(buf, width);
}

std::string_view Trimmed(std::string_view t) {
  // Only blanks count, so a text of blanks alone gives an empty view. For "    1.00" first is 4
  // and the last non-blank is 7, so 4 characters remain. The view points into the caller's text
  // and must not outlive it.
  const auto first = t.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return t.substr(first, t.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string ScaleText(double scale) { return std::string(Trimmed(Fixed(scale, 8))); }

std::string LegendText(int axis) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d", axis);
  return std::string("Faktor ") + buf + ":";
}

std::string CoordinateText(PlotCoordinates c) {
  // Rounding comes before the division, so the values move in steps of 1/200: a u of 99.6 becomes
  // 100 and shows as 0.50.
  return Fixed(std::round(c.u) / kRadius, 5) + ":" + Fixed(std::round(c.w) / kRadius, 5);
}

std::string StatusLabel(const AnalysisSet& s, int var) {
  std::string text(s.varLabels[var].view());
  // Trimmed serves only as the test here; a label that is not blank keeps its leading blanks.
  if (Trimmed(text).empty()) text = s.varNames[var].str();
  text.resize(24, ' ');
  return text;
}

std::string PointCaption(const AnalysisSet& s, int var) {
  std::string_view t = Trimmed(s.varLabels[var].view());
  if (t.empty()) t = Trimmed(s.varNames[var].view());
  if (!t.empty()) return std::string(t);
  return "V_" + std::to_string(var);
}

}  // namespace zk::plot
