// The loadings file and the viewer start; see viewer_file.h.
//
// A file for two marked variables on three marked axes (N = 3):
//   ZK(ANIM):FACTORLOADINGS.   3
//                 Rechnen 0.71234-0.10250 0.00310
//                   Lesen 0.52000 0.44000-0.01000
//   -
// (the last line is "-" and two blanks).
#include "output/viewer_file.h"

#include <algorithm>
#include <cstdio>

#include "output/export_text.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/process.h"
#include "tui/messages.h"
#include "tui/screen.h"
#include "tui/stacks.h"
#include "tui/menu_text.h"

namespace zk::exports {

std::string ViewerField(double value) {
  for (int decimals = 5; decimals >= 0; --decimals) {
    const std::string text = Fixed(value, 8, decimals);
    if (text.size() <= 8) return text;
  }
  return value < 0 ? "-9999999" : "99999999";
}

std::string LoadingsFileText(const AnalysisSet& s, const LoadingMatrix& loadings) {
  const int n = std::min(kMaxViewerVectors, std::max(s.markedAxisCount, s.markedVarCount));
  char count[16];
  std::snprintf(count, sizeof count, "%4d", n);
  std::string out = std::string("ZK(ANIM):FACTORLOADINGS.") + count + "\r\n";
  for (int i = 1; i <= s.markedVarCount; ++i) {
    const int v = s.markedVars[i];
    out += RowHeading(s, v);
    for (int j = 1; j <= s.markedAxisCount; ++j) out += ViewerField(DisplayValue(loadings, s.markedAxes[j], v));
    out += "\r\n";
  }
  out += "-  \r\n";
  return out;
}

std::vector<std::string> ViewerArguments(const std::string& fileBase) { return {fileBase + ".LAD", "/q"}; }

bool RunViewer(const std::string& program, const std::vector<std::string>& args) {
  tui::PushScreen();
  const int videoMode = tui::GetVideoMode();
  tui::ClrScr();
  tui::SetBackgroundIntensity(false);
  tui::ShowCursor();
  const platform::ChildResult r = platform::runProgram(program, args);
  tui::SetVideoMode(videoMode);
  tui::HideCursor();
  tui::SetBackgroundIntensity(true);
  tui::PopScreen();
  if (!r.started)
    tui::ShowText(cp(" Das Programm \"") + tui::Verbatim(program) + cp("\" lässt sich nicht starten, Fehler ") +
                  std::to_string(r.startError));
  return r.started;
}

}  // namespace zk::exports

namespace zk {

std::string ViewerMatrixPath() { return analysisSet().fileBase.str() + ".LAD"; }

bool WriteViewerMatrix(LoadingMatrix& loadings, bool askBeforeReplacing) {
  if (!analysisSet().loaded || !BuildMarkedLists()) return false;
  std::string path = ViewerMatrixPath();
  if (askBeforeReplacing && !exports::MayWrite(path)) return false;
  UpdateSums(loadings);
  return exports::WriteNewFile(path, exports::LoadingsFileText(analysisSet(), loadings));
}

void StartAnimation(LoadingMatrix& loadings) {
  if (!WriteViewerMatrix(loadings)) return;
  // Without a display the viewer could only end with its error on the handed-back terminal.
  std::string error;
  if (!platform::graphicsAvailable(error)) {
    tui::ShowGraphicsFailure(error);
    return;
  }
  exports::RunViewer(platform::programDir() + "zk(anim)", exports::ViewerArguments(analysisSet().fileBase.str()));
}

}  // namespace zk
