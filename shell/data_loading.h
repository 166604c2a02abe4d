// Loading a data set into the live set, as start-up and the I/O menu do it: the system file,
// the SPSS pair and the dBase table, each followed by what the set needs afterwards (loadings
// from the correlations, the display reset).
#pragma once

#include <string_view>

namespace zk {

// Each frees the old matrices, reads fileBase (extension removed) and sets `loaded`.
bool LoadSystemFileSet(std::string_view fileBase);
bool LoadRawPairSet(std::string_view fileBase);
bool LoadDbaseSet(std::string_view fileBase);

}  // namespace zk
