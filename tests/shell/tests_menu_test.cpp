// The Tests menu's table: the lines exactly as shown, each hot key the letter after its "#",
// no key twice, and the menu text built from the table.
#include <gtest/gtest.h>

#include <set>

#include "platform/cp437.h"
#include "shell/tests_menu.h"

namespace zk {
namespace {

TEST(TestsMenu, LinesAndHotKeys) {
  std::set<char> keys;
  for (const TestsMenuLine& line : TestsMenuLines()) {
    const std::string text = cp(line.text);
    if (line.key == 0) {
      EXPECT_EQ(line.action, nullptr);
      continue;
    }
    const std::size_t hash = text.find('#');
    ASSERT_NE(hash, std::string::npos) << line.text;
    EXPECT_EQ(germanUpCase(text[hash + 1]), line.key) << line.text;
    EXPECT_TRUE(keys.insert(line.key).second) << "twice: " << line.key;
    EXPECT_EQ(line.action == nullptr, line.key == '?') << line.text;
  }
}

TEST(TestsMenu, TextHoldsTheLinesInOrder) {
  const std::string text = TestsMenuText();
  std::size_t at = 0;
  for (const char* want : {"#KMO und Bartlett", "#Parallelanalyse ...", "#MAP-Test (Velicer)",
                           "#Anzahl Faktoren (Übersicht) ...", "#Screeplot",
                           "#Varianzaufklärung", "─", "Modell#güte", "#Residuen", "#Faktorkorrelationen",
                           "S#trukturmatrix", "Re#liabilität (Alpha, Omega)", "#Bootstrap-Intervalle ...", "─",
                           "#? - Info"}) {
    const std::size_t found = text.find(cp(want), at);
    ASSERT_NE(found, std::string::npos) << want;
    at = found;
  }
}

}  // namespace
}  // namespace zk
