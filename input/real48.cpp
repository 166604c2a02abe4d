// Conversion between 64-bit reals and Real48; the layout is described in real48.h.
#include "input/real48.h"

#include <cmath>

namespace zk {

namespace {
constexpr double kTwo39 = 549755813888.0;  // 2^39
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 39) - 1;

Real48 pack(int exponent, std::uint64_t fraction, bool negative) {
  Real48 r{};
  r[0] = static_cast<std::uint8_t>(exponent);
  std::uint64_t bits = fraction & kFractionMask;
  if (negative) bits |= std::uint64_t{1} << 39;
  for (int i = 1; i <= 5; ++i) {
    r[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits & 0xFF);
    bits >>= 8;
  }
  return r;
}
}  // namespace

Real48 toReal48(double x) {
  if (std::isnan(x) || x == 0.0) return Real48{};
  const bool negative = std::signbit(x);
  const double mag = std::fabs(x);
  if (mag < std::ldexp(1.0, -128)) return Real48{};
  if (std::isinf(mag)) return pack(255, kFractionMask, negative);
  int k = 0;
  const double m = std::frexp(mag, &k);  // mag = m * 2^k, m in [0.5, 1)
  int exponent = k + 128;                // mag = (2m) * 2^(exponent - 129)
  // (2m - 1) * 2^39 is exact in double; adding 0.5 is exact too, so floor rounds a half up.
  auto fraction = static_cast<std::uint64_t>(std::floor((2.0 * m - 1.0) * kTwo39 + 0.5));
  if (fraction > kFractionMask) {
    fraction = 0;
    ++exponent;
  }
  if (exponent > 255) return pack(255, kFractionMask, negative);
  return pack(exponent, fraction, negative);
}

double fromReal48(const std::uint8_t* b) {
  if (b[0] == 0) return 0.0;
  std::uint64_t bits = 0;
  for (int i = 5; i >= 1; --i) bits = (bits << 8) | b[i];
  const bool negative = (bits >> 39) & 1;
  const double value = std::ldexp(1.0 + static_cast<double>(bits & kFractionMask) / kTwo39, b[0] - 129);
  return negative ? -value : value;
}

double fromReal48(const Real48& r) { return fromReal48(r.data()); }

}  // namespace zk
