// Fuzz target: the viewer's loadings file (".LAD"). The vector count read is 0 or 2..20.
#include "fuzz/fuzz_support.h"
#include "viewer/viewer_data.h"
#include "viewer/viewer_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk::viewer;
  zk::fuzz::QuietPlatform();
  static ViewerData viewer;
  viewer = ViewerData{};
  ParseLoadingsText(zk::fuzz::bytesOf(data, size), viewer, [](std::string_view) {});
  const int n = viewer.vectorCount;
  zk::fuzz::Check(n == 0 || (n >= 2 && n <= kMaxVectors), "vector count");
  for (int v = 1; v <= n; ++v) zk::fuzz::Check(viewer.vectorNames[v].size() <= kNameLength, "name length");
  return 0;
}
