// Fuzz target: the viewer's correlation-matrix file (".MAT") read and factored into vectors, as
// the viewer does at start. At most 20 rows are read.
#include "fuzz/fuzz_support.h"
#include "viewer/viewer_data.h"
#include "viewer/viewer_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk::viewer;
  zk::fuzz::QuietPlatform();
  static ViewerData viewer;
  viewer = ViewerData{};
  viewer.vectorCount = ParseCorrelationText(zk::fuzz::bytesOf(data, size), viewer, [](std::string_view) {});
  zk::fuzz::Check(viewer.vectorCount >= 0 && viewer.vectorCount <= kMaxVectors, "row count");
  VectorsFromCorrelations(viewer);
  return 0;
}
