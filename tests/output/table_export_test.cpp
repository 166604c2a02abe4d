// The Tabellen exports as the user runs them: the remarks box, the description prompt, new and
// appended files of every report format, the table counter, the information boxes, the
// statistics-package and viewer formats, and what a failed write leaves behind.
#include <gtest/gtest.h>

#include "export_screens/remarks_box.h"
#include "export_screens/table_export.h"
#include "tests/output/export_fixture.h"
#include "tui/menu_keys.h"
#include "tui/screen.h"

namespace zk::test {
namespace {

// Runs whole Tabellen exports against a scratch folder and checks what reaches the disk, the table
// counter and the message boxes. The keys a box will read are queued first, then WriteTable runs
// through its boxes and writes, and the test compares the file's bytes, TableCounter() and the
// recorded messages. While the message observer is installed it answers questions with a refusal,
// so tests that need a "J" remove it and queue every answer themselves. The editor tests need none
// of this and feed keys straight to RemarksEditor.
class TableExport : public ExportFixture {
 protected:
  void SetUp() override {
    ExportFixture::SetUp();
    // The counter is set through a free function and goes on from export to export, so without
    // this reset the expected "Tabelle   1:" would depend on which tests ran before.
    SetTableCounter(0);
    // The ü in the first label lets the RTF test check the conversion of a non-ASCII letter; the
    // empty second label covers a variable without one.
    loadRows({{0.71234, 0.5}, {0.1, -0.25}}, {cp("Lesen üben"), ""});
    // The set's name is relative to the scratch folder (the current folder): the file base
    // holds 79 characters, which a temporary folder's path may pass.
    analysisSet().fileBase = "HOLZ9";
  }
  // The remarks have to be queued before the call, because WriteTable reads them while it runs and
  // returns only after the export has ended.
  bool write(int format, bool append, std::string_view remark = "") {
    typeRemarks(remark);
    return WriteTable(analysisSet().loadings, format, append);
  }
  // Only the fixed parts go through cp(); the name is inserted as given, which is fine for the
  // ASCII names used here. The backslashes belong to the expected message text.
  std::string created(const std::string& name) const {
    return cp("Info:\\ \\ Datei: \\ \"") + name + cp("\" \\ \\ wurde erzeugt. ");
  }
};

// ---- the remarks box's editing rules ----

struct EditCase {
  const char* what;
  // Each key is a character and a scan code. Cursor and editing keys such as Home or Del have
  // character 0 and are told apart by the scan code alone; typed text carries scan code 0.
  std::vector<std::pair<unsigned char, std::uint8_t>> keys;
  std::array<std::string, 3> expected;
};

TEST(RemarksEditorKeys, EditingRules) {
  using namespace tui::scan;
  auto chars = [](std::string_view text) {
    std::vector<std::pair<unsigned char, std::uint8_t>> k;
    for (char c : text) k.emplace_back(static_cast<unsigned char>(c), 0);
    return k;
  };
  // Takes the first list by value and appends to that copy, so the shared key constants and the
  // lists from chars() can be combined freely. The result is in typing order, left argument first.
  auto join = [](std::vector<std::pair<unsigned char, std::uint8_t>> a,
                 const std::vector<std::pair<unsigned char, std::uint8_t>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::pair<unsigned char, std::uint8_t> enter{13, 0x1C}, backspace{8, 0x0E}, left{0, kLeft}, right{0, kRight},
      home{0, kHome}, end{0, kEnd}, ins{0, kIns}, del{0, kDel}, up{0, kUp}, down{0, kDown};
  // The expected lines come without trailing blanks, while leading ones count. After "abcd" the
  // cursor is in column 5; two Lefts put it on the c in column 3, and Backspace removes the b
  // before it, leaving "acd". A line has 66 columns, hence 65 blanks before the z typed in the
  // last one.
  const EditCase cases[] = {
      {"typing overwrites and advances", chars("abc"), {"abc", "", ""}},
      {"Enter goes to the next line", join(chars("ab"), join({enter}, chars("cd"))), {"ab", "cd", ""}},
      {"Backspace pulls the rest left", join(chars("abcd"), {left, left, backspace}), {"acd", "", ""}},
      {"Backspace in column 1 does nothing", join({backspace}, chars("x")), {"x", "", ""}},
      {"Del deletes at the cursor", join(chars("abcd"), {home, del}), {"bcd", "", ""}},
      {"Ins opens a blank", join(chars("abcd"), {home, ins}), {" abcd", "", ""}},
      {"Home in column 1 goes to line 1", join(join(chars("a"), {enter}), join(chars("b"), {home, home, right})),
       {"a", "b", ""}},
      {"Up and Down keep the column", join(chars("ab"), join({down}, chars("c"))), {"ab", "  c", ""}},
      {"Up on line 1 stays", join({up}, chars("x")), {"x", "", ""}},
      {"End twice goes to line 3, last column", join({end, end}, chars("z")), {"", "", std::string(65, ' ') + "z"}},
      {"typing past column 66 goes on in the next line", chars(std::string(66, 'a') + "b"),
       {std::string(66, 'a'), "b", ""}},
      {"Right at the end of a line wraps", join({end, right}, chars("q")), {"", "q", ""}},
      {"control keys are ignored", join(chars("a"), join({{3, 0x2E}}, chars("b"))), {"ab", "", ""}},
  };
  for (const EditCase& c : cases) {
    // Each case gets a fresh editor, so no text or cursor position carries over from the case
    // before.
    exports::RemarksEditor e;
    for (const auto& [ch, sc] : c.keys)
      ASSERT_EQ(e.key(ch, sc), exports::RemarksEditor::Outcome::Editing) << c.what;
    EXPECT_EQ(e.result(), c.expected) << c.what;
  }
}

TEST(RemarksEditorKeys, EnterOnTheThirdLineAcceptsAndEscCancels) {
  exports::RemarksEditor e;
  EXPECT_EQ(e.key(13, 0x1C), exports::RemarksEditor::Outcome::Editing);
  EXPECT_EQ(e.key(13, 0x1C), exports::RemarksEditor::Outcome::Editing);
  EXPECT_EQ(e.key(13, 0x1C), exports::RemarksEditor::Outcome::Accepted);
  exports::RemarksEditor f;
  EXPECT_EQ(f.key(27, 0x01), exports::RemarksEditor::Outcome::Cancelled);
}

TEST_F(TableExport, RemarksBoxPutsTheScreenBack) {
  tui::WriteAt(1, 22, "under the box", 0x1E);
  // A cell holds the character in its low byte and the attribute in its high byte, so comparing
  // whole cells also catches colours that were not restored.
  std::vector<std::uint16_t> before;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) before.push_back(tui::GetCell(r, c));
  typeRemarks("eins", "zwei", "drei");
  std::array<std::string, 3> remarks;
  ASSERT_TRUE(exports::RemarksBox(1, remarks));
  EXPECT_EQ(remarks, (std::array<std::string, 3>{"eins", "zwei", "drei"}));
  std::vector<std::uint16_t> after;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) after.push_back(tui::GetCell(r, c));
  for (std::size_t i = 0; i < after.size(); ++i)
    ASSERT_EQ(after[i], before[i]) << "line " << i / 80 + 1 << " column " << i % 80 + 1;
}

TEST_F(TableExport, RemarksBoxLayout) {
  // A replaying key mode hands out the keys and sees the screen the box waits on.
  std::vector<std::string> seen;
  // In these key codes the scan code is the high byte and the character the low one, so 0x1C0D is
  // Enter. The list must cover every key the box asks for, since front() on an empty vector is
  // undefined.
  std::vector<tui::KeyCode> keys = {'a', 0x1C0D, 0x1C0D, 0x1C0D};
  tui::SetKeyModeHandler({[] { return true; }, [] { return false; }, [&] {
                            if (seen.empty())
                              for (int r = 21; r <= 25; ++r) {
                                std::string line;
                                for (int c = 1; c <= 80; ++c) line += static_cast<char>(tui::GetCell(r, c) & 0xFF);
                                seen.push_back(line);
                              }
                            const tui::KeyCode k = keys.front();
                            keys.erase(keys.begin());
                            return k;
                          }});
  tui::keyInput().mode = tui::KeyMode::Replaying;
  analysisSet().fileBase = "HOLZ9";
  std::array<std::string, 3> remarks;
  const bool accepted = exports::RemarksBox(7, remarks);
  // Mode and handler are put back before the first ASSERT. A failing ASSERT leaves the test at
  // once, and the handler would then still refer to the local vectors seen and keys.
  tui::keyInput().mode = tui::KeyMode::Normal;
  tui::SetKeyModeHandler({});
  ASSERT_TRUE(accepted);
  EXPECT_EQ(remarks[0], "a");
  ASSERT_EQ(seen.size(), 5u);
  // substr(5, 70) covers columns 6 to 75. The title is 18 characters after cp() makes the ä a
  // single byte, and 18 + 52 blanks fill the 70 columns.
  EXPECT_EQ(seen[0].substr(5, 70), cp("Erläuterung Tab.7:") + std::string(52, ' ')) << "from the box's first column";
  EXPECT_EQ(seen[4].substr(5, 70), std::string(44, ' ') + cp("Datei:HOLZ9   Fälle:  301 "));
  EXPECT_EQ(tui::GetCell(22, 7) >> 8, 0x07) << "the edit area";
}

// ---- report tables ----

TEST_F(TableExport, RtfNewThenAppendedIsOneDocument) {
  ASSERT_TRUE(write(kRtf, false, "erste"));
  EXPECT_EQ(TableCounter(), 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], created("HOLZ9.rtf"));
  ASSERT_TRUE(write(kRtf, true, "zweite"));
  EXPECT_EQ(TableCounter(), 2);
  const std::string doc = read("HOLZ9.rtf");
  EXPECT_EQ(countOf(doc, "{\\rtf1"), 1u);
  // The separator group stands between tables, so two tables have exactly one.
  EXPECT_EQ(countOf(doc, "{\\par\\par\\par}"), 1u);
  EXPECT_NE(doc.find("Table   1:"), std::string::npos);
  EXPECT_NE(doc.find("Table   2:"), std::string::npos);
  EXPECT_LT(doc.find("erste"), doc.find("{\\par\\par\\par}"));
  EXPECT_GT(doc.find("zweite"), doc.find("{\\par\\par\\par}"));
  // Braces balance to one document group that closes at the very end.
  int depth = 0;
  std::size_t closedAt = 0;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    // A backslash hides the character after it, so an escaped \{ or \} in the text is not counted
    // as a group brace.
    if (doc[i] == '\\') {
      ++i;
      continue;
    }
    if (doc[i] == '{') ++depth;
    // The depth is lowered only on a closing brace, and closedAt keeps the last position where it
    // came back to 0. For "{a{b}c}" the depth runs 1, 2, 1, 0 and closedAt is 6.
    if (doc[i] == '}' && --depth == 0) closedAt = i;
    ASSERT_GE(depth, 0);
  }
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(doc.substr(closedAt), "}\r\n");
  // fc is the code of ü in Windows-1252, written as an RTF hex escape.
  EXPECT_NE(doc.find("\\'fc"), std::string::npos) << "the label's ü";
}

