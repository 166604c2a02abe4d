// Parsing and showing the missing-value codes; see table_choices.h.
#include "dataset/table_choices.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zk {

// Splits the text at separators and converts each entry, collecting into a local list that
// replaces codes only once the whole text is accepted, so a bad entry leaves codes unchanged.
// MissingCodesText joins with a comma and a blank, both of which the parser skips.
bool ParseMissingCodes(const std::string& text, std::vector<double>& codes, std::string& bad) {
  std::vector<double> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == ',' || text[i] == ';' || text[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != ',' && text[j] != ';' && text[j] != '\t') ++j;
    // Only separators were left, as after "-99, ", which yields one code.
    if (j == i) break;
    const std::string entry = text.substr(i, j - i);
    char* end = nullptr;
    const double v = std::strtod(entry.c_str(), &end);
    // strtod alone would take "12a" as 12 and also accept "nan", an overflowing "1e999" and
    // hexadecimal "0x10"; each is refused here.
    if (end != entry.c_str() + entry.size() || !std::isfinite(v) || entry.find_first_of("xXpP") != std::string::npos) {
      bad = entry;
      return false;
    }
    out.push_back(v);
    i = j;
  }
  codes = std::move(out);
  return true;
}

std::string MissingCodesText(const std::vector<double>& codes) {
  std::string text;
  for (double c : codes) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", c);
    if (!text.empty()) text += ", ";
    text += buffer;
  }
  return text;
}

}  // namespace zk
