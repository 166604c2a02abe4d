// The viewer log; see viewer_log.h.
#include "viewer/viewer_log.h"

#include "platform/files.h"
#include "viewer/graphic_text.h"

namespace zk::viewer {

// Turns a view level's current coordinates into a text table of squares and appends it to the log;
// the created flag is program-wide, so nested view levels add to the same file.
std::string LogBlock(const ViewLevel& level) {
  std::string out = "\r\n\r\n KUM   LDG  ";
  for (int v = 1; v <= level.n; ++v) out += RightAligned(level.names[v], 8) + " ,";
  out += "\r\n";
  double cumulative = 0;
  for (int a = 1; a <= level.n; ++a) {
    double sum = 0;
    for (int v = 1; v <= level.n; ++v) sum += level.work[a][v] * level.work[a][v];
    // Running total over axes 1..a: axis sums 2.5 and 1.2 print as 2.500, then 3.700.
    cumulative += sum;
    out += Fixed(cumulative, 8, 3) + " " + Fixed(sum, 8, 3) + ":";
    for (int v = 1; v <= level.n; ++v) out += Fixed(level.work[a][v] * level.work[a][v], 8, 2) + "  ";
    out += "\r\n";
  }
  out += "\r\n";
  return out;
}

bool AppendLogBlock(const ViewLevel& level, std::string& error) {
  ViewerState& state = viewerState();
  if (!state.logCreated) {
    if (!platform::writeFileAtomic(kLogFileName, "", &error)) return false;
    // Set only after the empty write succeeded: a failed creation is tried again on the next call,
    // and later blocks no longer empty the file.
    state.logCreated = true;
  }
  return platform::appendToFile(kLogFileName, LogBlock(level), &error);
}

}  // namespace zk::viewer