TEST_F(TableExport, HtmlAppendedKeepsOneBodyAndHtmlEnd) {
  ASSERT_TRUE(write(kHtml, false));
  ASSERT_TRUE(write(kHtml, true));
  ASSERT_TRUE(write(kHtml, true));
  const std::string page = read("HOLZ9.htm");
  EXPECT_EQ(countOf(page, "<body>"), 1u);
  EXPECT_EQ(countOf(page, "</body>"), 1u);
  EXPECT_EQ(countOf(page, "</html>"), 1u);
  // Three tables are parted by two rules; none stands before the first or after the last.
  EXPECT_EQ(countOf(page, "<hr WIDTH=\"100%\">"), 2u);
  // The two closing lines with their CR LF are 9 + 9 = 18 characters, so nothing may follow them.
  EXPECT_EQ(page.substr(page.size() - 18), "</body>\r\n</html>\r\n");
  EXPECT_NE(page.find("Holzinger&nbsp;data"), std::string::npos);
}

TEST_F(TableExport, NewModeReplacesTheFile) {
  ASSERT_TRUE(write(kHtml, false, "alt"));
  // The user answers the overwrite question with "J" and closes the information box.
  tui::setMessageObserver({});
  // The queue must match the order of the boxes: the overwrite question, then the remarks, then
  // the information box. WriteTable is called directly because write() would queue a second set of
  // remarks.
  tui::PushKey('J', 0x24);
  typeRemarks("neu");
  tui::PushKey(13, 0x1C);
  ASSERT_TRUE(WriteTable(analysisSet().loadings, kHtml, false));
  const std::string page = read("HOLZ9.htm");
  EXPECT_EQ(page.find("alt"), std::string::npos);
  EXPECT_NE(page.find("neu"), std::string::npos);
  EXPECT_NE(page.find("Table&nbsp;&nbsp;&nbsp;2:"), std::string::npos) << "the counter goes on";
}

