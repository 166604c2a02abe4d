// Small text helpers shared by the readers, the parameter table, the script compiler and the
// number texts of the plot and the viewer, and the verbatim marks of message texts.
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

// Message and menu texts (tui/menu_text.h) read "\" as a line break and "#" as the hot letter;
// outside text (a file name, a value) between two verbatim marks is shown as it stands. The
// readers and writers build their message texts with it, the toolkit reads them.
inline constexpr char kVerbatimMark = '\0';
// The text without verbatim marks of its own.
inline std::string WithoutVerbatimMarks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != kVerbatimMark) out += c;
  return out;
}
// The text between two verbatim marks.
inline std::string Verbatim(std::string_view outside) {
  return std::string(1, kVerbatimMark) + WithoutVerbatimMarks(outside) + kVerbatimMark;
}

}  // namespace zk
