// tastgen's compiling pass: keyword lookup, the script lines with their exact output lines,
// panel blocks with and without end words, END, and key lines too long for one line.
#include "keysim/tastgen_compiler.h"

#include <gtest/gtest.h>

#include "keysim/key_tokens.h"
#include "keysim/tastgen_keys.h"
#include "keysim/tastgen_tables.h"
#include "platform/cp437.h"

namespace zk::keysim::tastgen {
namespace {

// A word is compared with the beginnings of the keywords in table order, so reordering a table
// changes what abbreviations mean: PG finds PGUP and gives I, A gives + but AU gives -. A word
// longer than its keyword, such as KEYSX, matches nothing, and neither does an empty word or one
// with a percent sign.
TEST(LookupCode, FirstKeywordBeginningWithTheWordWins) {
  const struct {
    std::string_view table;
    const char* word;
    char code;
  } rows[] = {
      {kDirectiveTable, "K", 'K'},        {kDirectiveTable, "KEYS", 'K'},
      {kDirectiveTable, "KEYSX", kNoCode}, {kDirectiveTable, "INTERVAL", kNoCode},
      {kDirectiveTable, "W", 'I'},        {kDirectiveTable, "E", 'E'},
      {kDirectiveTable, "ENDE", kNoCode}, {kDirectiveTable, "", kNoCode},
      {kDirectiveTable, "%K", kNoCode},   {kDirectiveTable, "%", kNoCode},
      {kNamedKeyTable, "PGD", 'Q'},       {kNamedKeyTable, "PG", 'I'},
      {kNamedKeyTable, "H", 'G'},         {kNamedKeyTable, "E", 'O'},
      {kNamedKeyTable, "R", 'M'},         {kNamedKeyTable, "%G", kNoCode},
      {kFurtherKeyTable, "RE", '1'},      {kFurtherKeyTable, "ESC", '3'},
      {kQuietTable, "+", '+'},            {kQuietTable, "A", '+'},
      {kQuietTable, "AU", '-'},           {kQuietTable, "O", '+'},
      {kHorizontalTable, "RE", '2'},      {kHorizontalTable, "M", '3'},
      {kVerticalTable, "UNTEN", '2'},     {kVerticalTable, "3", kNoCode},
  };
  for (const auto& r : rows) EXPECT_EQ(lookupCode(r.table, r.word), r.code) << r.table << " / " << r.word;
  // The third argument replaces kNoCode as the answer when nothing matches.
  EXPECT_EQ(lookupCode(kHorizontalTable, "X", '1'), '1');
}

// The output of a script, in UTF-8 for readable failures.
std::vector<std::string> compileUtf8(const std::vector<std::string>& script) {
  // The compiler is given CP437 and answers in it, so the script is converted on the way in and
  // the lines on the way out. Warnings are not passed on.
  std::vector<std::string> cp437;
  for (const std::string& line : script) cp437.push_back(cp(line));
  std::vector<std::string> out;
  for (const std::string& line : compileScript(cp437).lines) out.push_back(toUtf8(line));
  return out;
}

// Typed characters become pairs with a full stop as filler. Braces, % and ^ are special only where
// a token starts, so "Hallo{RETURN}" is typed letter by letter while "Hallo {RETURN}" ends in ^M.
TEST(CompileScript, OneLineDirectives) {
  const struct {
    const char* script;
    std::vector<std::string> output;
    const char* what;
  } rows[] = {
      {"keys Hallo{RETURN}", {":H.a.l.l.o.{.R.E.T.U.R.N.}."}, "braces only start a token"},
      {"KEYS Hallo {RETURN}", {":H.a.l.l.o.^M"}, "named key after a word"},
      {"KEYS {home down down} %d ^x", {":·G·P·P√D^x"}, "extended, Alt, Ctrl"},
      {"K {PGD}", {":·Q"}, "PGDN is the first name beginning with PGD"},
      {"K {PG}", {":·I"}, "PGUP stands before PGDN"},
      {"KEYS", {":"}, "no argument: the colon alone"},
      {"WINTERVAL 300", {"|300"}, "interval"},
      {"W 50 ms", {"|50 ms"}, "the argument exactly as written"},
      {"INTERVAL 300", {}, "not the beginning of a directive"},
      {"QUIET an", {"Q+"}, "quiet on"},
      {"QUIET", {"Q-"}, "no argument switches quiet off"},
      {"Q aus", {"Q-"}, "quiet off"},
      {"QUIET vielleicht", {"Q-"}, "anything else switches quiet off"},
      {"KEYS a\\\\b\\x", {":a.\\.b.^[x."}, "double backslash types one, single one is Esc"},
      {"KEYS {space esc return r e}", {": .^[^M·M·O"}, "further names; R is RIGHT, E is END"},
      {"KEYS {nichts} x", {":x."}, "unknown names are dropped"},
      {"KEYS {home", {":·G"}, "a group without its closing brace"},
      {"KEYS {home}x", {":·Gx."}, "text right after the brace"},
      {"KEYS %ä", {":√Ä"}, "Alt letters upper-cased the German way"},
      {"KEYS ^a", {":^a"}, "Ctrl letters kept as written"},
      {"KEYS %dx y", {":√Dy."}, "the rest of an Alt token is ignored"},
      {"KEYS a  b", {":a.b."}, "several spaces between tokens"},
      {"KEYS a ; b", {":a.;.b."}, "a semicolon token"},
      {"KEYS 100 %", {":1.0.0.%."}, "a lone percent at the end is the percent key"},
      {"KEYS a ^", {":a."}, "a lone caret at the end is dropped"},
      {"   ; Kommentar  ", {"; Kommentar"}, "comments are copied, stripped"},
      {"    ", {""}, "blank lines are copied empty"},
      {"Tasten abc", {}, "unknown directive dropped"},
      {"%K abc", {}, "a word with a percent sign is no directive"},
  };
  // Each script is compiled alone, so an open panel in one row cannot swallow the next.
  for (const auto& r : rows) EXPECT_EQ(compileUtf8({r.script}), r.output) << r.what << ": " << r.script;
}

// The words after PANEL are the horizontal placement, the vertical placement and the end word. The
// first text shares a line with the placement, later texts get a quote of their own, and a minus
// closes the block. The first character of a text line is dropped whatever it is, which is why
// "ende" comes out as "nde".
TEST(CompileScript, PanelBlocks) {
  using Lines = std::vector<std::string>;
  const struct {
    Lines script, output;
    const char* what;
  } rows[] = {
      {{"PANEL mitte unten ENDE", " Erste Zeile  ", " Zweite", "ENDE", "KEYS a"},
       {"\"32Erste Zeile", "\"Zweite", "-", ":a."}, "end word"},
      {{"PANEL rechts oben", " Text", " mehr", "", "KEYS a"},
       {"\"21Text", "\"mehr", "-", ":a."}, "a blank line ends a panel without end word"},
      {{"PANEL links oben X", "  X  ", "KEYS a"}, {"\"11", "-", ":a."}, "end word right away"},
      {{"PANEL m m ende", " a", "ende", " b", "ENDE"},
       {"\"33a", "\"nde", "\"b", "-"}, "the end word is matched in capitals only"},
      {{"PANEL", " KEYS x", " ;c"}, {"\"11KEYS x", "\";c", "-"}, "panel text is never a directive"},
      {{"PANEL l o E", " a", "", "   ", " b", "E"},
       {"\"11a", "\"", "\"", "\"b", "-"}, "blank lines are text when there is an end word"},
      {{"PANEL  RECHTS   UNTEN  Z", " x", "Z"}, {"\"22x", "-"}, "words separated by several spaces"},
      {{"PANEL zz yy", " x"}, {"\"11x", "-"}, "unknown placements give 1; end of script ends it"},
      {{"P", ""}, {"\"11", "-"}, "empty panel"},
  };
  for (const auto& r : rows) EXPECT_EQ(compileUtf8(r.script), r.output) << r.what;
}

TEST(CompileScript, EndStopsTheCompilation) {
  EXPECT_EQ(compileUtf8({"KEYS a", "END", "; danach", "KEYS b"}), (std::vector<std::string>{":a."}));
  // A lone e is enough, because directives match by their beginning and in any case.
  EXPECT_EQ(compileUtf8({"; vorher", "e", "KEYS b"}), (std::vector<std::string>{"; vorher"}));
}

TEST(CompileScript, WarnsAboutPanelLinesTooWideToShow) {
  // Without their first character the texts are 78 and 79 wide, and only the second exceeds the 78
  // a panel can show. "Zeile 3" counts from 1 and includes the PANEL line.
  const CompileResult r = compileScript({"PANEL", " " + std::string(78, 'a'), " " + std::string(79, 'b')});
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_NE(r.warnings[0].find("Zeile 3"), std::string::npos);
  EXPECT_EQ(r.lines[1], "\"" + std::string(79, 'b')) << "the line itself is written whole";
}

TEST(KeyLines, LongKeyListsAreSplitSoNoKeyIsLost) {
  const std::string word(200, 'x');
  // 200 keys need 400 characters, but a line holds 127 keys after its colon, so two lines are
  // needed. Written as one line, the keys beyond the cut would be lost on reading.
  const CompileResult r = compileScript({"KEYS " + word});
  ASSERT_EQ(r.lines.size(), 2u);
  std::size_t keys = 0;
  for (const std::string& line : r.lines) {
    EXPECT_LE(line.size(), kMaxLineLength);
    // decodeKeyLine expects the text after the colon; left in, the colon would pair with the first
    // x and shift the tokens.
    keys += decodeKeyLine(std::string_view(line).substr(1)).size();
  }
  EXPECT_EQ(keys, 200u);
  EXPECT_EQ(keyLines(std::string(254, 'x')).size(), 1u) << "127 tokens still fit one line";
  // 128 tokens are one more than a line holds.
  EXPECT_EQ(keyLines(std::string(256, 'x')).size(), 2u);
}

TEST(KeyLines, ASemicolonTokenStillEndsTheKeysWhenSplitting) {
  const std::string half(100, 'x');
  // These 201 tokens need more than one line. If they were merely split, y keys on the second line
  // would be typed although they stand behind the semicolon; so everything from the semicolon on
  // is dropped and one line remains.
  const std::vector<std::string> lines = keyLines(keyTokens(half + " ; " + std::string(100, 'y')));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], ":" + keyTokens(half));
}

TEST(SplitScriptLines, AcceptsLfAndCrLf) {
  // The empty line must survive, because a blank line can end a panel.
  EXPECT_EQ(splitScriptLines("a\r\nb\n\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
  // A final line end closes the last line and starts no new one, so no empty entry follows.
  EXPECT_EQ(splitScriptLines("a\n"), (std::vector<std::string>{"a"}));
  EXPECT_TRUE(splitScriptLines("").empty());
}

}  // namespace
}  // namespace zk::keysim::tastgen
