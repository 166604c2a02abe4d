// Trimming and strict number parsing; see field_text.h.
#include "input/field_text.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace zk::input {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool parseReal(std::string_view text, double& value) {
  std::string_view body = text;
  const bool plus = !body.empty() && body[0] == '+';
  if (plus) body.remove_prefix(1);  // from_chars takes "-" but not "+"
  const std::size_t digits = !body.empty() && body[0] == '-' ? 1 : 0;
  if (plus && digits == 1) return false;
  // from_chars would also take "inf" and "nan": a number starts with a digit or a point.
  if (digits >= body.size() || !(isDigit(body[digits]) || body[digits] == '.')) return false;
  const char* end = body.data() + body.size();
  double v = 0;
  const auto [ptr, ec] = std::from_chars(body.data(), end, v, std::chars_format::general);
  if (ec != std::errc() || ptr != end) return false;
  value = v;
  return true;
}

bool parseRealWithComma(std::string_view text, double& value) {
  if (text.find(',') == std::string_view::npos) return parseReal(text, value);
  char buffer[64];
  if (text.size() > sizeof buffer) return false;
  std::replace_copy(text.begin(), text.end(), buffer, ',', '.');
  return parseReal(std::string_view(buffer, text.size()), value);
}

bool parseInteger(std::string_view text, long& value) {
  if (text.empty()) return false;
  if (text[0] == '+') text.remove_prefix(1);
  if (text.empty() || !(isDigit(text[0]) || (text[0] == '-' && text.size() > 1 && isDigit(text[1]))))
    return false;
  long v = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || ptr != text.data() + text.size()) return false;
  value = v;
  return true;
}

}  // namespace zk::input
