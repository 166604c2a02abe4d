// The simulation-file reader: record kinds, interval and quiet records, panel blocks with their
// placement and limits, the 255-character cut, pending lines, case-insensitive names, and
// random bytes that must never crash it.
#include "keysim/sim_reader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <random>

#include "platform/cp437.h"
#include "tests/keysim/key_printing.h"

namespace zk::keysim {
namespace {

// Every record of a file as "kind:line"; key records as "key " and the key in hex.
std::vector<std::string> records(const std::string& text) {
  SimReader r;
  r.openText(text);
  std::vector<std::string> out;
  SimRecord rec;
  // A key line adds one entry per key, because next() hands them out singly. Other entries start
  // with the enum value, so renumbering SimRecordKind changes the expected strings.
  while (r.next(rec)) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X", rec.key);
    out.push_back(rec.kind == SimRecordKind::Keys ? std::string("key ") + buf
                                                  : std::to_string(static_cast<int>(rec.kind)) + ":" + rec.line);
  }
  return out;
}

// No leading space is skipped, so an indented key line is Other.
TEST(SimRecordKind, IsChosenByTheFirstCharacter) {
  const struct {
    const char* line;
    SimRecordKind kind;
  } rows[] = {
      {"", SimRecordKind::Blank},         {"; note", SimRecordKind::Comment},
      {":a.", SimRecordKind::Keys},       {"|300", SimRecordKind::Interval},
      {"Q+", SimRecordKind::Quiet},       {"q-", SimRecordKind::Quiet},
      {"\"33Hi", SimRecordKind::PanelText}, {"-", SimRecordKind::PanelEnd},
      {" :a.", SimRecordKind::Other},     {"x", SimRecordKind::Other},
  };
  for (const auto& r : rows) EXPECT_EQ(simRecordKind(r.line), r.kind) << r.line;
}

TEST(IntervalRecord, TakesTheNumberBeforeTheFirstSpace) {
  const struct {
    const char* line;
    bool taken;
    std::uint16_t ms;
  } rows[] = {
      {"|300", true, 300},
      {"|300 ms", true, 300},       // a unit word after a space
      {"|0", true, 0},
      {"|65535", true, 65535},
      {"|65536", true, 65535},      // above 16 bits: the longest interval there is
      {"|99999999999999", true, 65535},
      {"|abc", false, 77},          // no number: unchanged
      {"|300ms", false, 77},        // the word runs up to the first space
      {"|", false, 77},
      {"| 300", false, 77},
      {"|-5", false, 77},
  };
  for (const auto& r : rows) {
    // No valid row expects 77, so finding it afterwards proves that a refused record leaves the
    // interval as it was.
    std::uint16_t ms = 77;
    EXPECT_EQ(parseIntervalRecord(r.line, ms), r.taken) << r.line;
    EXPECT_EQ(ms, r.ms) << r.line;
  }
}

TEST(QuietRecord, OnOnlyWithPlus) {
  EXPECT_TRUE(quietRecordSwitchesOn("Q+"));
  EXPECT_TRUE(quietRecordSwitchesOn("q+ anything"));
  EXPECT_FALSE(quietRecordSwitchesOn("Q-"));
  EXPECT_FALSE(quietRecordSwitchesOn("Q"));
  EXPECT_FALSE(quietRecordSwitchesOn("Qx"));
}

// The input mixes CR LF and LF ends. In the first line ";x." follows a key and gives no record.
// The lone colon gives code 0, and ":x.c" gives x, then code 0 for the c without a filler,
// although that last line has no line end.
TEST(SimReader, DeliversTheKeysOfALineOneByOne) {
  const std::vector<std::string> want = {"key 1E61", "key 3062", "1:; c", "0:", "key 320D",
                                         "3:|300", "key 0000", "key 2D78",
                                         "key 0000"};
  EXPECT_EQ(records(":a.b.;x.\r\n; c\r\n\r\n:^M\r\n|300\n:\n:x.c"), want);
}

TEST(SimReader, EndsOnlyWhenNoKeyIsPending) {
  SimReader r;
  r.openText(":a.b.");  // the last line of the file still holds b after a
  SimRecord rec;
  ASSERT_TRUE(r.next(rec));
  // The only line has been read, but b is still pending; a caller that stops at atEnd would lose
  // that key if this were true already.
  EXPECT_FALSE(r.atEnd());
  ASSERT_TRUE(r.next(rec));
  EXPECT_EQ(Key{rec.key}, Key{0x3062});
  EXPECT_TRUE(r.atEnd());
  EXPECT_FALSE(r.next(rec));
}

TEST(SimReader, CutsLinesAt255AndSkipsTheRest) {
  // This line has 301 characters. The 46 beyond the cut must be swallowed with it; taken as a line
  // of their own they would add a third record.
  const std::string longComment = ";" + std::string(300, 'c');
  const std::vector<std::string> got = records(longComment + "\r\n:a.");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], "1:" + longComment.substr(0, 255));
  EXPECT_EQ(got[1], "key 1E61");

  std::string keys = ":";
  for (int i = 0; i < 150; ++i) keys += "a.";
  EXPECT_EQ(records(keys).size(), 127u);
}

