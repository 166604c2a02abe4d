// Number parsing of raw-data fields: what counts as a number, and the short-decimal fast paths
// (one character at a time, and eight bytes at a time inside a buffer) giving exactly the
// correctly rounded value.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "input/field_text.h"

namespace zk::input {
namespace {

// Runs hand-picked texts and then 200000 random short decimals through both entry points of the
// number parser. parseReal gets the text alone, while parseRealInBuffer gets a view into a larger
// buffer together with that buffer's end, so bytes behind the field may exist but must not count
// towards it. The table fixes which texts are numbers, and the random run takes std::from_chars as
// the exact reference for the value.
TEST(FieldText, WhatReadsAsANumber) {
  struct Row {
    const char* text;
    bool ok;
    double value;
  } rows[] = {
      {"3.5", true, 3.5},     {"-3.5", true, -3.5},    {"+2", true, 2},        {".5", true, 0.5},
      {"5.", true, 5},        {"1e3", true, 1000},     {"-1.5E-2", true, -0.015}, {"0012", true, 12},
      {"1234567890123456789", true, 1234567890123456789.0},
      {"", false, 0},         {"-", false, 0},         {".", false, 0},        {"+-1", false, 0},
      {"1,5", false, 0},      {"1 5", false, 0},       {"inf", false, 0},      {"nan", false, 0},
      {"-inf", false, 0},     {"1e", false, 0},        {"1.2.3", false, 0},    {"1e999", false, 0},
      {"0x10", false, 0},     {"\xb0\xb0", false, 0},
  };
  for (const Row& r : rows) {
    // No row expects -7, so a parse that reports success without storing a value fails the
    // comparison below.
    double v = -7;
    EXPECT_EQ(parseReal(r.text, v), r.ok) << r.text;
    if (r.ok) {
      EXPECT_EQ(v, r.value) << r.text;
    }
    // Inside a buffer, followed by what a row may hold next, and at its very end.
    for (const std::string after : {",9\n", ".7,x\"\n", ""}) {
      // A non-empty tail is followed by eight nines, so "3.5" becomes "3.5,9\n99999999" with
      // digits close behind the field; the empty tail makes field and buffer end together.
      const std::string buffer = std::string(r.text) + after + std::string(after.empty() ? 0 : 8, '9');
      double w = -7;
      EXPECT_EQ(parseRealInBuffer(std::string_view(buffer).substr(0, std::strlen(r.text)), buffer.data() + buffer.size(), w),
                r.ok)
          << r.text << " before " << after;
      if (r.ok) {
        EXPECT_EQ(w, r.value) << r.text;
      }
    }
  }
  double v = 0;
  EXPECT_TRUE(parseRealWithComma("3,25", v));
  EXPECT_EQ(v, 3.25);
  EXPECT_EQ(trimBlanks("  a b  "), "a b");
  long n = 0;
  EXPECT_TRUE(parseInteger("-12", n));
  EXPECT_EQ(n, -12);
  EXPECT_FALSE(parseInteger("1.0", n));
  EXPECT_FALSE(parseInteger("", n));
}

TEST(FieldText, ShortDecimalsAreCorrectlyRounded) {
  std::mt19937_64 gen(11);
  for (int k = 0; k < 200000; ++k) {
    const int decimals = static_cast<int>(gen() % 16);
    const int intDigits = static_cast<int>(gen() % 8);
    // The modulus bounds the length: intDigits 3 gives 0 to 999, and 0 digits gives a plain 0.
    const std::uint64_t whole = intDigits == 0 ? 0 : gen() % static_cast<std::uint64_t>(std::pow(10, intDigits));
    std::string text = (gen() % 2 ? "-" : "") + std::to_string(whole);
    if (decimals > 0) {
      text += '.';
      for (int d = 0; d < decimals; ++d) text += static_cast<char>('0' + gen() % 10);
    }
    double expected = 0, got = 0, inBuffer = 0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    ASSERT_TRUE(parseReal(text, got)) << text;
    ASSERT_EQ(got, expected) << text;
    const std::string buffer = text + ",123456789";
    ASSERT_TRUE(parseRealInBuffer(std::string_view(buffer).substr(0, text.size()), buffer.data() + buffer.size(), inBuffer))
        << text;
    // Texts such as "-0.00" do occur, and ASSERT_EQ treats -0.0 and 0.0 as equal, so the sign
    // needs its own check.
    ASSERT_EQ(std::signbit(inBuffer), std::signbit(expected)) << text;
    ASSERT_EQ(inBuffer, expected) << text;
  }
}

}  // namespace
}  // namespace zk::input
