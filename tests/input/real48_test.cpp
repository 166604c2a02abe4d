/*
 * Checks the conversion between double and a six-byte real in both directions. One test compares
 * exact byte patterns for zeros, rounding and both ends of the range; the other converts values
 * there and back, looking at closeness and at whether a second conversion changes the bytes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "input/real48.h"

namespace zk {
namespace {

struct Case {
  const char* what;
  double value;
  // The first byte is the exponent plus 129, then comes the fraction from its low byte up, and the
  // top bit of the last byte is the sign. So 3.0 = 1.5 · 2^1 gives 0x82 and a final 0x40.
  Real48 bytes;
};

TEST(Real48, BitPatterns) {
  const Case cases[] = {
      {"zero", 0.0, {0, 0, 0, 0, 0, 0}},
      {"negative zero", -0.0, {0, 0, 0, 0, 0, 0}},
      {"one", 1.0, {0x81, 0, 0, 0, 0, 0}},
      {"minus one", -1.0, {0x81, 0, 0, 0, 0, 0x80}},
      {"half", 0.5, {0x80, 0, 0, 0, 0, 0}},
      {"three", 3.0, {0x82, 0, 0, 0, 0, 0x40}},
      // 0.1 = 1.6 * 2^-4; 0.6 * 2^39 = 329853488332.8 rounds up to 0x4CCCCCCCCD.
      {"0.1", 0.1, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
      {"smallest", std::ldexp(1.0, -128), {0x01, 0, 0, 0, 0, 0}},
      {"below smallest", std::ldexp(1.0, -129), {0, 0, 0, 0, 0, 0}},
      // All 39 fraction bits set and a half more: the carry reaches the exponent.
      {"rounding carry", std::ldexp(2.0 - std::ldexp(1.0, -40), 0), {0x82, 0, 0, 0, 0, 0}},
      // A half below the carry rounds to the largest fraction.
      {"no carry", std::ldexp(2.0 - std::ldexp(1.0, -39) - std::ldexp(1.0, -41), 0),
       {0x81, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"largest", std::ldexp(2.0 - std::ldexp(1.0, -39), 126), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"beyond largest", 1e300, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"negative beyond", -HUGE_VAL, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) EXPECT_EQ(toReal48(c.value), c.bytes) << c.what;
}

TEST(Real48, ReadsBackTheRoundedValue) {
  EXPECT_EQ(fromReal48(Real48{0x81, 0, 0, 0, 0, 0x80}), -1.0);
  EXPECT_EQ(fromReal48(Real48{0, 1, 2, 3, 4, 5}), 0.0);  // exponent 0 is zero whatever follows
  for (double x : {0.1, -0.123456789012345, 0.999999999999, 123.456, 1e-30}) {
    const double back = fromReal48(toReal48(x));
    // Rounding to 39 fraction bits errs by at most 2^-40 of the leading power of two, so this
    // bound leaves room.
    EXPECT_NEAR(back, x, std::fabs(x) * std::ldexp(1.0, -39)) << x;
    EXPECT_EQ(toReal48(back), toReal48(x)) << "conversion is idempotent for " << x;
  }
}

}  // namespace
}  // namespace zk
