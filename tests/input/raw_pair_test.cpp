// The SPSS/PC+ pair reader: listing parser, field reading, the sample pair against the
// reference results, and damaged inputs that must end with a message and leave the set alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "input/coordinates.h"
#include "input/def_listing.h"
#include "input/raw_pair.h"
#include "input/survey_load.h"
#include "input/text_lines.h"
#include "platform/cp437.h"
#include "platform/headless_backend.h"
#include "reader_screens/kennwerte_view.h"
#include "reader_screens/reader_loads.h"
#include "tests/input/input_test_support.h"
#include "tui/key_input.h"

namespace zk {
namespace {

using input::DefProblem;
using input::PairLayout;
using test::MessageLog;

// A variable line of the listing with name, record, start and end in their columns.
std::string var(const std::string& name, int rec, int start, int end, const std::string& label = "Etikett") {
  // The widths put the record in columns 18-19, the start in 21-23 and the end in 26-28. A name of
  // more than eight characters would push all of them to the right, and snprintf cuts a line that
  // exceeds the buffer.
  char buf[200];
  std::snprintf(buf, sizeof buf, "  %-8s       %2d %3d -%3d  F8.2   Numeric  %s", name.c_str(), rec, start, end,
                label.c_str());
  return buf;
}

// Frames the variable lines the way the parser expects them: lead-in text, the start marker, a
// rule, the records line, the body and the closing count. With endLine false the closing line is
// left out, which is how the tests produce an unfinished listing.
std::string listing(const std::string& recordsLine, const std::vector<std::string>& body, bool endLine = true) {
  std::string s = "Vorspann\n\nWRITE has generated this layout:\n----\n" + recordsLine + "\n";
  for (const auto& l : body) s += l + "\n";
  if (endLine) s += "Number of cases written: 3\n";
  return s;
}

// Raw-data lines from bytes in memory are the lines of the same file: LF and CR LF ends, a last
// line without an end, the 0x1A end mark, and a line longer than the file layer's block.
TEST(TextLines, BytesInMemoryGiveTheLinesOfTheFile) {
  // 3u << 20 is 3145728 characters. The last text holds two such lines, the second without a line
  // end.
  const std::string longLine(3u << 20, '7');
  const std::vector<std::string> texts = {"", "a", "a\nb\n", "a\r\nb\r\nc", "\n\n\r\n", "x\ny\x1az\n",
                                          "\x1a", longLine + "\n" + longLine};
  for (const std::string& text : texts) {
    // Only the first twelve characters go into the trace, so a failure does not print megabytes of
    // sevens.
    SCOPED_TRACE(text.substr(0, 12));
    test::writeFile(test::scratchPath("same.RAW"), text);
    input::TextLines file, memory;
    ASSERT_TRUE(file.open(test::scratchPath("same.RAW")));
    memory.openBuffer(text);
    std::string_view a, b;
    // Both readers advance in step. Their return values are compared before the loop ends, so a
    // reader that gives one line too many or too few fails even when all shared lines agree.
    for (int n = 1;; ++n) {
      const bool more = file.next(a);
      ASSERT_EQ(memory.next(b), more) << "line " << n;
      if (!more) break;
      ASSERT_EQ(b, a) << "line " << n;
    }
  }
}

TEST(ParseDef, ListingsAndWhatIsReadFromThem) {
  struct Row {
    const char* what;
    std::string text;
    DefProblem problem;
    int records, vars;
    std::vector<int> perRecord;  // varsInRecord[1..]
    std::string description;
  };
  const std::string none = " -kein Rohdateninfo -";
  std::vector<std::string> many;
  // 201 variables are one more than the parser keeps. They all share columns 1-5, because
  // overlapping fields are accepted.
  for (int k = 1; k <= 201; ++k) many.push_back(var("V" + std::to_string(k), 1, 1, 5));
  const Row rows[] = {
      {"one record", listing("1 record", {var("A", 1, 1, 5), var("B", 1, 6, 10)}), DefProblem::None, 1, 2, {2}, none},
      {"two records, the first variable of each counted",
       listing("2 records per case", {var("A", 1, 1, 5), var("B", 1, 6, 10), var("C", 2, 1, 5)}), DefProblem::None, 2,
       3, {2, 1}, none},
      {"records word not a number", listing("zwei records", {var("A", 1, 1, 5)}), DefProblem::None, 1, 1, {1}, none},
      {"records word 0", listing("0 records", {var("A", 1, 1, 5)}), DefProblem::None, 1, 1, {1}, none},
      {"lower-case description line",
       listing("1", {"* def   Meine Daten  ", var("A", 1, 1, 5)}), DefProblem::None, 1, 1, {1}, "Meine Daten"},
      {"string variables are passed over",
       listing("1", {"  NAME            1   1 -   8  A8     String  Name", var("A", 1, 9, 12)}), DefProblem::None, 1, 1,
       {1}, none},
      {"CR LF lines and an end-of-file byte",
       "WRITE has generated\r\n-\r\n1\r\n" + var("A", 1, 1, 5) + "\r\nNumber of cases\r\n\x1a" + var("B", 1, 6, 9),
       DefProblem::None, 1, 1, {1}, none},
      {"more than 200 numeric variables keep the first 200", listing("1", many), DefProblem::None, 1, 200, {200}, none},
      {"no start marker", "Number of cases\n" + var("A", 1, 1, 5), DefProblem::NoStartMarker, 1, 0, {}, none},
      {"marker not at column 1", " WRITE has generated\n-\n1\nNumber of cases\n", DefProblem::NoStartMarker, 1, 0, {},
       none},
      {"record not a number", listing("1", {"  A              x   1 -   5  Numeric"}), DefProblem::UnreadableVariable, 1,
       0, {}, none},
      {"start column blank", listing("1", {"  A               1     -   5  Numeric"}), DefProblem::UnreadableVariable, 1,
       0, {}, none},
      {"short variable line", listing("1", {"  A Numeric"}), DefProblem::UnreadableVariable, 1, 0, {}, none},
      {"record beyond the records per case", listing("2", {var("A", 3, 1, 5)}), DefProblem::RecordOutOfRange, 2, 0,
       {}, none},
      {"end before start", listing("1", {var("A", 1, 9, 5)}), DefProblem::BadColumns, 1, 0, {}, none},
      {"start column 0", listing("1", {var("A", 1, 0, 5)}), DefProblem::BadColumns, 1, 0, {}, none},
      {"no end line", listing("1", {var("A", 1, 1, 5)}, false), DefProblem::NoEndLine, 1, 1, {1}, none},
      {"no variable", listing("1", {}), DefProblem::NoVariables, 1, 0, {}, none},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // A new layout for each row keeps variables and counts of an earlier listing out of the
    // comparison.
    PairLayout layout;
    const input::DefResult result = input::ParseDef(r.text, layout);
    EXPECT_EQ(result.problem, r.problem);
    // A row that expects a problem must also get a text for the user; for None the text may be
    // anything.
    EXPECT_FALSE(input::DefProblemText(result).empty() && r.problem != DefProblem::None);
    // Past this point only successful rows are compared, so the record and variable counts in
    // failing rows are not checked.
    if (r.problem != DefProblem::None) continue;
    EXPECT_EQ(layout.recordsPerCase, r.records);
    EXPECT_EQ(static_cast<int>(layout.vars.size()), r.vars);
    // varsInRecord counts from 1 and perRecord from 0: {2, 1} means two variables in record 1 and
    // one in record 2.
    for (std::size_t rec = 0; rec < r.perRecord.size(); ++rec) EXPECT_EQ(layout.varsInRecord[rec + 1], r.perRecord[rec]);
    EXPECT_EQ(layout.description.str(), r.description);
  }
}

TEST(ParseDef, NameLabelAndColumnsOfAVariable) {
  PairLayout layout;
  const std::string label = "ein sehr langes Etikett, das nicht in vierzig Zeichen passt";
  ASSERT_TRUE(input::ParseDef(listing("1", {var("LANGNAME", 1, 12, 119, label)}), layout).ok());
  const input::PairVariable& v = layout.vars.at(0);
  EXPECT_EQ(v.name.str(), "LANGNAME");
  EXPECT_EQ(v.label.str(), label.substr(0, 40));
  EXPECT_EQ(v.record, 1);
  EXPECT_EQ(v.startCol, 12);
  EXPECT_EQ(v.endCol, 119);
  // Both end columns belong to the field: 119 - 12 + 1 = 108.
  EXPECT_EQ(v.width(), 108);
}

TEST(ParseDef, DescriptionIsCutWithTheLineAt78Characters) {
  PairLayout layout;
  // The prefix "* DEF " takes 6 characters, so the line has 86. Cutting it at 78 leaves 72 of the
  // 80 x.
  const std::string text = "* DEF " + std::string(80, 'x');
  ASSERT_TRUE(input::ParseDef(listing("1", {text, var("A", 1, 1, 5)}), layout).ok());
  EXPECT_EQ(layout.description.str(), std::string(72, 'x'));
  // This parse goes into the layout already used above, so its description has to replace the
  // earlier one, and the umlauts must come back as the same bytes.
  ASSERT_TRUE(input::ParseDef(listing("1", {cp("* DEF Größen der Schüler"), var("A", 1, 1, 5)}), layout).ok());
  EXPECT_EQ(layout.description.str(), cp("Größen der Schüler"));
}

class PairReader : public test::ReaderTest {
 protected:
  // Writes NAME.DEF and NAME.RAW into the scratch folder; returns the file base.
  static std::string writePair(const std::string& name, const std::string& def, const std::string& raw) {
    // ReadDefRaw is given the path without an extension, so both files must share this base.
    // Writing the same name again replaces the earlier content.
    const std::string base = test::scratchPath(name);
    test::writeFile(base + ".DEF", def);
    test::writeFile(base + ".RAW", raw);
    return base;
  }
  // Two fields of ten columns each, so the raw lines in the tests below are 20 characters wide
  // with right-aligned numbers.
  static std::string twoFieldListing() { return listing("1", {var("A", 1, 1, 10), var("B", 1, 11, 20)}); }
};

TEST_F(PairReader, SamplePairGivesTheReferenceResults) {
  MessageLog log;
  AnalysisSet& s = analysisSet();
  const std::string base = test::sourceDir() + "/data/HOLZ9";
  ASSERT_TRUE(ReadDefRaw(s, base)) << log.all();
  EXPECT_TRUE(log.contains(cp(" Rohdaten sind eingelesen.\\ Bitte Enter drücken...")));
  EXPECT_EQ(s.fileBase.str(), base);
  EXPECT_EQ(s.caseCount, 301);
  ASSERT_EQ(s.varCount, 9);
  EXPECT_EQ(s.axisCount, 9);
  EXPECT_EQ(s.description.str(), cp("Holzinger & Swineford (1939): neun Fähigkeitstests, 301 Schüler"));
  EXPECT_EQ(s.varNames[1].str(), "x1");
  EXPECT_EQ(s.varNames[9].str(), "x9");
  EXPECT_EQ(s.varLabels[1].str(), "visual perception");
  EXPECT_EQ(s.varLabels[9].str(), std::string("speeded discrimination of straight and curved capitals").substr(0, 40));

  const auto sd = test::referenceTable("holzinger9_sd.csv");
  const auto cor = test::referenceTable("holzinger9_cor.csv");
  const auto chol = test::referenceTable("holzinger9_chol.csv");
  // The set counts variables from 1 and the tables count rows from 0. referenceTable drops the
  // name column, so sd[i - 1][1] is the third column of the CSV.
  for (int i = 1; i <= 9; ++i) {
    EXPECT_NEAR(s.stdDevs[i], sd[i - 1][1], 1e-12) << i;
    for (int j = 1; j <= 9; ++j) EXPECT_NEAR(s.corrMatrix[i][j], cor[i - 1][j - 1], 1e-12) << i << "," << j;
  }

  // The screen shows the record map with the final count and the summary line.
  const std::string screen = platform::HeadlessBackend::screenText(platform::screen());
  EXPECT_NE(screen.find("Case-Dokumentation:"), std::string::npos);
  EXPECT_NE(screen.find("gültig: 301 von  301"), std::string::npos);
  EXPECT_NE(screen.find("Variablenzahl:9 ValidN:301"), std::string::npos);

  // ReadDefRaw delivers the statistics and ComputeCoordinates turns them into loadings, so it can
  // only run after a successful read.
  ASSERT_TRUE(ComputeCoordinates(s));
  EXPECT_TRUE(s.loaded);
  // The loadings are indexed by axis first and variable second, the reference table the other way
  // round, hence the swapped indices.
  for (int i = 1; i <= 9; ++i)
    for (int a = 1; a <= 9; ++a) EXPECT_NEAR(s.loadings[a][i], chol[i - 1][a - 1], 1e-10) << i << "," << a;
  test::expectProductsReproduce(s, cor, 1e-12);
}

// On a taller screen the record map keeps to the last lines and the summary to line 25.
TEST_F(PairReader, SummaryStandsOnLine25OfATallerScreen) {
  ::setenv("ZK_LINES", "30", 1);
  // SetUp has already started the platform with the default size, so it is started again while
  // ZK_LINES is set.
  platform::initPlatform();
  ::unsetenv("ZK_LINES");
  MessageLog log;
  AnalysisSet& s = analysisSet();
  // The result is kept instead of asserted here: a failing ASSERT would leave the test before the
  // platform is reset, and later tests would run on the tall screen.
  const bool read = ReadDefRaw(s, test::sourceDir() + "/data/HOLZ9");
  const std::string screen = platform::HeadlessBackend::screenText(platform::screen());
  // Resets the screen size for later tests. The text has to be taken before this, since the new
  // start replaces the screen.
  platform::initPlatform();
  ASSERT_TRUE(read) << log.all();
  std::vector<std::string> lines;
  // For the last line find gives npos; substr then stops at the end of the text, and setting at to
  // the size ends the loop.
  for (std::size_t at = 0; at < screen.size();) {
    const std::size_t end = screen.find('\n', at);
    lines.push_back(screen.substr(at, end - at));
    at = end == std::string::npos ? screen.size() : end + 1;
  }
  ASSERT_GE(lines.size(), 30u) << screen;
  EXPECT_EQ(lines[24].rfind("Variablenzahl:9 ValidN:301", 0), 0u) << screen;
  EXPECT_EQ(lines[27].rfind("Case-Dokumentation:", 0), 0u) << screen;
}

TEST_F(PairReader, FieldsAreReadAsTheListingSaysWithListwiseDeletion) {
  MessageLog log;
  const std::string raw =
      "       1,5         2\n"     // decimal comma
      "       2.5         4\n"
      " 268435455         9\n"     // the missing value code removes the case
      "       abc         1\n"     // not a number: missing
      "       4.5\n"               // B beyond the end of a short line: missing
      "                   7\n"     // blank field: missing
      "      +3.5       6.0\r\n";  // a sign, a CR LF line end
  AnalysisSet& s = analysisSet();
  ASSERT_TRUE(ReadDefRaw(s, writePair("fields", twoFieldListing(), raw))) << log.all();
  // The cases left are (1.5, 2), (2.5, 4) and (3.5, 6). A deviates from its mean 2.5 by -1, 0 and
  // 1, so its variance is 2 / (3 - 1) = 1; B is 2A - 1, which doubles the deviation and gives a
  // correlation of 1.
  EXPECT_EQ(s.caseCount, 3);
  EXPECT_NEAR(s.stdDevs[1], 1.0, 1e-15);
  EXPECT_NEAR(s.stdDevs[2], 2.0, 1e-15);
  EXPECT_NEAR(s.corrMatrix[1][2], 1.0, 1e-15);
  const std::string screen = platform::HeadlessBackend::screenText(platform::screen());
  // The first number counts the complete cases, the second every record line read; both are padded
  // with blanks, so the spacing is part of the check.
  EXPECT_NE(screen.find("gültig:   3 von    7"), std::string::npos) << screen;
}

// Values equal to a missing-value code are missing: listwise they remove the case, pairwise
// each pair keeps the cases complete on both and each variable its own values.
TEST_F(PairReader, MissingValueCodesCountAsMissing) {
  const std::string raw =
      "         1         2\n"
      "         2         3\n"
      "       -99         4\n"
      "         3         5\n"
      "         4       -99\n";
  const std::string base = writePair("codes", twoFieldListing(), raw);
  AnalysisSet& s = analysisSet();
  MessageLog log;
  // Without a code -99 is an ordinary value, so all five cases count in this first load.
  input::RawChoices choices;
  ASSERT_TRUE(ReadDefRaw(s, base, &choices)) << log.all();
  EXPECT_EQ(s.caseCount, 5);
  choices.table.missingCodes = {-99};
  ASSERT_TRUE(ReadDefRaw(s, base, &choices)) << log.all();
  // With the code, rows 3 and 5 drop out. A keeps 1, 2 and 3, whose standard deviation is 1.
  EXPECT_EQ(s.caseCount, 3);
  EXPECT_NEAR(s.stdDevs[1], 1.0, 1e-15);
  choices.table.missing = MissingHandling::Pairwise;
  ASSERT_TRUE(ReadDefRaw(s, base, &choices)) << log.all();
  // A and B are both present in rows 1, 2 and 4. With two variables there is a single pair, so the
  // smallest pair count and the harmonic mean are both 3.
  EXPECT_EQ(s.caseCount, 3);
  // Row 5 lacks only B, so A keeps 1, 2, 3 and 4: the squared deviations add up to 5, divided by 4
  // - 1.
  EXPECT_NEAR(s.stdDevs[1], std::sqrt(5.0 / 3.0), 1e-15) << "A from its own four values";
  EXPECT_TRUE(log.contains("fehlende Werte: paarweise (kleinste Paarzahl 3, harmonisches Mittel 3)")) << log.all();
}

// A variable with one value only among the complete cases, or without a value in any case, is
// left out with a note naming it and the file; the cases its missing fields dropped come back.
TEST_F(PairReader, AConstantOrEmptyVariableIsLeftOutAndNamed) {
  struct Case {
    const char* base;
    const char* middle;  // the name of the variable in columns 11-20
    std::string raw;
    int cases;
    // The texts are CP437 bytes. Their literals are split after \x81 because the following "be"
    // are hex digits and would be taken into the escape.
    const char* note;
  } cases[] = {
      {"konstant", "K",
       "         1         5         2\n"
       "         2         5         4\n"
       "         3                   7\n"  // K missing: the case counts once K is left out
       "         4         5         9\n",
       4, "Variable K hat keine Streuung: \x81" "bersprungen."},
      {"leer", "LEER",
       "         1                   2\n"
       "         2                   4\n"
       "         3                   7\n",
       3, "Variable LEER hat nur fehlende Werte: \x81" "bersprungen."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    MessageLog log;
    const std::string def = listing("1", {var("A", 1, 1, 10), var(c.middle, 1, 11, 20), var("B", 1, 21, 30)});
    AnalysisSet& s = analysisSet();
    ASSERT_TRUE(ReadDefRaw(s, writePair(c.base, def, c.raw))) << log.all();
    ASSERT_EQ(s.varCount, 2);
    // B moves up from place 3 to place 2, so no gap stays where the variable was left out.
    EXPECT_EQ(s.varNames[2].str(), "B");
    // In the first pair K is 5 in each of its three complete cases, and dropping it brings back
    // row 3, making 4. In the second no case is complete until LEER is gone, and then all 3 are.
    EXPECT_EQ(s.caseCount, c.cases);
    EXPECT_TRUE(log.contains(c.note)) << log.all();
    EXPECT_TRUE(log.contains(std::string(c.base) + ".RAW")) << log.all();
  }
}

// Records of 80 characters and more are not padded: a field past their end is read as far as
// the line goes (a line cut after its last digits keeps its case); shorter lines read ░.
TEST_F(PairReader, FieldsPastTheEndOfLongAndShortLines) {
  MessageLog log;
  const std::string def = listing("1", {var("A", 1, 1, 10), var("B", 1, 81, 90)});
  // The ten columns of A and these 70 blanks make exactly 80 characters, so whatever follows
  // starts in column 81, where B begins.
  const std::string blanks(70, ' ');
  const std::string raw = "         1" + blanks + "     2\n"   // 86 characters: B is 2
                          "         2" + blanks + "   4\n"     // 84 characters: B is 4
                          "         3" + blanks + "\n"         // 80 characters: B empty, missing
                          "         4" + std::string(69, ' ') + "\n"  // 79 characters: missing
                          "         5" + blanks + "        10\n";   // the whole field
  AnalysisSet& s = analysisSet();
  ASSERT_TRUE(ReadDefRaw(s, writePair("longlines", def, raw))) << log.all();
  EXPECT_EQ(s.caseCount, 3);
  // Squares add up to 30 and values to 8, so the variance is (30 - 64 / 3) / 2, about 4.33. B is
  // 2, 4 and 10, twice A in each case, which doubles the deviation in the next line.
  EXPECT_NEAR(s.stdDevs[1], std::sqrt((1 + 4 + 25 - 64.0 / 3) / 2), 1e-14);  // of A = 1, 2, 5
  EXPECT_NEAR(s.stdDevs[2], 2 * s.stdDevs[1], 1e-14);
}

TEST_F(PairReader, CovarianceOptionAndLinesLongerThan255Characters) {
  MessageLog log;
  AnalysisSet& s = analysisSet();
  // With this option corrMatrix holds covariances, so its diagonal is the variances and not 1.
  s.options.rawCovariance = true;
  // B stands in columns 301-310 of lines of 310 characters: the whole line is read.
  const std::string def = listing("1", {var("A", 1, 1, 10), var("B", 1, 301, 310)});
  std::string raw;
  for (int k = 1; k <= 4; ++k) {
    char a[16], b[16];
    std::snprintf(a, sizeof a, "%10d", k);
    std::snprintf(b, sizeof b, "%10d", 3 * k);
    // 10 + 290 + 10 characters put the last digit of B in column 310.
    raw += a + std::string(290, ' ') + b + "\n";
  }
  ASSERT_TRUE(ReadDefRaw(s, writePair("long", def, raw))) << log.all();
  EXPECT_EQ(s.caseCount, 4);
  // The deviations from 2.5 are -1.5, -0.5, 0.5 and 1.5; their squares add up to 5, divided by 4 -
  // 1. B is three times A, hence the factors 3 for the covariance and 9 for the variance.
  const double varA = 5.0 / 3.0;  // of 1, 2, 3, 4
  EXPECT_NEAR(s.corrMatrix[1][1], varA, 1e-14);
  EXPECT_NEAR(s.corrMatrix[1][2], 3 * varA, 1e-14);
  EXPECT_NEAR(s.corrMatrix[2][2], 9 * varA, 1e-13);
  // The squared loadings of a variable add up to its diagonal element, for B 9 * 5 / 3 = 15, and
  // the root of that is its standard deviation.
  ASSERT_TRUE(ComputeCoordinates(s));
  // With covariances the row lengths of the coordinates are the standard deviations.
  for (int v = 1; v <= 2; ++v)
    EXPECT_NEAR(std::hypot(s.loadings[1][v], s.loadings[2][v]), s.stdDevs[v], 1e-12);
}

TEST_F(PairReader, DebugOptionPacesRecordsAndShowsTheKennwerte) {
  MessageLog log;
  AnalysisSet& s = analysisSet();
  s.options.rawDebug = true;
  const std::string raw = "         1         2\n         2         1\n         3         5\n         x         1\n";
  // The keys must be queued before the load, because ReadDefRaw reads them while it runs. ESC
  // comes last, since it closes the display.
  for (char key : {'x', 'S', 'z', 'R', '\x1b'}) platform::pushKey(static_cast<platform::KeyCode>(key));
  const std::uint64_t before = platform::nowMs();
  ASSERT_TRUE(ReadDefRaw(s, writePair("debug", twoFieldListing(), raw))) << log.all();
  // Four records and two variables need at least 4 * 100 + 2 * 50 = 500 ms. There is no upper
  // limit, so a slow machine cannot fail the test.
  EXPECT_GE(platform::nowMs() - before, 4 * 100u + 2 * 50u) << "each record stays 100 ms, each variable 50 ms";
  EXPECT_TRUE(log.contains("Debug-Option. Bitte Enter..."));
  EXPECT_FALSE(platform::keyAvailable()) << "the Kennwerte display read its keys up to ESC";
  // The record with x takes its time on screen like the others but is not a complete case.
  EXPECT_EQ(s.caseCount, 3);
}

// A simulation drives the whole program through the key input layer, the debug display too.
TEST_F(PairReader, KennwerteDisplayReadsItsKeysThroughTheKeyInputLayer) {
  // Reading the keyboard past the layer would idle until the headless end: fail, not pass.
  static bool inDisplay = false;
  // atexit takes a plain function pointer, so the lambda cannot capture and the flag has to be
  // static. If the process exits while the display is open, _Exit(1) replaces its exit status with
  // a failure.
  std::atexit([] {
    if (inDisplay) std::_Exit(1);
  });
  input::CaseSums sums;
  ASSERT_TRUE(sums.start(2));
  for (double a : {1.0, 2.0, 4.0}) {
    // Variables count from 1, so element 0 is only a filler. The second variable is twice the
    // first.
    const double x[] = {0.0, a, 2 * a};
    sums.accumulateCase(x);
  }
  // The sums are flushed after the last case and before the display gets to read them.
  sums.flush();
  VarArray<VarName> names;
  names[1] = "A";
  names[2] = "B";
  Matrix r;
  ASSERT_TRUE(AllocMatrix(r, 2, 2));
  // data holds only pointers to names, sums and r, so these must outlive the display call.
  const input::KennwerteData data{2, &names, &sums, &r};

  std::vector<tui::KeyCode> script{'x', '\x1b'};
  std::size_t served = 0;
  // Once the script is used up the handler keeps returning 27, which is ESC, so a display that
  // asks for more keys still ends.
  tui::SetKeyModeHandler({[] { return true; }, [] { return false; },
                          [&] { return served < script.size() ? script[served++] : tui::KeyCode{27}; }});
  tui::keyInput().mode = tui::KeyMode::Simulating;
  inDisplay = true;
  input::ShowKennwerte(data);
  inDisplay = false;
  tui::keyInput().mode = tui::KeyMode::Normal;
  // The handler refers to served and script, which are locals of this test; it must be removed
  // before they go out of scope.
  tui::SetKeyModeHandler({});
  // The extra ESC keys do not raise served, so equality means that both scripted keys were read
  // through the handler.
  EXPECT_EQ(served, script.size());
  FreeMatrix(r, 2);
}

TEST_F(PairReader, DamagedInputsEndWithAMessageAndKeepTheSet) {
  const std::string good = twoFieldListing();
  const std::string rows3 = "         1         2\n         2         3\n         3         5\n";
  struct Row {
    const char* what;
    std::string def, raw;
    bool writeDef, writeRaw;
    std::string message;  // a part of the message (CP437)
  } rows[] = {
      {"no .DEF file", good, rows3, false, true, cp("Definitionsdatei nicht lesbar")},
      {"no .RAW file", good, rows3, true, false, cp("Rohdatendatei nicht lesbar")},
      {"no start marker", "Number of cases\n", rows3, true, true, "Startkennzeichen nicht gefunden."},
      {"unreadable record", listing("1", {"  A              x   1 -   5  Numeric"}), rows3, true, true, "unlesbar"},
      {"record out of range", listing("1", {var("A", 2, 1, 5)}), rows3, true, true, cp("außerhalb")},
      {"bad columns", listing("1", {var("A", 1, 7, 5)}), rows3, true, true, cp("ungültig")},
      {"no end line", listing("1", {var("A", 1, 1, 5)}, false), rows3, true, true, "Number of cases"},
      {"no variable", listing("1", {}), rows3, true, true, "Keine numerische Variable"},
      {"empty raw data", good, "", true, true, cp("Kein vollständiger Fall")},
      {"no complete case", good, "         1\n                   2\n", true, true, cp("Kein vollständiger Fall")},
      {"only one complete case", good, "         1         2\n         2\n", true, true,
       cp("Nur ein vollständiger Fall")},
      {"one value too large for the sums", good, "         1         2\n         2     1e200\n         3         5\n",
       true, true, cp("Variable B: Werte zu groß")},
  };
  int n = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // The earlier data set is loaded anew for every row and its fingerprint taken before the read,
    // so the comparison at the end covers this one failed load.
    test::loadPreviousSet();
    const std::string before = test::setFingerprint(analysisSet());
    // Each row has its own base name. With a shared one, the rows without a .DEF or .RAW would
    // find the file written by an earlier row.
    const std::string base = test::scratchPath("damaged" + std::to_string(++n));
    if (r.writeDef) test::writeFile(base + ".DEF", r.def);
    if (r.writeRaw) test::writeFile(base + ".RAW", r.raw);
    MessageLog log;
    EXPECT_FALSE(ReadDefRaw(analysisSet(), base));
    // In the last row the square of 1e200 would be 1e400, beyond the largest double of about
    // 1.8e308, so the read must stop and name variable B.
    EXPECT_TRUE(log.contains(r.message)) << log.all();
    EXPECT_FALSE(log.contains("Rohdaten sind eingelesen")) << "no success message after a failure";
    EXPECT_EQ(test::setFingerprint(analysisSet()), before);
  }
}

// Cuts and overwrites the sample pair at many points: every load either succeeds with a sane set
// or fails with a message and the set as it was; none crashes.
TEST_F(PairReader, TruncatedAndCorruptedSamplesNeverBreakTheSet) {
  const std::string def = test::readFile(test::sourceDir() + "/data/HOLZ9.DEF");
  const std::string rawAll = test::readFile(test::sourceDir() + "/data/HOLZ9.RAW");
  ASSERT_FALSE(def.empty());
  const std::string raw = rawAll.substr(0, 40 * 48);  // 20 cases of two records
  const std::string base = test::scratchPath("fuzz");

  // Writes one damaged pair, loads it over the earlier set and accepts either outcome by its own
  // rules. An ASSERT inside the lambda leaves only this call, so the loops go on with the
  // remaining damages; what tells them apart in the output.
  auto check = [&](const std::string& d, const std::string& r, const std::string& what) {
    test::loadPreviousSet();
    const std::string before = test::setFingerprint(analysisSet());
    test::writeFile(base + ".DEF", d);
    test::writeFile(base + ".RAW", r);
    MessageLog log;
    AnalysisSet& s = analysisSet();
    if (ReadDefRaw(s, base)) {
      ASSERT_GE(s.varCount, 1) << what;
      ASSERT_LE(s.varCount, kMaxVars) << what;
      // Two is the smallest number of cases from which a standard deviation can be computed, the
      // same limit the damaged inputs above meet.
      ASSERT_GE(s.caseCount, 2) << what;
      ASSERT_TRUE(ComputeCoordinates(s)) << what;
    } else {
      ASSERT_FALSE(log.texts.empty()) << what;
      ASSERT_EQ(test::setFingerprint(s), before) << what;
    }
  };
  // Cut 0 is an empty file. The full length is tried only when it is a multiple of the step.
  for (std::size_t cut = 0; cut <= def.size(); cut += 3) check(def.substr(0, cut), raw, "def cut " + std::to_string(cut));
  for (std::size_t cut = 0; cut <= raw.size(); cut += 7) check(def, raw.substr(0, cut), "raw cut " + std::to_string(cut));
  // The array has no terminator, so sizeof junk is 9. Among the bytes '\n' splits a line and
  // '\x1a' acts as the end mark of the file.
  const char junk[] = {'\0', '\n', ',', 'x', '9', '\x1a', '-', ' ', '\xff'};
  std::size_t k = 0;
  for (std::size_t at = 0; at < def.size(); at += 5) {
    std::string d = def;
    // k runs on through both loops, so the nine bytes take turns: position 0 gets '\0', 5 gets
    // '\n', 10 gets ','.
    d[at] = junk[k++ % sizeof junk];
    check(d, raw, "def byte " + std::to_string(at));
  }
  // Lines are 48 bytes long and the step is 11, so the damage wanders through the columns: offsets
  // 0, 11, 22, 33 and 44 in the first line, then 7 in the second.
  for (std::size_t at = 0; at < raw.size(); at += 11) {
    std::string r = raw;
    r[at] = junk[k++ % sizeof junk];
    check(def, r, "raw byte " + std::to_string(at));
  }
}

}  // namespace
}  // namespace zk
