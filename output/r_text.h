// How the reproduction script writes values as R text: numbers with 17 significant digits (NA
// for what is not finite), CP437 names as UTF-8 string literals, and vectors and matrices of
// them. Shared by r_script.* and r_chain.*.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zk {

std::string RNumber(double x);
// A CP437 text as an R string literal (UTF-8, quotes and backslashes escaped).
std::string RString(std::string_view cp437);
std::string RStrings(const std::vector<std::string>& cp437Names);
std::string RIntegers(const std::vector<int>& values);
// A row-major rows × columns matrix as matrix(c(…), nrow, ncol, byrow = TRUE), a row to a line.
std::string RMatrixByRows(const std::vector<double>& values, int rows, int columns);

}  // namespace zk
