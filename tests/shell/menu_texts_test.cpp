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

// Both variants of the I/O menu of a loaded set offer the scores per case under "Ausgaben".
TEST(MenuTexts, TheScoresPerCaseAreInBothLoadedVariants) {
  for (int level : {1, 2}) {
    const std::string t = IoText(true, level);
    const std::size_t outputs = t.find("Ausgaben ...");
    ASSERT_NE(outputs, std::string::npos) << level;
    EXPECT_NE(t.find("Faktor#werte je Fall (CSV) ...", outputs), std::string::npos) << level;
  }
  EXPECT_EQ(IoText(false, 1).find("Faktor#werte"), std::string::npos);
}

// The widest item line sets the pull-down's width; ending in a blank, it keeps the text off the
// right frame as the other lines are.
TEST(MenuTexts, TheTabelleLesenLineKeepsABlankBeforeTheFrame) {
  for (const auto& [loaded, level] : {std::pair{false, 1}, std::pair{true, 1}}) {
    const std::string t = IoText(loaded, level);
    std::string widest;
    std::size_t start = t.find('\\') + 1;  // after the title
    for (std::size_t end = t.find('\\', start); end != std::string::npos; end = t.find('\\', start)) {
      const std::string line = visible(t.substr(start, end - start));
      const bool rule = !line.empty() && static_cast<unsigned char>(line[0]) == 0xC4;
      if (!rule && line.size() > widest.size()) widest = line;
      start = end + 1;
    }
    EXPECT_EQ(widest.back(), ' ') << "\"" << widest << "\" loaded " << loaded << " level " << level;
  }
}

}  // namespace
}  // namespace zk::menus
