// The viewer started as a child program: the arguments it gets, the
// screen put back afterwards, and the message when it cannot be started. A small script stands
// in for zk(anim).
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "export_screens/export_files.h"
#include "output/viewer_file.h"
#include "tests/output/export_fixture.h"
#include "tui/screen.h"

namespace zk::test {
namespace {

class ViewerStart : public ExportFixture {};

TEST_F(ViewerStart, ArgumentsAsAListAndTheScreenBack) {
  const std::string program = (dir / "zk(anim)").string();
  std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > args.txt\nexit 3\n";
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  tui::WriteAt(1, 5, "table text", 0x17);
  const std::uint16_t cell = tui::GetCell(5, 1);
  EXPECT_TRUE(exports::RunViewer(program, exports::ViewerArguments("my data/HOLZ9")));
  EXPECT_EQ(read("args.txt"), "[my data/HOLZ9.LAD]\n[/q]\n");
  EXPECT_TRUE(exports::RunViewer(program, exports::ViewerArguments("quote\"  /x")));
  EXPECT_EQ(read("args.txt"), "[quote\"  /x.LAD]\n[/q]\n") << "a double quote in the name stays in it";
  EXPECT_EQ(tui::GetCell(5, 1), cell);
  EXPECT_TRUE(messages.empty()) << "the exit code is not looked at";
}

TEST_F(ViewerStart, AProgramThatCannotStartIsReported) {
  const std::string program = (dir / "missing" / "zk(anim)").string();
  EXPECT_FALSE(exports::RunViewer(program, {"HOLZ9.LAD", "/q"}));
  ASSERT_EQ(messages.size(), 1u);
  // The long path loses its middle so that the box fits the screen.
  EXPECT_EQ(messages[0].rfind(cp(" Das Programm \"") + program.substr(0, 8), 0), 0u) << messages[0];
  EXPECT_NE(messages[0].find(cp("...")), std::string::npos) << messages[0];
  EXPECT_NE(messages[0].find(cp("zk(anim)\" lässt sich nicht starten, Fehler 2")), std::string::npos) << messages[0];
  EXPECT_EQ(messages[0].size(), 78u);
}

// A backend that asks SDL for a display as the terminal backend does.
class NoDisplayBackend : public platform::HeadlessBackend {
 public:
  NoDisplayBackend() : HeadlessBackend("", "", 25) {}
  bool headless() const override { return false; }
  bool graphicsDisplayAvailable(std::string& error) override { return Backend::graphicsDisplayAvailable(error); }
};

// Sets an environment variable for the scope; unset when value is null.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(ViewerStart, AnimationWithoutADisplayShowsTheGraphicsFailureAndStartsNothing) {
  const ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", nullptr);
  platform::useBackend(std::make_unique<NoDisplayBackend>());
  loadRows({{0.5, 0.1}, {0.2, 0.7}});
  analysisSet().fileBase = (dir / "X").string();
  StartAnimation(analysisSet().loadings);
  EXPECT_TRUE(exists("X.LAD")) << "the matrix for the viewer is written all the same";
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("!!! Grafikfehler !!!"), std::string::npos) << messages[0];
  EXPECT_EQ(messages[0].find("starten"), std::string::npos) << "the viewer was not started";
}

TEST_F(ViewerStart, AnimationWithNothingMarkedStartsNothing) {
  loadRows({{0.5}});
  analysisSet().fileBase = "X";  // relative to the scratch folder, the current folder
  analysisSet().axisMarks[1] = 0;
  StartAnimation(analysisSet().loadings);
  EXPECT_FALSE(exists("X.LAD"));
  EXPECT_TRUE(messages.empty());
}

// The hand-off file replaces its own file of the run without a word, but a NAME.LAD of the
// user's only after the overwrite question (answered ESC here: the file stays).
TEST_F(ViewerStart, TheHandOffFileAsksBeforeReplacingAFileItDidNotWrite) {
  loadRows({{0.5, 0.1}, {0.2, 0.7}});
  analysisSet().fileBase = (dir / "X").string();
  std::ofstream(dir / "X.LAD") << "mine";
  EXPECT_FALSE(WriteViewerMatrix(analysisSet().loadings));
  EXPECT_EQ(read("X.LAD"), "mine");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Datei ist bereits vorhanden."), std::string::npos) << messages[0];
  messages.clear();
  std::filesystem::remove(dir / "X.LAD");
  EXPECT_TRUE(WriteViewerMatrix(analysisSet().loadings));
  EXPECT_TRUE(WriteViewerMatrix(analysisSet().loadings)) << "its own file of this run";
  EXPECT_TRUE(messages.empty()) << messages[0];
  EXPECT_NE(read("X.LAD"), "mine");
}

}  // namespace
}  // namespace zk::test
