// The viewer started as a child program: the arguments it gets from the command tail, the
// screen put back afterwards, and the message when it cannot be started. A small script stands
// in for zk(anim).
#include <gtest/gtest.h>

#include "output/viewer_file.h"
#include "tests/output/export_fixture.h"
#include "tui/screen.h"

namespace zk::test {
namespace {

class ViewerStart : public ExportFixture {};

TEST_F(ViewerStart, ArgumentsFromTheTailAndTheScreenBack) {
  const std::string program = (dir / "zk(anim)").string();
  std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > args.txt\nexit 3\n";
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  tui::WriteAt(1, 5, "table text", 0x17);
  const std::uint16_t cell = tui::GetCell(5, 1);
  EXPECT_TRUE(exports::RunViewer(program, exports::ViewerCommandTail("my data/HOLZ9")));
  EXPECT_EQ(read("args.txt"), "[my data/HOLZ9.LAD]\n[/q]\n");
  EXPECT_EQ(tui::GetCell(5, 1), cell);
  EXPECT_TRUE(messages.empty()) << "the exit code is not looked at";
}

TEST_F(ViewerStart, AProgramThatCannotStartIsReported) {
  const std::string program = (dir / "missing" / "zk(anim)").string();
  EXPECT_FALSE(exports::RunViewer(program, " HOLZ9.LAD  /q"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], cp(" Das Programm \"") + program + cp("\" lässt sich nicht starten, Fehler 2"));
}

TEST_F(ViewerStart, AnimationWithNothingMarkedStartsNothing) {
  loadRows({{0.5}});
  analysisSet().fileBase = "X";  // relative to the scratch folder, the current folder
  analysisSet().axisMarks[1] = 0;
  StartAnimation(analysisSet().loadings);
  EXPECT_FALSE(exists("X.LAD"));
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace zk::test