TEST_F(TableExport, PlainTextAppendsAfterALineOfDashes) {
  ASSERT_TRUE(write(kPlainText, true));  // no file yet: a new one
  typeRemarks();
  ASSERT_TRUE(QuickAppendTable(analysisSet().loadings));
  const std::string text = read("HOLZ9.TXT");
  // rfind with start position 0 can match only at the beginning, so this is a "starts with" test.
  EXPECT_EQ(text.rfind("Tabelle   1:", 0), 0u);
  EXPECT_NE(text.find("\r\n---\r\nTabelle   2:\r\n"), std::string::npos) << text;
  EXPECT_EQ(countOf(text, "\r\n---\r\n"), 1u);
}

TEST_F(TableExport, AnExistingFileFoundUnderAnotherCaseIsAppended) {
  ASSERT_TRUE(write(kPlainText, false));
  std::filesystem::rename(dir / "HOLZ9.TXT", dir / "holz9.txt");
  ASSERT_TRUE(write(kPlainText, true));
  // Together with the next check this shows that the table went into the existing file and no
  // second one was made. It presumes a file system that distinguishes case.
  EXPECT_FALSE(exists("HOLZ9.TXT"));
  EXPECT_NE(read("holz9.txt").find("Tabelle   2:"), std::string::npos);
  EXPECT_EQ(messages.back(), created("holz9.txt"));
}