TEST(SimReader, OpensAFileWhateverTheCase) {
  const std::string dir = ::testing::TempDir() + "simcase/";
  ::mkdir(dir.c_str(), 0755);
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // looked up.
  std::ofstream(dir + "Demo.sim", std::ios::binary) << ":a.\r\n";
  // The missing extension is added and the name comes back as spelt on disk.
  EXPECT_EQ(simFilePath(dir + "DEMO"), dir + "Demo.sim");
  SimReader r;
  ASSERT_TRUE(r.open(simFilePath(dir + "demo")));
  SimRecord rec;
  ASSERT_TRUE(r.next(rec));
  EXPECT_EQ(Key{rec.key}, Key{0x1E61});
  EXPECT_FALSE(r.open(dir + "missing.sim"));
  EXPECT_TRUE(r.atEnd());
}

// Reads the first record (a panel line) and the panel that starts with it.
SimPanel panelOf(SimReader& r, const std::string& text, int maxLines = 22) {
  r.openText(text);
  SimRecord rec;
  // EXPECT and not ASSERT, because the ASSERT macros return without a value and this function must
  // return one.
  EXPECT_TRUE(r.next(rec));
  EXPECT_EQ(rec.kind, SimRecordKind::PanelText);
  // next() has already consumed the first panel line, so it is handed in here and the reader
  // supplies the rest of the block.
  return r.readPanel(rec.line, maxLines);
}

// Only the first line of a block carries the two placement characters after its quote; in later
// lines the text starts right after the quote.
TEST(SimPanel, TakesPlacementAndTexts) {
  const struct {
    const char* text;
    int h, v;
    std::vector<std::string> lines;
    const char* what;
  } rows[] = {
      {"\"12Erste  \r\n\" Zweite   \r\n\r\n\"\r\n-\r\n", 1, 2, {"Erste  ", " Zweite", " "},
       "first line keeps its spaces, blank lines skipped, a lone quote is a space"},
      {"\"21x\r\n", 2, 1, {"x"}, "right and top"},
      {"\"\r\n", 3, 3, {""}, "nothing after the quote: centred, empty first line"},
      {"\"3", 3, 3, {""}, "placement character missing"},
      {"\"xyText\r\n", 3, 3, {"Text"}, "other characters centre"},
  };
  for (const auto& row : rows) {
    SimReader r;
    const SimPanel p = panelOf(r, row.text);
    EXPECT_EQ(p.horizontal, row.h) << row.what;
    EXPECT_EQ(p.vertical, row.v) << row.what;
    EXPECT_EQ(p.lines, row.lines) << row.what;
  }
}

TEST(SimPanel, CutsLongLinesAndSkipsLinesBeyondTheScreen) {
  std::string text = "\"33" + std::string(100, 'a') + "\r\n";
  // With the opening line there are 31 lines, of which 22 are kept, so the last one kept is number
  // 20. The other 9 must be consumed as well, or the next record would be a panel line and not the
  // key x.
  for (int i = 0; i < 30; ++i) text += "\" line " + std::to_string(i) + "\r\n";
  text += ":x.\r\n";
  SimReader r;
  const SimPanel p = panelOf(r, text, panelTextLinesFor(25));
  ASSERT_EQ(p.lines.size(), 22u);
  EXPECT_EQ(p.lines[0], std::string(78, 'a'));
  EXPECT_EQ(p.lines[21], " line 20");
  SimRecord rec;  // the line that ended the block comes next
  ASSERT_TRUE(r.next(rec));
  EXPECT_EQ(Key{rec.key}, Key{0x2D78});
  EXPECT_EQ(panelTextLinesFor(50), 28);
  EXPECT_EQ(panelTextLinesFor(25), 22);
}

TEST(SimPanel, BlockAtTheEndOfTheFileEndsTheFile) {
  SimReader r;
  const SimPanel p = panelOf(r, "\"33Ende\r\n\"zwei");
  // No minus line closes this block; the end of the file does, and atEnd is true without another
  // next().
  EXPECT_EQ(p.lines, (std::vector<std::string>{"Ende", "zwei"}));
  EXPECT_TRUE(r.atEnd());
}

TEST(SimReader, RandomBytesNeverCrash) {
  std::mt19937 rng(99);
  std::uniform_int_distribution<int> byte(0, 255), pick(0, 9), length(0, 3000);
  // About four characters in ten come from this list, since evenly random bytes would rarely form
  // records or panels. It needs ten entries because pick gives 0 to 9 and is used as the index.
  const char favourites[] = {':', '"', '|', 'Q', ';', '\r', '\n', '-', ' ', '^'};
  for (int round = 0; round < 500; ++round) {
    std::string s(static_cast<std::size_t>(length(rng)), '\0');
    for (char& c : s) c = pick(rng) < 4 ? favourites[pick(rng)] : static_cast<char>(byte(rng));
    SimReader r;
    r.openText(s);
    SimRecord rec;
    std::uint16_t interval = 0;
    std::size_t steps = 0;
    while (r.next(rec)) {
      ASSERT_LE(rec.line.size(), kMaxLineLength);
      // Turns an endless loop into a failure: the number of records must stay within a multiple of
      // the text length. The added 10 leaves room for empty and very short texts.
      ASSERT_LT(++steps, 10 * s.size() + 10);
      if (rec.kind == SimRecordKind::Interval) parseIntervalRecord(rec.line, interval);
      if (rec.kind == SimRecordKind::PanelText) {
        const SimPanel p = r.readPanel(rec.line, 22);
        ASSERT_LE(p.lines.size(), 22u);
        for (const std::string& l : p.lines) ASSERT_LE(l.size(), kPanelTextWidth);
      }
    }
    ASSERT_TRUE(r.atEnd());
  }
}

}  // namespace
}  // namespace zk::keysim
