// zk(anim): the graphical loadings viewer. This file owns the command line, the text-mode
// prologue and the graphics start and end; the view levels are view_loop.*, the input files
// viewer_files.*.
//
//   zk(anim) file [/q]     file: "NAME.LAD" (loadings) or "NAME.MAT" (correlations);
//                          "/q" skips the prologue (zelkoran always passes it)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "keysim/key_tokens.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "tui/key_input.h"
#include "tui/messages.h"
#include "tui/screen.h"
#include "viewer/graphic_text.h"
#include "viewer/view_level.h"
#include "viewer/view_loop.h"
#include "viewer/viewer_console.h"
#include "viewer/viewer_data.h"
#include "viewer/viewer_files.h"

namespace {

using namespace zk;
using namespace zk::viewer;

// A message that ends the viewer: on the text screen, and once the terminal is back on
// standard error as well (the text screen is gone by then).
[[noreturn]] void endWithMessage(const std::string& cp437) {
  PrintLine(cp437);
  platform::present(true);
  platform::shutdownPlatform();
  const std::string text = toUtf8(cp437) + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::exit(1);
}

void printCoordinates(const ViewerData& data) {
  CursorLineUp();
  PrintLine("Vektor-Koordinaten ");
  for (int a = 1; a <= data.vectorCount; ++a) {
    std::string line;
    for (int v = 1; v <= data.vectorCount; ++v) line += Fixed(data.coords[a][v], 7, 4);
    PrintLine(line);
  }
}

void waitForEnter() {
  PrintText("weiter ----> ENTER");
  tui::WaitEnter();
  PrintLine("");
}

void startModules() {
  platform::initPlatform();
  platform::setKeyLineDecoder(keysim::decodeKeyLine);
  tui::InitVideoInfo();
  tui::InitKeyInput();
  tui::SetTextAttr(0x07);
  InitViewerData();
  InitViewerState();
}

}  // namespace

int main(int argc, char** argv) {
  startModules();
  tui::ClrScr();
  if (argc < 2) endWithMessage(cp("Es muß eine Datei mit einer Korrelationsmatrix als Eingabe angegeben sein."));
  // Names inside the program are CP437, the file layer turns them back into UTF-8.
  const std::string path = platform::programName(argv[1]);
  const bool quiet = argc > 2 && std::string_view(argv[2]) == "/q";
  if (!platform::fileExists(path)) endWithMessage("Eingabedatei \"" + path + "\" nicht gefunden");

  ViewerData& data = viewerData();
  if (!quiet) PrintLine("Eingabe aus Datei:" + path + " , Korrelationsmatrix,Label");
  if (!ReadInputFile(path, data, [](std::string_view line) { PrintLine(line); })) tui::WaitEnter();
  if (!quiet) {
    waitForEnter();
    printCoordinates(data);
    waitForEnter();
  }

  std::string error;
  if (!platform::openGraphics(error)) endWithMessage("Grafikfehler:" + error);
  RunViewLevel(data.coords, data.vectorCount, data.vectorNames);
  platform::closeGraphics();
  platform::endProgram(0);
}
