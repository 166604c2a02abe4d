// Trimming and strict number parsing; see field_text.h.
#include "input/field_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace zk::input {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Plain decimals of at most 15 digits without an exponent, the usual raw-data field: the digits
// as an integer and the power of ten are both exact doubles, so their quotient is the correctly
// rounded value, the same that from_chars gives. False when the text is of another form.
bool parseShortDecimal(std::string_view text, double& value) {
  constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::size_t i = 0;
  const bool negative = text[0] == '-';
  if (negative) i = 1;
  std::uint64_t mantissa = 0;
  int digits = 0, fraction = -1;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (isDigit(c)) {
      if (++digits > 15) return false;
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
      if (fraction >= 0) ++fraction;
    } else if (c == '.' && fraction < 0) {
      fraction = 0;
    } else {
      return false;
    }
  }
  if (digits == 0) return false;
  double v = static_cast<double>(mantissa);
  if (fraction > 0) v /= kPowers[fraction];
  value = negative ? -v : v;
  return true;
}

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};

// The bytes of w below byte n (n in 0..8).
std::uint64_t lowBytes(std::uint64_t w, std::size_t n) { return n >= 8 ? w : w & ((std::uint64_t{1} << (8 * n)) - 1); }

// parseShortDecimal for 1..8 characters at p, whose eight bytes from p may be read: the point (at
// most one) is found and dropped, every other character checked to be a digit and the digits
// combined, all eight bytes at once. The same integer and power of ten, so the same value.
bool parsePlainDecimal8(const char* p, std::size_t len, double& value) {
  constexpr std::uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
  std::uint64_t w = 0;
  std::memcpy(&w, p, 8);
  w = lowBytes(w, len) | (~lowBytes(~std::uint64_t{0}, len) & (kOnes * '0'));  // beyond len: '0'
  // The point: a byte equal to '.' (exact test, no false hits).
  const std::uint64_t x = w ^ (kOnes * '.');
  const std::uint64_t points = ~(((x & ~kHighs) + ~kHighs) | x) & kHighs;
  std::size_t fraction = 0, digits = len;
  if (points) {
    if (points & (points - 1)) return false;  // two points
    const auto at = static_cast<std::size_t>(__builtin_ctzll(points)) / 8;
    fraction = len - at - 1;
    digits = len - 1;
    if (digits == 0) return false;  // "." alone
    // Drop the point: the bytes after it move down by one, a '0' comes in at the top.
    w = lowBytes(w, at) | ((w >> 8) & ~lowBytes(~std::uint64_t{0}, at)) | (std::uint64_t{'0'} << 56);
  }
  // Every byte a digit: '0' ≤ b ≤ '9'.
  if (((w + kOnes * (0x7F - '9')) | (w - kOnes * '0')) & kHighs) return false;
  // The digits in string order, led by zeros, combined in three steps.
  std::uint64_t d = (w & (kOnes * 0x0F)) << (8 * (8 - digits));
  d = (d * 10 + (d >> 8)) & 0x00FF00FF00FF00FF;
  d = (d * 100 + (d >> 16)) & 0x0000FFFF0000FFFF;
  d = (d * 10000 + (d >> 32)) & 0xFFFFFFFF;
  double v = static_cast<double>(d);
  if (fraction > 0) v /= kPowersOfTen[fraction];
  value = v;
  return true;
}

}  // namespace

bool parseRealInBuffer(std::string_view text, const char* bufferEnd, double& value) {
  const char* p = text.data();
  std::size_t len = text.size();
  const bool negative = len > 1 && p[0] == '-';
  if (negative) {
    ++p;
    --len;
  }
  if (len == 0 || len > 8 || bufferEnd - p < 8 || !parsePlainDecimal8(p, len, value)) return parseReal(text, value);
  if (negative) value = -value;
  return true;
}

bool parseReal(std::string_view text, double& value) {
  std::string_view body = text;
  const bool plus = !body.empty() && body[0] == '+';
  if (plus) body.remove_prefix(1);  // from_chars takes "-" but not "+"
  const std::size_t digits = !body.empty() && body[0] == '-' ? 1 : 0;
  if (plus && digits == 1) return false;
  // from_chars would also take "inf" and "nan": a number starts with a digit or a point.
  if (digits >= body.size() || !(isDigit(body[digits]) || body[digits] == '.')) return false;
  if (parseShortDecimal(body, value)) return true;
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
