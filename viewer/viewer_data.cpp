// The viewer's loaded data; see viewer_data.h.
#include "viewer/viewer_data.h"

namespace zk::viewer {

ViewerData& viewerData() {
  static ViewerData d;
  return d;
}

void InitViewerData() { viewerData() = ViewerData{}; }

std::string VectorName(std::string_view text) { return std::string(text.substr(0, kNameLength)); }

}  // namespace zk::viewer
