// Numbers as the matrix view writes and reads them: fixed-point and exponent notation of a given
// width for the input boxes, the status line and the calculator, and the reading of a typed
// number. The view (matrix_view.*) and the calculator (calculator*.*) use these.
#pragma once

#include <string>
#include <string_view>

namespace zk {

// x right-aligned in width with the given decimals ("    0.520000" for 0.52, 12, 6); a value
// that rounds to zero carries no minus sign.
std::string FormatFixed(double x, int width, int decimals);

// x in exponent notation, width characters: a blank or "-", one digit, the point, width − 7
// decimals (at least 1), "E", the exponent's sign and two digits (" 1.00000E+00" for 1, 12).
std::string FormatExp(double x, int width);

// Reads a typed number: blanks around it are ignored, "," counts as the decimal point, an
// optional sign and exponent are allowed; anything else, or a result that is not finite, reads
// as no number (value unchanged, false).
bool ReadNumber(std::string_view text, double& value);

}  // namespace zk
