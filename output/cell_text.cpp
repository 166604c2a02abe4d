// The texts of one table cell; see cell_text.h.
#include "output/cell_text.h"

#include <algorithm>
#include <cmath>

#include "output/export_text.h"

namespace zk {

namespace {

// Symbol mode shading, lightest first: blank, ·, ∙, ♦, ♥, ☻, ░, ▒, ▓, █.
constexpr char kSymbols[10] = {' ', '\xFA', '\xF9', '\x04', '\x03', '\x02', '\xB0', '\xB1', '\xB2', '\xDB'};

}  // namespace

std::string CutRightAligned(std::string_view text, int width) {
  // A negative width counts as 0 and gives an empty string; a cut text keeps its left end.
  if (static_cast<int>(text.size()) >= width) return std::string(text.substr(0, static_cast<std::size_t>(std::max(width, 0))));
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + std::string(text);
}

int ColWidthFor(int decimals) {
  if (decimals <= 0) return 2;
  if (decimals == 1) return 4;
  return decimals + decimals / 4 + 6;
}

char SymbolFor(double x) {
  // The cap bounds the class for |x| ≥ 1: 10 · 0.99999999 rounds to 10, k becomes 11 and is then
  // held at 10. For x = 0.25, 2.5 rounds to 2 and k = 3.
  const double m = std::min(std::fabs(x), 0.99999999);
  int k = static_cast<int>(std::nearbyint(10.0 * m)) + 1;  // halves go to the even neighbour
  if (k > 10) k = 10;
  return kSymbols[k - 1];
}

std::string FormatCell(double value, int width, int decimals) {
  const double threshold = 0.5 * std::pow(10.0, -decimals);
  if (std::fabs(value) >= threshold) return exports::Fixed(value, width, decimals);
  // With width 7 and 2 decimals the dot lands in column 5, where Fixed puts its decimal point.
  if (decimals > 0) return CutRightAligned(".", width - decimals) + std::string(static_cast<std::size_t>(decimals), ' ');
  return CutRightAligned(".", width);
}

}  // namespace zk
