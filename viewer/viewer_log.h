// The viewer log "ZKA-GRAF.TAB" (key P): created empty the first time in a run, then one block
// per P with the cumulative and per-axis sums of squares and every squared coordinate.
#pragma once

#include <string>

#include "viewer/view_level.h"

namespace zk::viewer {

inline constexpr const char* kLogFileName = "ZKA-GRAF.TAB";

// One block, CR LF line ends:
//   two empty lines
//   " KUM   LDG  " then per vector its name right-aligned in 8 columns and " ,"
//   per axis a: the cumulative sum (3 decimals, 8 columns), " ", the axis sum (3 decimals, 8
//              columns), ":", then per vector work[a][v]^2 with 2 decimals in 8 columns and "  "
//   one empty line
std::string LogBlock(const ViewLevel& level);

// Appends a block to the log in the current directory (creating it empty first in this run).
// False, with the reason, when the file cannot be written; the program goes on.
bool AppendLogBlock(const ViewLevel& level, std::string& error);

}  // namespace zk::viewer
