// The R text of values; see r_text.h.
#include "output/r_text.h"

#include <cmath>
#include <cstdio>

#include "platform/cp437.h"

namespace zk {

// Turns values into R source text. A finite double gets 17 significant digits, enough to read back
// the same double, while infinity and NaN become NA. The list and matrix writers join the text of
// their elements with commas in input order, so an empty list gives c().
std::string RNumber(double x) {
  if (!std::isfinite(x)) return "NA";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", x);
  return buf;
}

std::string RString(std::string_view cp437) {
  std::string out = "\"";
  for (const char c : toUtf8(cp437)) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string RStrings(const std::vector<std::string>& names) {
  std::string out = "c(";
  for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + RString(names[i]);
  return out + ")";
}

std::string RIntegers(const std::vector<int>& values) {
  std::string out = "c(";
  for (std::size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + std::to_string(values[i]);
  return out + ")";
}

std::string RMatrixByRows(const std::vector<double>& values, int rows, int columns) {
  std::string out = "matrix(c(";
  for (std::size_t i = 0; i < values.size(); ++i) {
    // With 3 columns the line breaks fall before the values 3, 6, 9; testing columns > 0 first
    // keeps the modulo from dividing by zero.
    if (i > 0) out += (columns > 0 && i % static_cast<std::size_t>(columns) == 0) ? ",\n  " : ", ";
    out += RNumber(values[i]);
  }
  return out + "), nrow = " + std::to_string(rows) + ", ncol = " + std::to_string(columns) + ", byrow = TRUE)";
}

}  // namespace zk
