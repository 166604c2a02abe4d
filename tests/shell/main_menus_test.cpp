/*
 * Checks two helpers of the main menus: the mapping of key codes to direction-pad codes, and the
 * line naming the active rotation options. The first depends on its argument alone, while the
 * second reads the shared analysis set, which its test resets first.
 */
#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "dataset/analysis_set.h"
#include "shell/main_menus.h"

namespace zk {
namespace {

// Keypad directions give ten times their digit, so Home (7) is 70; unused keys give 0. The centre
// key also counts with its character '5', but 0x4737 does not.
TEST(MainMenus, DirectionPadCodes) {
  struct Case {
    std::uint16_t key;
    int code;
    const char* what;
  } cases[] = {
      {0x4700, 70, "Home"},  {0x4800, 80, "Up"},    {0x4900, 90, "PgUp"},
      {0x4B00, 40, "Left"},  {0x4C35, 50, "keypad centre with NumLock"}, {0x4C00, 50, "keypad centre"},
      {0x4D00, 60, "Right"}, {0x4F00, 10, "End"},   {0x5000, 20, "Down"},
      {0x5100, 30, "PgDn"},  {0x4E2B, 192, "+"},    {0x0C2D, 176, "-"},
      {0x1749, 160, "I"},    {0x1769, 160, "i"},    {0x011B, 27, "ESC"},
      {0x1E61, 0, "a is ignored"}, {0x4737, 0, "keypad 7 with NumLock is a digit"}, {0x3B00, 0, "F1 is ignored"},
  };
  for (const auto& c : cases) EXPECT_EQ(DirectionPadCode(c.key), c.code) << c.what;
}

TEST(MainMenus, ActiveRotationOptionsLine) {
  InitAnalysisSet();
  AnalysisOptions& o = analysisSet().options;
  struct Case {
    bool kaiser, sdLength;
    std::string text;
  } cases[] = {
      {false, false, "    -nichts-           "},
      {true, false, "           Kaiser-Norm."},
      {false, true, cp("              rel.Länge")},
      {true, true, cp("Kaiser-Norm., rel.Länge")},
  };
  for (const auto& c : cases) {
    o.rotKaiser = c.kaiser;
    o.rotSdLength = c.sdLength;
    const std::string text = ActiveRotationOptionsText();
    EXPECT_EQ(text, c.text) << c.kaiser << c.sdLength;
    // The width holds only in CP437, where "ä" is one byte.
    EXPECT_EQ(text.size(), 23u);
  }
}

}  // namespace
}  // namespace zk
