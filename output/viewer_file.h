// The loadings file for the viewer zk(anim) (fileBase + ".LAD") from the marked part of the live
// set. The write and the start of the viewer on it are export_screens/viewer_start.cpp; the
// viewer's reader of the same format is in viewer/.
#pragma once

#include <string>
#include <vector>

#include "dataset/analysis_set.h"

namespace zk::exports {

// At most this many vectors go to the viewer.
inline constexpr int kMaxViewerVectors = 15;

// The file: "ZK(ANIM):FACTORLOADINGS." and N in 4 columns (N = the larger of the marked axis
// and variable counts, at most 15); per marked variable its label (or name) right-aligned in
// 24 and its values on the marked axes with 5 decimals in 8 columns; then "-  ". CR LF lines.
// The marked lists must be built.
std::string LoadingsFileText(const AnalysisSet& s, const LoadingMatrix& loadings);
// One value in exactly 8 columns: 5 decimals, fewer where the value needs the room, and the
// nearest value that fits where even 0 decimals are too wide.
std::string ViewerField(double value);
// The viewer's arguments: the file name and "/q", each one argument whatever it holds (blanks
// and double quotes included).
std::vector<std::string> ViewerArguments(const std::string& fileBase);
}  // namespace zk::exports
