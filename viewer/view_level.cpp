// View level start; see view_level.h.
#include "viewer/view_level.h"

namespace zk::viewer {

ViewerState& viewerState() {
  static ViewerState s;
  return s;
}

// Assigns into the one static object, so references already taken from viewerState() stay valid.
void InitViewerState() { viewerState() = ViewerState{}; }

void SelectAllVectors(ViewLevel& level) {
  level.rangeFrom = 1;
  level.rangeTo = level.n;
  level.selection.clear();
  for (int v = 1; v <= level.n; ++v) level.selection.push_back({v, kPlus});
}

void InitViewLevel(ViewLevel& level, const Grid& coords, int n, const Names& names) {
  // Resetting comes first, so coords and names must not be parts of this same level.
  level = ViewLevel{};
  level.work = coords;
  level.names = names;
  level.n = n < 0 ? 0 : n > kMaxVectors ? kMaxVectors : n;
  // Vector 0 starts with 1 on each axis in use and is turned along with the others by RotatePlane.
  for (int a = 1; a <= kMaxVectors; ++a) level.work[a][0] = a <= level.n ? 1.0 : 0.0;
  for (int v = 0; v <= kMaxVectors; ++v) {
    level.vectorColour[v] = v;
    level.drawOrder[v] = level.prevDrawOrder[v] = v;
  }
  SelectAllVectors(level);
}

}  // namespace zk::viewer
