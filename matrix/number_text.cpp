// Writing and reading numbers for the matrix view; see number_text.h.
#include "matrix/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zk {

// Converts numbers to text for display and typed text back to numbers. The two formatters pad on
// the left and let a value that needs more room run past the width, while the reader filters the
// characters before parsing and writes its result last.
std::string FormatFixed(double x, int width, int decimals) {
  decimals = std::clamp(decimals, 0, 30);
  // Half a unit of the last shown place: with 2 decimals the limit is 0.005, so -0.004 becomes 0.
  const double limit = 0.5 * std::pow(10.0, -decimals);
  if (std::fabs(x) < limit) x = 0.0;  // no "-0.000000"
  char buf[400];
  std::snprintf(buf, sizeof buf, "%*.*f", std::clamp(width, 0, 80), decimals, x);
  return buf;
}

std::string FormatExp(double x, int width) {
  const int decimals = std::max(1, width - 7);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*E", decimals, x);
  std::string text = buf;
  if (text[0] != '-') text.insert(text.begin(), ' ');
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

bool ReadNumber(std::string_view text, double& value) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  const auto last = text.find_last_not_of(' ');
  std::string number(text.substr(first, last - first + 1));
  std::replace(number.begin(), number.end(), ',', '.');
  // Only what strtod reads as a plain decimal number: no "inf", "nan" or hexadecimal.
  if (number.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
  char* end = nullptr;
  const double v = std::strtod(number.c_str(), &end);
  // "1-2" passes the character filter but parsing stops at "-", and "1e999" overflows to infinity;
  // both are refused here.
  if (end != number.c_str() + number.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace zk
