// Real48: the 6-byte real of the system file. Byte 0 is the exponent e with bias 129 (0 means
// the value 0); bytes 1..5 hold, little-endian, a 39-bit fraction f and the sign in bit 39.
// Value = (-1)^s * (1 + f / 2^39) * 2^(e - 129).
// Example: 1.0 is 81 00 00 00 00 00; -1.0 is 81 00 00 00 00 80; 0.5 is 80 00 00 00 00 00.
#pragma once

#include <array>
#include <cstdint>

namespace zk {

using Real48 = std::array<std::uint8_t, 6>;

// Rounds the fraction to nearest (a half away from zero, carrying into the exponent); magnitudes
// below 2^-128 become 0; magnitudes beyond the largest Real48 and infinities become the largest
// value with their sign; NaN becomes 0.
Real48 toReal48(double x);
double fromReal48(const Real48& r);
double fromReal48(const std::uint8_t* bytes);

}  // namespace zk