TEST_F(TableExport, WordVariantGoesToTheCurrentDirectory) {
  ASSERT_TRUE(write(kWordLineBreaks, false));
  const std::string text = read("ZK-WORD.TXT");
  // The sums of squares come from the fixture's loadings: 0.71234² + 0.1² = 0.517, shown as 0.52,
  // and 0.5² + 0.25² = 0.3125, shown as 0.31. The line ends in a vertical tab, Word's manual line
  // break, instead of CR LF.
  EXPECT_NE(text.find("Ladungsquadratsumme(LQS)    0.52    0.31\x0B"), std::string::npos) << text;
  EXPECT_NE(text.find("aus File:\"HOLZ9\""), std::string::npos);
}

TEST_F(TableExport, ForeignRtfIsAppendedWithoutCutting) {
  // The x's after the closing brace give the file an ending unlike that of an exported table,
  // where the last brace is followed only by CR LF.
  const std::string foreign = "{\\rtf1 foreign}" + std::string(100, 'x') + "\r\n";
  std::ofstream(dir / "HOLZ9.rtf", std::ios::binary) << foreign;
  ASSERT_TRUE(write(kRtf, true));
  const std::string doc = read("HOLZ9.rtf");
  EXPECT_EQ(doc.rfind(foreign + "{\\par\\par\\par}\r\n", 0), 0u) << "the old text is kept whole";
}

