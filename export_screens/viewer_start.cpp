// The viewer's loadings file written from the menus and the viewer started on it; see
// export_files.h.
#include <optional>
#include <string>
#include <vector>

#include "export_screens/export_files.h"
#include "export_screens/file_writes.h"
#include "output/viewer_file.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/process.h"
#include "platform/text.h"
#include "tui/messages.h"
#include "tui/screen.h"
#include "tui/stacks.h"

namespace zk::exports {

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
    tui::ShowText(cp(" Das Programm \"") + Verbatim(program) + cp("\" lässt sich nicht starten, Fehler ") +
                  std::to_string(r.startError));
  return r.started;
}

}  // namespace zk::exports

namespace zk {

std::string ViewerMatrixPath() { return analysisSet().fileBase.str() + ".LAD"; }

namespace {
// The hand-off file as this run last wrote it: replacing that one needs no question.
std::optional<platform::FileStamp>& lastHandOff() {
  static std::optional<platform::FileStamp> stamp;
  return stamp;
}
}  // namespace

bool WriteViewerMatrix(LoadingMatrix& loadings, bool askBeforeReplacing) {
  if (!analysisSet().loaded || !BuildMarkedLists()) return false;
  const std::string fixed = ViewerMatrixPath();
  std::string path = fixed;
  // The hand-off replaces its own file of this run without a word, but a NAME.LAD that is not
  // that file (the user's, an export) only after the question.
  const bool handOff = !askBeforeReplacing;
  const bool own = handOff && lastHandOff() && platform::stampOfPath(path) == lastHandOff();
  if (!own && !exports::MayWrite(path)) return false;
  if (handOff && path != fixed) return false;  // the viewer reads NAME.LAD only
  UpdateSums(loadings);
  if (!exports::WriteNewFile(path, exports::LoadingsFileText(analysisSet(), loadings))) return false;
  if (handOff) lastHandOff() = platform::stampOfPath(path);
  return true;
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
