// The Tests pull-down: one table of lines (text, hot key, action) from which the menu text is
// built and the chosen key is dispatched. A new test is one more row in the table of
// tests_menu.cpp; the commands of the rows are tests_commands.*.
#pragma once

#include <span>
#include <string>

#include "dataset/analysis_set.h"

namespace zk {

struct TestsMenuLine {
  const char* text;  // UTF-8 as shown, "#" before the hot key; "─" alone is a rule
  char key;          // the hot key the menu returns (upper case); 0 for a rule
  void (*action)(LoadingMatrix& loadings);  // null for a rule and for the help line
};

// The lines in the order shown.
std::span<const TestsMenuLine> TestsMenuLines();
// The menu text (CP437) built from the lines.
std::string TestsMenuText();
// The help file of the "? - Info" line.
inline constexpr const char* kTestsHelpFile = "F_TESTS.HLP";

// Opens the pull-down at (row, column); it stays open until ESC or Backspace and redraws the
// table under itself after every test.
void TestsMenu(int row, int column, LoadingMatrix& loadings);

}  // namespace zk
