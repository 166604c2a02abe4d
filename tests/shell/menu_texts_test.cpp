#include <gtest/gtest.h>

#include <algorithm>

#include "platform/cp437.h"
#include "shell/menu_texts.h"

namespace zk::menus {
namespace {

std::string visible(std::string text) {
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '#' || c == '\\'; }), text.end());
  return text;
}

TEST(MenuTexts, BarsAreEightyColumnsWide) {
  EXPECT_EQ(BarText(false).size(), 84u);
  EXPECT_EQ(BarText(true).size(), 97u);
  EXPECT_EQ(visible(BarText(false)).size(), 80u);
  EXPECT_EQ(visible(BarText(true)).size(), 80u);
  EXPECT_EQ(visible(BarText(true)).substr(0, 4), "(1) ");
  EXPECT_EQ(visible(BarText(true)).substr(65), " Umgebung   ?  ");
}

TEST(MenuTexts, TabellenMarksFollowTheChoice) {
  const std::string t = TabellenText(1, false);
  EXPECT_NE(t.find(" (x) #R-TF -Datei"), std::string::npos);
  EXPECT_NE(t.find(" ( ) #P-laintext"), std::string::npos);
  EXPECT_NE(t.find(" ( ) Datei #W-eiterschreiben"), std::string::npos);
  EXPECT_NE(t.find(" (x) Datei #N-eu schreiben"), std::string::npos);
  EXPECT_NE(t.find("Unterst\xFCtzung"), std::string::npos);  // byte 252 as the text has it
}

}  // namespace
}  // namespace zk::menus
