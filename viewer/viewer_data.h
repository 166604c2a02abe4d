// The viewer's loaded data: up to 20 vectors as coordinates on up to 20 axes, their names and
// the correlation matrix of a ".MAT" file. viewer_files.* fills it; view levels (view_level.h)
// work on copies of it.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zk::viewer {

inline constexpr int kMaxVectors = 20;
inline constexpr std::size_t kNameLength = 30;

// grid[a][v]: axis a (1..20, row 0 unused) of vector v (1..20; column 0 is the extra vector 0
// of a view level). Rows are 21 reals wide.
using Grid = std::array<std::array<double, kMaxVectors + 1>, kMaxVectors + 1>;
// names[v] for v = 1..20 (index 0 unused), at most 30 characters, CP437.
using Names = std::array<std::string, kMaxVectors + 1>;

struct ViewerData {
  int vectorCount = 0;  // N: vectors and dimensions
  Grid coords{};
  Names vectorNames;
  Grid corr{};
  // After a ".MAT" file: coords[a][1], coords[a][2], coords[a][3] for a = 1..N.
  std::array<std::array<double, kMaxVectors + 1>, 3> firstThree{};
};

ViewerData& viewerData();
// Start-up: no vectors, all matrices 0.
void InitViewerData();

// A name cut to the 30 characters a vector name holds.
std::string VectorName(std::string_view text);

}  // namespace zk::viewer
