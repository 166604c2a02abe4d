// The shell commands: the user's shell started with the reminder prompt and no arguments, the
// screen put back exactly afterwards, and the messages when the shell cannot be started.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/os_commands.h"
#include "tests/tui/toolkit_fixture.h"
#include "tui/line_editor.h"
#include "tui/messages.h"

namespace zk {
namespace {

using namespace zk::test;
namespace fs = std::filesystem;

class OsCommands : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // The test name in the path keeps tests from sharing files.
    dir_ = fs::temp_directory_path() / ("zk_os_commands_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const char* old = std::getenv("COMSPEC");
    hadComspec_ = old != nullptr;
    if (old) oldComspec_ = old;
    // The cursor is hidden and the background bright beforehand, so a shell run that merely reset
    // the screen to defaults would be noticed.
    tui::HideCursor();
    tui::SetBackgroundIntensity(true);
    tui::setMessageObserver([this](std::string_view t) { messages.emplace_back(t); });
  }
  void TearDown() override {
    // The observer captures this fixture and must be gone before the fixture is destroyed.
    tui::setMessageObserver(nullptr);
    if (hadComspec_) ::setenv("COMSPEC", oldComspec_.c_str(), 1);
    else ::unsetenv("COMSPEC");
    fs::remove_all(dir_);
    ToolkitTest::TearDown();
  }

  // A stand-in shell that writes its prompt setting and argument count to a file.
  void useRecordingShell() {
    const fs::path shell = dir_ / "shell.sh";
    std::ofstream(shell) << "#!/bin/sh\nprintf '%s|%s' \"$PS1\" \"$#\" > '" << (dir_ / "seen").string() << "'\n";
    // A file written through ofstream is not executable until this is set.
    fs::permissions(shell, fs::perms::owner_all);
    ::setenv("COMSPEC", shell.c_str(), 1);
  }
  // Returns an empty string if the shell never ran.
  std::string seen() const {
    std::ifstream in(dir_ / "seen");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The file is never created, so the start fails with error 2, "no such file" on POSIX systems.
  void useMissingShell() { ::setenv("COMSPEC", (dir_ / "fehlt").c_str(), 1); }

  fs::path dir_;
  std::vector<std::string> messages;

 private:
  bool hadComspec_ = false;
  std::string oldComspec_;
};

// The text after the bar in the recorded line is the argument count, hence the 0.
TEST_F(OsCommands, RunDosShellStartsTheShellAndRestoresTheScreen) {
  useRecordingShell();
  const ScreenSnapshot before = snapshot();
  RunDosShell();
  EXPECT_EQ(seen(), "$PWD (gib EXIT für Rückkehr zum Programm) ► |0") << "the prompt, and no arguments";
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(tui::CursorHidden());
  EXPECT_FALSE(platform::screen().blinking());
  EXPECT_EQ(tui::ScreenStackDepth(), 0u);
  EXPECT_TRUE(messages.empty());
}

TEST_F(OsCommands, AShellThatCannotStartIsReportedWithItsErrorNumber) {
  useMissingShell();
  const ScreenSnapshot before = snapshot();
  RunDosShell();
  EXPECT_EQ(messages, (std::vector<std::string>{cp(" Nicht genügend Hauptspeicher für DOS-Unterprozeß 2")}));
  EXPECT_EQ(snapshot(), before);
}

TEST_F(OsCommands, ShellFromEditorNotesAFailedStartAndWaitsForAKey) {
  useMissingShell();
  tui::GotoXY(20, 7);
  const ScreenSnapshot before = snapshot();
  std::string note;
  // The note is gone once the key is taken, so it is read while the wait is on. Columns 20 to 55
  // fit its 36 characters exactly.
  script->onWait = [&] { note = screenText(7, 20, 55); };
  script->keys({ch('x')});
  ShellFromEditor(7, 20);
  EXPECT_EQ(note, "+++ nicht genug Speicher für DOS +++");
  EXPECT_EQ(snapshot(), before);
}

// Ctrl-D is pressed between "ABC" and "D". The result "ABCD" shows that the shell neither cleared
// the input nor left its key in it.
TEST_F(OsCommands, CtrlDInTheFileNamePromptKeepsTheTypedText) {
  useRecordingShell();
  InitOsCommands();
  script->text("ABC");
  script->keys({kCtrlD, ch('D'), kEnter});
  tui::setMessageObserver(nullptr);  // the prompt is shown for real
  std::string name = "ALT";
  const ScreenSnapshot before = snapshot();
  std::vector<bool> cursorShown;  // at every key the prompt waits for
  script->onWait = [&] { cursorShown.push_back(!tui::CursorHidden()); };
  EXPECT_TRUE(tui::InputFileName("Datei?", name));
  EXPECT_EQ(name, "ABCD");
  EXPECT_EQ(cursorShown, std::vector<bool>(cursorShown.size(), true)) << "the cursor is shown after the shell too";
  // The comparison above would also pass for an empty list. Six keys are typed: A, B, C, Ctrl-D, D
  // and Enter.
  EXPECT_GE(cursorShown.size(), 6u);
  EXPECT_NE(seen().find("gib EXIT"), std::string::npos);
  EXPECT_EQ(snapshot(), before);
  // The hook outlives the test, so it is removed to keep later prompts from starting a shell.
  tui::setShellHook({});
}

}  // namespace
}  // namespace zk
