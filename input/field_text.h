// Reading numbers out of the fixed columns of text files: blank trimming and strict decimal
// numbers, as the pair reader (raw_pair, def_listing) and the dBase layer (dbf_file) need them.
#pragma once

#include <string_view>

#include "platform/text.h"

namespace zk::input {

using zk::trimBlanks;

// A decimal number: an optional sign, digits with an optional point and fraction (either side
// may be empty, not both), an optional exponent; nothing else. False for anything else,
// including "inf", "nan" and numbers too large for a 64-bit real.
bool parseReal(std::string_view text, double& value);

// The same for a field inside a larger buffer whose bytes up to bufferEnd may be read: a plain
// decimal of up to eight characters after its sign ("50.123", "-3.5", "12") is checked and
// converted eight bytes at a time, to the same value; anything else as parseReal.
bool parseRealInBuffer(std::string_view text, const char* bufferEnd, double& value);

// The same, with every "," read as "." (SPSS listings written with a decimal comma).
bool parseRealWithComma(std::string_view text, double& value);

// An integer of optional sign and digits.
bool parseInteger(std::string_view text, long& value);

}  // namespace zk::input
