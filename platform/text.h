// Small text helpers shared by the readers, the parameter table, the script compiler and the
// number texts of the plot and the viewer.
#pragma once

#include <string>
#include <string_view>

namespace zk {

// The text without blanks (character 32) at either end.
inline std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A fixed-point text that shows only zeros ("-0.00", also of a value that rounds to zero)
// without its minus sign; a blank takes its place, or, when the text is wider than `width`
// because of the sign, the sign goes and the text is one shorter.
inline std::string unsignedZeroText(std::string text, int width) {
  const std::size_t minus = text.find('-');
  if (minus == std::string::npos || text.find_first_not_of("-0.", minus) != std::string::npos) return text;
  text[minus] = ' ';
  if (static_cast<int>(text.size()) > width) text.erase(0, 1);
  return text;
}

}  // namespace zk