TEST_F(TableExport, CancellingWritesNothing) {
  pressEsc();  // in the remarks box
  EXPECT_FALSE(WriteTable(analysisSet().loadings, kRtf, false));
  EXPECT_FALSE(exists("HOLZ9.rtf"));
  // Without a description the prompt comes; the observer cancels it.
  analysisSet().description = "";
  typeRemarks();
  EXPECT_FALSE(WriteTable(analysisSet().loadings, kRtf, false));
  EXPECT_FALSE(exists("HOLZ9.rtf"));
  // A number is used up only by a table that was written, so neither cancelled export moves the
  // counter.
  EXPECT_EQ(TableCounter(), 0);
  EXPECT_TRUE(messages.empty());
}

TEST_F(TableExport, ControlCharactersOfTheDescriptionBecomeBlanks) {
  // The literal is split because a hex escape takes in every hex digit that follows: "\x1Ac" would
  // be read as one character.
  analysisSet().description = std::string("a\tb\x1A" "c\x1B" "d\x15" "e");
  ASSERT_TRUE(write(kRtf, false));
  // The cleaned text is stored back in the set. Tab, 0x1A and 0x1B turn into blanks, while 0x15,
  // the § of the DOS code page, is kept.
  EXPECT_EQ(analysisSet().description.str(), "a b c d\x15" "e");
}

TEST_F(TableExport, AFailedWriteKeepsTheOldFileAndTheCounter) {
  // A folder stands where the file would go: the write fails and the folder stays.
  std::filesystem::create_directory(dir / "HOLZ9.htm");
  EXPECT_FALSE(write(kHtml, false));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "HOLZ9.htm"));
  EXPECT_EQ(TableCounter(), 0);
  ASSERT_EQ(messages.size(), 1u);
  // Only the beginning is compared, leaving whatever follows the colon open.
  EXPECT_EQ(messages[0].rfind(cp(" Datei \"HOLZ9.htm") + cp("\" konnte nicht geschrieben werden:"), 0), 0u)
      << messages[0];
  // An appended table that cannot be written leaves the old file whole.
  ASSERT_TRUE(write(kPlainText, false));
  const std::string old = read("HOLZ9.TXT");
  // The folder "missing" does not exist, so the target cannot be created.
  analysisSet().fileBase = "missing/HOLZ9";
  EXPECT_FALSE(write(kPlainText, true));
  EXPECT_EQ(read("HOLZ9.TXT"), old);
  // The 1 comes from the plain-text table alone; both failed writes left the counter as it was.
  EXPECT_EQ(TableCounter(), 1);
}

// ---- the other formats of the menu ----

TEST_F(TableExport, StatisticsFormatsReportTheirFiles) {
  ASSERT_TRUE(WriteTable(analysisSet().loadings, kComputeStatements, true));
  const std::string base = "HOLZ9";
  EXPECT_EQ(messages.back(), cp("Info:\\ \\  \"compute\"-Befehle..\\\\ wurden in Datei \\    ") + base +
                                 cp(".SPS \\ ausgegeben."));
  EXPECT_NE(read("HOLZ9.SPS").find("comp       V1="), std::string::npos);
  std::filesystem::remove(dir / "HOLZ9.SPS");  // else the binary export asks first
  ASSERT_TRUE(WriteTable(analysisSet().loadings, kSpssBinary, true));
  EXPECT_EQ(messages.back(),
            cp("Info:\\ \\  Binärdaten \\\\ wurden in Datei \\    ") + base + cp(".SPS *.bin \\ ausgegeben."));
  EXPECT_EQ(read("HOLZ9.bin").size(), 2u * (32 + 16));
  ASSERT_TRUE(WriteTable(analysisSet().loadings, kAnimationMatrix, true));
  EXPECT_EQ(messages.back(), created("HOLZ9.LAD"));
  EXPECT_EQ(read("HOLZ9.LAD").substr(0, 30), "ZK(ANIM):FACTORLOADINGS.   2\r\n");
  EXPECT_EQ(TableCounter(), 0) << "only report tables are numbered";
}

