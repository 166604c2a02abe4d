// The loadings file for the viewer zk(anim) (fileBase + ".LAD") written from the marked part of
// the live set, and the start of the viewer on it as a child program. The viewer's reader of
// the same format is in viewer/.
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
// Starts `program` with the arguments, the screen handed over and put back exactly afterwards.
// False with a message when it could not be started.
bool RunViewer(const std::string& program, const std::vector<std::string>& args);

}  // namespace zk::exports

namespace zk {

// Writes fileBase + ".LAD"; false (nothing written) when nothing is marked or the write failed.
// As a table export it asks before replacing a file (askBeforeReplacing); the hand-off file
// written just before the viewer starts is replaced each time.
bool WriteViewerMatrix(LoadingMatrix& loadings, bool askBeforeReplacing = false);
// The path WriteViewerMatrix writes.
std::string ViewerMatrixPath();
// "Animation" / "Matrix für Grafikprogramm": writes the file and, when it was written, runs
// zk(anim) from the program's own directory on it.
void StartAnimation(LoadingMatrix& loadings);

}  // namespace zk
