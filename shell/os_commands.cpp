// The shell as a child process: the screen is saved on the ScreenStack, the terminal handed
// back in its normal state while the shell runs, and everything put back exactly afterwards.
#include "shell/os_commands.h"

#include <string>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "tui/key_input.h"
#include "tui/line_editor.h"
#include "tui/messages.h"
#include "tui/screen.h"
#include "tui/stacks.h"

namespace zk {

namespace {

// Below these the program's state could not be kept while the shell runs.
constexpr std::uint64_t kMinFreeForShell = 8000;
constexpr std::uint64_t kEditorReserve = 1000;

// The normal state for the child: a clear screen, the cursor shown, blinking on.
void handOverScreen() {
  tui::ClrScr();
  tui::SetBackgroundIntensity(false);
  tui::ShowCursor();
}

// Back to the program's state: the cursor as it was before (shown in a line editor, else
// hidden), background intensity instead of blinking.
void takeBackScreen(int videoMode, bool cursorWasHidden) {
  tui::SetVideoMode(videoMode);
  if (cursorWasHidden) tui::HideCursor();
  else tui::ShowCursor();
  tui::SetBackgroundIntensity(true);
}

// The reminder also goes out as a line before the shell starts: a start-up file of the shell
// may set its own prompt.
platform::ChildResult runShell() {
  const std::string banner = toUtf8(cp("(gib EXIT für Rückkehr zum Programm)")) + "\n";
  return platform::runProgram(platform::userShell(), {}, ShellEnvironment(), banner);
}

// Writes a note at the editor's start column of the cursor line and waits for a key.
void noteAndWait(int row, int column, std::string_view text) {
  tui::WriteAt(column, row, text, tui::TextAttr());
  tui::readKeyCode();
}

}  // namespace

std::map<std::string, std::string> ShellEnvironment() {
  return {{"PS1", "$PWD " + toUtf8(cp("(gib EXIT für Rückkehr zum Programm) ►"), true) + " "}};
}

void RunDosShell() {
  if (platform::memoryFigures().largestBlockBytes <= kMinFreeForShell) {
    tui::ShowText(cp(" Nicht genug Programmspeicher um Status zu sichern."));
    return;
  }
  tui::PushScreen();
  const int videoMode = tui::GetVideoMode();
  const bool cursorWasHidden = tui::CursorHidden();
  handOverScreen();
  const platform::ChildResult r = runShell();
  takeBackScreen(videoMode, cursorWasHidden);
  tui::PopScreen();
  if (!r.started)
    tui::ShowText(cp(" Nicht genügend Hauptspeicher für DOS-Unterprozeß ") + std::to_string(r.startError));
}

void ShellFromEditor(int row, int startColumn) {
  const std::uint64_t screenBytes = static_cast<std::uint64_t>(tui::screenLines()) * 80 * 2;
  if (platform::memoryFigures().largestBlockBytes > screenBytes + kEditorReserve) {
    tui::PushScreen();
    const int videoMode = tui::GetVideoMode();
    const bool cursorWasHidden = tui::CursorHidden();
    handOverScreen();
    const platform::ChildResult r = runShell();
    takeBackScreen(videoMode, cursorWasHidden);
    if (!r.started) noteAndWait(row, startColumn, cp("+++ nicht genug Speicher für DOS +++"));
    tui::PopScreen();
    return;
  }
  tui::PushLine();
  tui::SetTextAttr(0x4F);
  noteAndWait(row, startColumn, cp("+++ nicht genug Speicher um Umgebung zu sichern +++"));
  tui::PopLine();  // also brings the text attribute back
}

void InitOsCommands() { tui::setShellHook(ShellFromEditor); }

}  // namespace zk
