// Loading a data set into the live set, as start-up and the I/O menu do it: the system file,
// the SPSS pair, the dBase table and the tables of other programs, each followed by what the set needs afterwards (loadings
// from the correlations, the display reset).
#pragma once

#include <string_view>

namespace zk {

// Each frees the old matrices, reads fileBase (extension removed) and sets `loaded`.
bool LoadSystemFileSet(std::string_view fileBase);
bool LoadRawPairSet(std::string_view fileBase);
bool LoadDbaseSet(std::string_view fileBase);
// A table of another program or a correlation matrix; path with its extension.
bool LoadTableSet(std::string_view path);

}  // namespace zk
