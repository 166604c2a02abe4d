// Key tokens of the simulation file: the three tables, every token kind, the Ctrl rule and the
// key-line rules (comments after keys, odd trailing character, the 255-character cut).
#include "keysim/key_tokens.h"

#include <gtest/gtest.h>

#include <random>

#include "keysim/keysim_init.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "tests/keysim/key_printing.h"

namespace zk::keysim {
namespace {

// Positions count from 1, so 0 can mean that a character is not in the table, as for the space. In
// the plain table the position is the scan code itself: A stands at 30, and the key a has code
// 0x1E61 with high byte 30. A character added or dropped shifts all later positions, which the
// rows near a table's end would show.
TEST(KeyTables, HaveTheirLengthsAndAnchors) {
  EXPECT_EQ(altScanTable().size(), 40u);
  EXPECT_EQ(ctrlCharTable().size(), 31u);
  EXPECT_EQ(plainScanTable().size(), 53u);
  struct Row {
    const std::string& table;
    const char* letter;  // UTF-8
    std::size_t position;
  };
  const Row rows[] = {
      {altScanTable(), "Q", 1},   {altScanTable(), "A", 15},  {altScanTable(), "Y", 29},
      {altScanTable(), "M", 35},  {altScanTable(), "-", 38},  {altScanTable(), "<", 40},
      {ctrlCharTable(), "A", 1},  {ctrlCharTable(), "Z", 26}, {ctrlCharTable(), "[", 27},
      {ctrlCharTable(), "<", 31}, {plainScanTable(), "1", 2}, {plainScanTable(), "0", 11},
      {plainScanTable(), "ß", 12}, {plainScanTable(), "Q", 16}, {plainScanTable(), "A", 30},
      {plainScanTable(), "Ä", 40}, {plainScanTable(), "-", 53}, {plainScanTable(), " ", 0},
  };
  // cp() gives one CP437 byte for ß and Ä; the first byte of the raw UTF-8 literal would be only
  // half the letter.
  for (const Row& r : rows)
    EXPECT_EQ(tablePosition(r.table, cp(r.letter)[0]), r.position) << r.letter;
  EXPECT_EQ(tablePosition(plainScanTable(), '\x1B'), 1u);
}

struct TokenCase {
  const char* token;  // UTF-8, two characters
  KeyCode key;
  const char* what;
};

// The high byte of a key code is the scan code, the low byte the character, which is 0 for
// extended and Alt keys. The Alt codes fit 15 plus the position in the Alt table, so a character
// outside it, position 0, gets scan code 15: hence 0x0F00 for √1.
TEST(TokenKeyCode, DecodesEveryKind) {
  const TokenCase cases[] = {
      {"a.", 0x1E61, "plain lower-case letter"},
      {"A.", 0x1E41, "plain capital"},
      {"1.", 0x0231, "digit"},
      {" .", 0x0020, "space: not in the table"},
      {"\\.", 0x005C, "backslash: not in the table"},
      {"ä.", 0x2884, "umlaut takes the scan code of its capital"},
      {"ßx", 0x0CE1, "sharp s, filler ignored"},
      {"·G", 0x4700, "Home"},
      {"·H", 0x4800, "cursor up"},
      {"·Q", 0x5100, "Page Down"},
      {"~K", 0x4B00, "tilde also marks an extended key"},
      {"√D", 0x2000, "Alt+D"},
      {"√d", 0x2000, "Alt takes the letter in any case"},
      {"√ö", 0x2700, "Alt+Ö via germanUpCase"},
      {"√1", 0x0F00, "Alt with a letter outside the table: scan 15"},
      {"^M", 0x320D, "Ctrl+M"},
      {"^m", 0x320D, "Ctrl takes a-z in any case"},
      {"^A", 0x1E01, "Ctrl+A"},
      {"^[", 0x011B, "Esc"},
      {"^^", 0x291C, "character 28"},
      {"^#", 0x1C0D, "Enter"},
      {"^>", 0x0F09, "Tab"},
      {"^<", 0x0F00, "Shift+Tab"},
      {"^ä", 0x2800, "Ctrl umlaut: no control character, scan from the Alt table"},
      {"^1", 0x0F00, "Ctrl with a character in neither table"},
  };
  for (const TokenCase& c : cases) {
    const std::string t = cp(c.token);
    // Checked before t[0] and t[1] are used: unconverted, "ä." would be three bytes and t[1] the
    // second half of the letter.
    ASSERT_EQ(t.size(), 2u) << c.what;
    EXPECT_EQ(Key{tokenKeyCode(t[0], t[1])}, Key{c.key}) << c.what << " (" << c.token << ")";
  }
  // Passed as two characters, because a C string in the table above would end at the character 0.
  EXPECT_EQ(Key{tokenKeyCode('\0', 'S')}, Key{0x5300}) << "character 0 marks an extended key";
}

struct LineCase {
  const char* tokens;  // after the ":"
  std::vector<KeyCode> keys;
  const char* what;
};

// Plain characters come in pairs, key then filler, so abc is a with filler b, then a c without a
// partner, which becomes code 0. After a marker such as · or ^ the second character belongs to the
// key.
TEST(DecodeKeyLine, FollowsTheLineRules) {
  const LineCase cases[] = {
      {"a.b.;comment", {0x1E61, 0x3062}, "the comment after a key is never typed"},
      {";.x.", {0x003B, 0x2D78}, "a leading semicolon is a key"},
      {"ab", {0x1E61}, "b is the filler of the first token"},
      {"abc", {0x1E61, 0x0000}, "a lone trailing character gives KeyCode 0"},
      {"", {0x0000}, "the colon alone gives KeyCode 0"},
      {"a", {0x0000}, "one character alone gives KeyCode 0"},
      {"·G·P·P√D^x", {0x4700, 0x5000, 0x5000, 0x2000, 0x2D18}, "as tastgen writes it"},
      {"a.;", {0x1E61}, "a bare semicolon after a key ends the line"},
  };
  for (const LineCase& c : cases) {
    std::vector<Key> want(c.keys.begin(), c.keys.end());
    const std::vector<KeyCode> got = decodeKeyLine(cp(c.tokens));
    EXPECT_EQ(std::vector<Key>(got.begin(), got.end()), want) << c.what << " (:" << c.tokens << ")";
  }
}

TEST(DecodeKeyLine, SemicolonKeyHasNoScanCodeOfItsOwn) {
  // ";" is not in the plain table, so the key is character 59 with scan code 0.
  EXPECT_EQ(Key{decodeKeyLine(";.")[0]}, Key{0x003B});
}

TEST(DecodeKeyLine, CutsTheLineAt255Characters) {
  std::string tokens;
  // This makes 400 characters; a line of 255 has room for 254 after its colon, which is 127 pairs.
  for (int i = 0; i < 200; ++i) tokens += "a.";
  tokens[253] = 'b';  // the 255th character of the line (the colon is the first) is a filler
  tokens[254] = 'z';  // beyond the cut: never decoded
  const std::vector<KeyCode> keys = decodeKeyLine(tokens);
  ASSERT_EQ(keys.size(), 127u);
  for (KeyCode k : keys) EXPECT_EQ(Key{k}, Key{0x1E61});

  std::string exact(254, 'x');  // 127 full tokens exactly fill a 255-character line
  EXPECT_EQ(decodeKeyLine(exact).size(), 127u);
}

// Each call takes one token off the front and leaves the colon in place, so the same string can be
// passed in again. The flag turns false together with the last key, not one call later.
TEST(DecodeKeyToken, KeepsTheRestOfTheLinePending) {
  std::string line = ":a.b.";
  bool more = false;
  EXPECT_EQ(Key{decodeKeyToken(line, more)}, Key{0x1E61});
  EXPECT_TRUE(more);
  EXPECT_EQ(line, ":b.");
  EXPECT_EQ(Key{decodeKeyToken(line, more)}, Key{0x3062});
  EXPECT_FALSE(more);
}

TEST(InitKeySim, RegistersTheDecoderWithThePlatform) {
  // The decoder is shared by the whole process; without clearing it, one registered earlier could
  // pass for the work of InitKeySim.
  platform::setKeyLineDecoder(nullptr);
  InitKeySim();
  ASSERT_TRUE(static_cast<bool>(platform::keyLineDecoder()));
  EXPECT_EQ(platform::keyLineDecoder()("^M").at(0), 0x320D);
}

TEST(DecodeKeyLine, RandomBytesNeverCrash) {
  // The fixed seed lets a failure be repeated. Lengths up to 400 fall on both sides of the
  // 254-character limit.
  std::mt19937 rng(1234);
  std::uniform_int_distribution<int> byte(0, 255), length(0, 400);
  for (int round = 0; round < 3000; ++round) {
    std::string s(static_cast<std::size_t>(length(rng)), '\0');
    for (char& c : s) c = static_cast<char>(byte(rng));
    const std::vector<KeyCode> keys = decodeKeyLine(s);
    ASSERT_GE(keys.size(), 1u);
    ASSERT_LE(keys.size(), 127u);
  }
}

}  // namespace
}  // namespace zk::keysim