TEST_F(TableExport, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
  // The observer stands in for a user who answers "nein".
  struct Case {
    int format;
    // The first entry is the file the test overwrites with "old" and expects to find unchanged
    // after the refusal.
    std::vector<const char*> files;  // what the export writes
  } cases[] = {
      {kPlainText, {"HOLZ9.TXT"}},        {kRtf, {"HOLZ9.rtf"}},
      {kHtml, {"HOLZ9.htm"}},             {kWordLineBreaks, {"ZK-WORD.TXT"}},
      {kComputeStatements, {"HOLZ9.SPS"}}, {kSpssBinary, {"HOLZ9.SPS", "HOLZ9.bin"}},
      {kAnimationMatrix, {"HOLZ9.LAD"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    // The cases share a folder and partly the same names: HOLZ9.SPS left by the compute statements
    // would make the first binary export ask.
    for (const char* f : c.files) std::filesystem::remove(dir / f);
    ASSERT_TRUE(write(c.format, false)) << "a new file needs no question";
    // Any one of the files already there is asked for.
    std::ofstream(dir / c.files[0], std::ios::binary | std::ios::trunc) << "old";
    // Drops the information box of the first export, so that the question is the only message
    // counted below.
    messages.clear();
    EXPECT_FALSE(write(c.format, false));
    EXPECT_EQ(read(c.files[0]), "old");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("bereits vorhanden"), std::string::npos) << messages[0];
  }
  // Appending to a table asks nothing.
  messages.clear();
  // The loop left "old" in this file; without removing it the next export would ask.
  std::filesystem::remove(dir / "HOLZ9.TXT");
  ASSERT_TRUE(write(kPlainText, false));
  ASSERT_TRUE(write(kPlainText, true));
  EXPECT_EQ(messages.size(), 2u) << "the two information boxes only";
}

TEST_F(TableExport, BinaryExportAsksBeforeReplacingTheStatements) {
  ASSERT_TRUE(WriteTable(analysisSet().loadings, kComputeStatements, false));
  const std::string statements = read("HOLZ9.SPS");
  EXPECT_FALSE(WriteTable(analysisSet().loadings, kSpssBinary, false));
  EXPECT_EQ(read("HOLZ9.SPS"), statements);
  // The refusal for the .SPS stops the whole export, so no data file appears without its matching
  // syntax.
  EXPECT_FALSE(exists("HOLZ9.bin"));
  // With a "J" the syntax of the binary data takes the file's place.
  tui::setMessageObserver({});
  tui::PushKey('J', 0x24);
  tui::PushKey(13, 0x1C);  // the information box afterwards
  EXPECT_TRUE(WriteTable(analysisSet().loadings, kSpssBinary, false));
  // DATA LIST is the SPSS command that describes raw data, so finding it shows that the compute
  // statements were replaced.
  EXPECT_NE(read("HOLZ9.SPS").find("DATA LIST"), std::string::npos);
  EXPECT_TRUE(exists("HOLZ9.bin"));
}

TEST_F(TableExport, NothingMarkedWritesNothing) {
  AnalysisSet& s = analysisSet();
  // Axis marks are counted from 1, so these two entries clear both axes of the fixture's matrix.
  s.axisMarks[1] = s.axisMarks[2] = 0;
  for (int format : {kAnimationMatrix, kComputeStatements, kSpssBinary})
    EXPECT_FALSE(WriteTable(s.loadings, format, true)) << format;
  EXPECT_FALSE(exists("HOLZ9.SPS"));
  EXPECT_FALSE(exists("HOLZ9.LAD"));
  // The refusal is silent: neither an error nor an information box is shown.
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace zk::test
